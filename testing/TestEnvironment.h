// A private home and XDG folders for one test process, so that no test reads or
// writes a real user's files or settings.
#pragma once

#include <QString>

namespace testing_support {

// Creates the folders and points HOME, XDG_* and TMPDIR at them. Call before
// any Qt object exists.
void setUpPrivateEnvironment();

// The private home folder of this process.
QString privateHome();

// Removes the private folders.
void tearDownPrivateEnvironment();
// Whether the process runs with HOME set to home (a program that a test
// started, or one that such a program started in turn).
bool processHasHome(qint64 pid, const QString& home);

}  // namespace testing_support
