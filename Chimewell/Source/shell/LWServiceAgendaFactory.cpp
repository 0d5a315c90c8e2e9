// The program's agenda and alarm-window factories.
#include "Chimewell/Source/shell/LWServiceAgendaFactory.h"

#include "Chimewell/Source/alarms/LWCalendarAlarmManager.h"
#include "Chimewell/Source/ui/LWCalendarAlarmDisplayWindowController.h"
#include "Chimewell/Source/ui/LWDesktopActivityWindowController.h"

LWDesktopAgendaFactory lwServiceAgendaFactory()
{
    // Each call of the returned maker builds a new controller whose ownership passes to the
    // caller; the nib name goes through unchanged.
    return [](const QString& nibName) -> std::unique_ptr<LWDesktopAgenda> {
        return std::make_unique<LWDesktopActivityWindowController>(nibName);
    };
}

void lwInstallAlarmWindowFactory()
{
    // Hands over a maker, so no window controller exists until the manager calls it.
    LWCalendarAlarmManager::setDisplayAlarmControllerFactory(
        [] { return std::make_unique<LWCalendarAlarmDisplayWindowController>(); });
}
