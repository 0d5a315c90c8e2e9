// The calendar tab.
#include "Organizer/Source/calendar/LWCalendarViewController.h"

#include "platform/foundation/StringTable.h"

#include <QWidget>

LWCalendarViewController::LWCalendarViewController(QObject* parent)
    : LWOrganizerViewController(parent)
{
}

LWCalendarViewController::~LWCalendarViewController()
{
    delete _view.data();
}

QString LWCalendarViewController::windowTitle() const
{
    return platform::localizedString(QStringLiteral("Calendar"), {});
}

QString LWCalendarViewController::labelText() const
{
    return platform::localizedString(QStringLiteral("Calendar"), {});
}

QWidget* LWCalendarViewController::view()
{
    if (!_view) {
        _view = new QWidget;
        _view->setObjectName(QStringLiteral("CalendarView"));
    }
    return _view;
}

void LWCalendarViewController::setViewType(qint32 type)
{
    if (type >= LWCalendarDayViewType && type <= LWCalendarJournalViewType)
        _viewType = type;
}

void LWCalendarViewController::setCalendarTableWidth(double tableWidth, double eventColumnWidth)
{
    _tableWidth = tableWidth;
    _eventColumnWidth = eventColumnWidth;
}
