// The application's merge-field lists, loaded once at start-up and kept for
// the whole run: recipient, sender, miscellaneous and calendar fields from
// the resources, custom fields from the application-support folder. The
// resources are never written: the custom fields and the groups' "expanded"
// states are saved in the application-support folder.
#pragma once

#include <QString>
#include <QVariantList>

namespace platform {
class Bundle;
class Error;
} // namespace platform

extern QVariantList RBFieldsList;
extern QVariantList RBMyFieldsList;
extern QVariantList RBMiscFieldsList;
extern QVariantList RBCalendarFieldsList;
extern QVariantList RBCustomFieldsList;

// The calendar list: one group "Events & Tasks" with the twenty activity fields.
QVariantList RBCalendarFieldGroupList();

// Reads the four resource lists ("Fields", "MyFields", "MiscFields",
// "CalendarFields"; an empty list for a missing one, the built calendar
// group for a missing calendar list) and "CustomFields.plist"
// of the folder, then applies the expanded states saved there. Writes the
// calendar list to "CalendarFields.plist" in the folder.
void RBLoadFieldLists(const platform::Bundle& bundle, const QString& applicationSupportPath);
// Writes "CustomFields.plist" and the expanded state of every group of the
// five lists ("ExpandedFields.plist") into the folder, each in one step.
bool RBSaveFieldLists(const QString& applicationSupportPath, platform::Error* error = nullptr);
