// The calendar panes of the organizer's preferences window, as the window
// lists them: "Calendars" and "Desktop window".
#pragma once

class QKPreferencesWindowController;

extern const char* const LWCalendarPreferencePaneName; // "LWCalendarPreferencePane"
extern const char* const LWCalendarDesktopWindowPreferencePaneName; // "LWCalendarDesktopWindowPreferencePane"

// Adds both panes, in that order, with their labels, tool tips and pictures.
void addCalendarPreferencePanes(QKPreferencesWindowController& window);
