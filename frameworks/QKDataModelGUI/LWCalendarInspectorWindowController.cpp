// The calendar settings sheet.
#include "frameworks/QKDataModelGUI/LWCalendarInspectorWindowController.h"

#include "frameworks/QKDataModel/QKLibrary.h"
#include "platform/foundation/StringTable.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

LWCalendarInspectorWindowController::LWCalendarInspectorWindowController(QWidget* parent)
    : LWRecordInspectorWindowController(
        platform::localizedString(QStringLiteral("Calendar Info"), {}), parent)
    , _color(new QLineEdit(this))
    , _kinds(new QLabel(this))
{
    setObjectName(QStringLiteral("CalendarInspectorWindow"));
    form()->addRow(platform::localizedString(QStringLiteral("Color:"), {}), _color);
    form()->addRow(platform::localizedString(QStringLiteral("Holds:"), {}), _kinds);
}

void LWCalendarInspectorWindowController::setCalendar(const QKDMCalendarRef& calendar)
{
    setRecord(calendar);
    if (!calendar)
        return;
    QString color = calendar->color();
    if (color.isEmpty() && !calendar->library() && library())
        color = library()->nextAvailableCalendarColorString();
    _color->setText(color);
    const int mask = calendar->supportedCalendarComponentsMask();
    _kinds->setText(platform::localizedString(mask == 1 ? QStringLiteral("Events")
            : mask == 2                                 ? QStringLiteral("Tasks")
                                                        : QStringLiteral("Events and Tasks"),
        {}));
}

QString LWCalendarInspectorWindowController::kindsText() const
{
    return _kinds->text();
}

void LWCalendarInspectorWindowController::storeFields()
{
    if (const QKDMCalendarRef cal = calendar())
        cal->setColor(_color->text());
}
