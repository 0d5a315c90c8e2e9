// The menus of an organizer window: File (windows, tabs, printing, the
// subscription sheet, the archiver, preferences, backups, Quit) and View (the
// eight view types and the list-view column toggles, whose items
// carry the column identifier found by their tag).
#pragma once

#include <QString>

class LWAppController;
class QAction;
class QMenu;
class QMenuBar;

class LWMainMenu {
public:
    // Fills the window's menu bar; the actions go through the controller.
    static void populate(QMenuBar* menuBar, LWAppController* controller);
    // The column identifier of a column-menu tag (5500-5525 contacts,
    // 5600-5608 calendar), empty for other tags.
    static QString columnIdentifierForTag(int tag);
    // The item of the menu bar with that tag, or null.
    static QAction* itemWithTag(QMenuBar* menuBar, int tag);
    // Command-W closes the tab of an organizer window that has one, else the window.
    static void updateCloseKeyEquivalents(QMenuBar* menuBar);

    static constexpr int closeWindowTag = 1001;
    static constexpr int closeTabTag = 1002;
};
