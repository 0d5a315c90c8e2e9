// The organizer window's toolbar items by identifier: their labels, tool
// tips, images, actions and controls, and the default and offered lists.
#pragma once

#include "platform/appkit/ToolbarItem.h"

#include <QStringList>

#include <functional>
#include <memory>

class LWToolbarItemValidation;
class QMenu;

extern const QString LWOrganizer7ToolbarIdentifier; // "LWOrganizer7ToolbarIdentifier"
extern const QString LWToolbarViewTypePopUpIdentifier;
extern const QString LWToolbarViewTypeSegmentedIdentifier;
extern const QString LWToolbarContactViewTypeSegmentedIdentifier;
extern const QString LWToolbarCalendarViewTypeSegmentedIdentifier;
extern const QString LWToolbarContactCardViewIdentifier;
extern const QString LWToolbarContactListViewIdentifier;
extern const QString LWToolbarCalendarDayViewIdentifier;
extern const QString LWToolbarCalendarWeekViewIdentifier;
extern const QString LWToolbarCalendarMonthViewIdentifier;
extern const QString LWToolbarCalendarYearViewIdentifier;
extern const QString LWToolbarCalendarListViewIdentifier;
extern const QString LWToolbarCalendarJournalViewIdentifier;
extern const QString LWToolbarSearchIdentifier;
extern const QString LWToolbarAdvancedSearchIdentifier;
extern const QString LWToolbarPrintFormsIdentifier;
extern const QString LWToolbarNewAttachmentIdentifier;
extern const QString LWToolbarCalendarAddEventIdentifier;
extern const QString LWToolbarCalendarAddTaskIdentifier;
extern const QString LWToolbarNewContactIdentifier;
extern const QString LWToolbarNewNoteIdentifier;
extern const QString LWToolbarDeleteRecordIdentifier;
extern const QString LWToolbarAccountsIdentifier;
extern const QString LWToolbarRecorderIdentifier;
extern const QString LWToolbarBluetoothIdentifier;
extern const QString LWToolbarModemIdentifier;
extern const QString LWToolbarSyncIdentifier;
extern const QString LWToolbarLaunchNotesIdentifier;
extern const QString LWToolbarLaunchLabeloraIdentifier;

class LWOrganizerToolbarItems {
public:
    // What the items' controls need of the window that makes them.
    struct Context {
        bool smallSize = false;
        // The selected tab's view type, -1 without a tab.
        qint32 selectedViewType = -1;
        // The view-type controls choose a view type.
        std::function<void(qint32 viewType)> changeViewType;
        // An item of a control's menu sends its action with its tag.
        std::function<void(const QString& action, qint64 tag)> sendAction;
        // The print pop-up's menu is about to show.
        std::function<void(QMenu* menu)> printMenuNeedsUpdate;
        // The targets of the button items: the window and the application.
        LWToolbarItemValidation* window = nullptr;
        LWToolbarItemValidation* application = nullptr;
    };

    static QStringList defaultItemIdentifiers();
    static QStringList allowedItemIdentifiers();
    // Every identifier of the table, offered or not.
    static QStringList knownItemIdentifiers();

    // A new item as the table describes it; an unknown identifier gives a
    // plain item with only that identifier. Items with a control are
    // LWButtonToolbarItems; controls are parented to nothing, the toolbar takes them.
    static std::unique_ptr<platform::ToolbarItem> makeItem(const QString& identifier, const Context& context);

    // The title of the view-type pop-up's chosen item; empty for another view.
    static QString selectedViewTypeTitle(const QWidget* popUp);
    // The view type a segment of the eight, the contact or the calendar control stands for.
    static qint32 viewTypeForSegment(const QString& identifier, int segment);
    // The segment that shows a view type, or -1.
    static int segmentForViewType(const QString& identifier, qint32 viewType);
    // Table "Toolbar".
    static QString toolbarText(const QString& key);
};
