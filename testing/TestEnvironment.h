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

}  // namespace testing_support
