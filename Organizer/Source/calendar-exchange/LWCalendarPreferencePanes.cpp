// The calendar panes of the preferences window.
#include "Organizer/Source/calendar-exchange/LWCalendarPreferencePanes.h"

#include "Organizer/Source/calendar-exchange/LWCalendarDesktopWindowPreferencePane.h"
#include "Organizer/Source/calendar-exchange/LWCalendarPreferencePane.h"
#include "frameworks/QKAppKit/QKPreferencesWindowController.h"
#include "platform/foundation/StringTable.h"

// Registers the calendar panes with a preferences window, creating each pane at once and passing
// its ownership on. The constants identify the panes in code, apart from the labels, which are
// translated.
const char* const LWCalendarPreferencePaneName = "LWCalendarPreferencePane";
const char* const LWCalendarDesktopWindowPreferencePaneName = "LWCalendarDesktopWindowPreferencePane";

void addCalendarPreferencePanes(QKPreferencesWindowController& window)
{
    // The English wording is itself the key of the lookup. It is read as Latin-1, so a key with
    // characters beyond that range would come out garbled.
    const auto text
        = [](const char* key) { return platform::localizedString(QString::fromLatin1(key), QString()); };
    window.addPane(QString::fromLatin1(LWCalendarPreferencePaneName),
        std::make_unique<LWCalendarPreferencePane>(), QStringLiteral("View_Month"), text("Calendars"),
        text("Change calendar preferences"));
    window.addPane(QString::fromLatin1(LWCalendarDesktopWindowPreferencePaneName),
        std::make_unique<LWCalendarDesktopWindowPreferencePane>(), QStringLiteral("DesktopWindowPane"),
        text("Desktop window"), text("Change desktop window preferences"));
}
