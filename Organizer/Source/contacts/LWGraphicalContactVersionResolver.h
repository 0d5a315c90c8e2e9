// Settles a contact changed here while another user of the database changed
// it too: asks whether to review the two versions, and on "Review Changes…"
// opens the conflict review of the stored version against the local one.
#pragma once

#include "frameworks/QKDataModel/QKPerson.h"

class QWidget;
class LWConflictResolutionWindowController;

class LWGraphicalContactVersionResolver {
public:
    // The review opened, if any; it lives until its window closes. None when
    // the user discards the local changes, or when the database no longer
    // holds the contact (there is nothing to compare then).
    LWConflictResolutionWindowController* resolveVersionProblemWithPerson(const QKPersonRef& person);
};
