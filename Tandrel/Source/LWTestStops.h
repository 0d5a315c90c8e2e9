// Points at which a test can have Tandrel stop itself (SIGSTOP) to kill it
// there: the variable TANDREL_TEST_STOP names one point, "after-push",
// "before-commit" or "save:<k>" (after the k-th save of pulled records).
#pragma once

enum LWTestStop { LWTestStopAfterPush, LWTestStopBeforeCommit, LWTestStopAfterSave };

// Stops the process when the variable names this point; for saves, when the
// count of saves so far reaches the number given.
void lwStopForTest(LWTestStop point);
