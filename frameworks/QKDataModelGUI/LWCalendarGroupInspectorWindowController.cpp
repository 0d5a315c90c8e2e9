// The group settings sheet.
#include "frameworks/QKDataModelGUI/LWCalendarGroupInspectorWindowController.h"

#include "platform/foundation/StringTable.h"

// Only the window title is chosen here; the title field, the buttons and the saving come from the
// base class.
LWCalendarGroupInspectorWindowController::LWCalendarGroupInspectorWindowController(QWidget* parent)
    : LWRecordInspectorWindowController(
        platform::localizedString(QStringLiteral("Calendar Group Info"), {}), parent)
{
}
