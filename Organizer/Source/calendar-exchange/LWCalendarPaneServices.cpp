// The application controller's services for the calendar panes.
#include "Organizer/Source/calendar-exchange/LWCalendarPaneServices.h"

namespace {

// Holds the installed function, empty until setWindowRegistrar is called. A function-local static
// is built on first use, so the start-up order of source files does not matter.
LWCalendarPaneServices::WindowRegistrar& paneWindowRegistrar()
{
    static LWCalendarPaneServices::WindowRegistrar registrar;
    return registrar;
}

LWCalendarPaneServices::ChimewellLauncher& paneChimewellLauncher()
{
    static LWCalendarPaneServices::ChimewellLauncher launcher;
    return launcher;
}

} // namespace

void LWCalendarPaneServices::setWindowRegistrar(WindowRegistrar registrar)
{
    paneWindowRegistrar() = std::move(registrar);
}

void LWCalendarPaneServices::setChimewellLauncher(ChimewellLauncher launcher)
{
    paneChimewellLauncher() = std::move(launcher);
}

void LWCalendarPaneServices::registerOtherWindowController(QWidget* window)
{
    if (paneWindowRegistrar())
        paneWindowRegistrar()(window);
}

// Gives false while no launcher is installed; calling an empty std::function would throw, hence
// the test.
bool LWCalendarPaneServices::launchChimewellIfNeeded()
{
    return paneChimewellLauncher() ? paneChimewellLauncher()() : false;
}
