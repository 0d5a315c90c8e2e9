// The tab controllers' protocol.
#include "Organizer/Source/shell/LWOrganizerViewController.h"

// Defines the key strings by which editedStateChanged tells its two flags apart.
const QString LWSelectedPersonWasUpdatedKey = QStringLiteral("selectedPersonWasUpdated");
const QString LWContentWasEditedKey = QStringLiteral("contentWasEdited");
