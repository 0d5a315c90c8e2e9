// The organizer toolbar's item table.
#include "Organizer/Source/shell/LWOrganizerToolbarItems.h"

#include "Organizer/Source/shell/LWButtonToolbarItem.h"
#include "Organizer/Source/shell/LWViewSwitcherToolbarItem.h"
#include "frameworks/QKAppKit/QKImagePopUpButton.h"
#include "platform/appkit/SearchField.h"
#include "platform/appkit/SegmentedControl.h"
#include "platform/foundation/StringTable.h"
#include "platform/graphics/ImageResources.h"

#include <QApplication>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>

// Turns toolbar item identifiers into ready items with their labels, images, menus and actions.
// Static tables describe the plain buttons, the state buttons and the menu rows, and makeItem
// picks the builder or table row that fits an identifier. The caller's Context supplies the size,
// the selected view type, the targets and the callbacks, which the builders copy into their
// handlers. View types are the numbers 0 to 7 throughout, and the segmented controls translate
// between them and segment positions with a fixed offset.
const QString LWOrganizer7ToolbarIdentifier = QStringLiteral("LWOrganizer7ToolbarIdentifier");
const QString LWToolbarViewTypePopUpIdentifier = QStringLiteral("LWToolbarViewTypePopUpIdentifier");
const QString LWToolbarViewTypeSegmentedIdentifier = QStringLiteral("LWToolbarViewTypeSegmentedIdentifier");
const QString LWToolbarContactViewTypeSegmentedIdentifier
    = QStringLiteral("LWToolbarContactViewTypeSegmentedIdentifier");
const QString LWToolbarCalendarViewTypeSegmentedIdentifier
    = QStringLiteral("LWToolbarCalendarViewTypeSegmentedIdentifier");
const QString LWToolbarContactCardViewIdentifier = QStringLiteral("LWToolbarContactCardViewIdentifier");
const QString LWToolbarContactListViewIdentifier = QStringLiteral("LWToolbarContactListViewIdentifier");
const QString LWToolbarCalendarDayViewIdentifier = QStringLiteral("LWToolbarCalendarDayViewIdentifier");
const QString LWToolbarCalendarWeekViewIdentifier = QStringLiteral("LWToolbarCalendarWeekViewIdentifier");
const QString LWToolbarCalendarMonthViewIdentifier = QStringLiteral("LWToolbarCalendarMonthViewIdentifier");
const QString LWToolbarCalendarYearViewIdentifier = QStringLiteral("LWToolbarCalendarYearViewIdentifier");
const QString LWToolbarCalendarListViewIdentifier = QStringLiteral("LWToolbarCalendarListViewIdentifier");
const QString LWToolbarCalendarJournalViewIdentifier
    = QStringLiteral("LWToolbarCalendarJournalViewIdentifier");
const QString LWToolbarSearchIdentifier = QStringLiteral("LWToolbarSearchIdentifier");
const QString LWToolbarAdvancedSearchIdentifier = QStringLiteral("LWToolbarAdvancedSearchIdentifier");
const QString LWToolbarPrintFormsIdentifier = QStringLiteral("LWToolbarPrintFormsIdentifier");
const QString LWToolbarNewAttachmentIdentifier = QStringLiteral("LWToolbarNewAttachmentIdentifier");
const QString LWToolbarCalendarAddEventIdentifier = QStringLiteral("LWToolbarCalendarAddEventIdentifier");
const QString LWToolbarCalendarAddTaskIdentifier = QStringLiteral("LWToolbarCalendarAddTaskIdentifier");
const QString LWToolbarNewContactIdentifier = QStringLiteral("LWToolbarNewContactIdentifier");
const QString LWToolbarNewNoteIdentifier = QStringLiteral("LWToolbarNewNoteIdentifier");
const QString LWToolbarDeleteRecordIdentifier = QStringLiteral("LWToolbarDeleteRecordIdentifier");
const QString LWToolbarAccountsIdentifier = QStringLiteral("LWToolbarAccountsIdentifier");
const QString LWToolbarRecorderIdentifier = QStringLiteral("LWToolbarRecorderIdentifier");
const QString LWToolbarBluetoothIdentifier = QStringLiteral("LWToolbarBluetoothIdentifier");
const QString LWToolbarModemIdentifier = QStringLiteral("LWToolbarModemIdentifier");
const QString LWToolbarSyncIdentifier = QStringLiteral("LWToolbarSyncIdentifier");
const QString LWToolbarLaunchNotesIdentifier = QStringLiteral("LWToolbarLaunchNotesIdentifier");
const QString LWToolbarLaunchLabeloraIdentifier = QStringLiteral("LWToolbarLaunchLabeloraIdentifier");

namespace {

// A plain item that shows an image and sends its action.
struct LWPlainToolbarItemRow {
    // Points at one of the identifier constants above instead of copying it, which keeps the rows
    // plain data. The string is read when a function dereferences the pointer.
    const QString* identifier;
    const char* label;
    const char* toolTip;
    // Name of an image resource. It is empty for Accounts, which makeItem gives a standard style
    // icon instead.
    const char* image;
    const char* action;
    // Tells apart rows that share an action: the two launch items both send
    // launchQUOMApplication:, one with 1 and the other with 2. The remaining rows have 0, and
    // makeItem treats a value above 0 as leave to use a substitute icon.
    qint64 tag;
};

// Both knownItemIdentifiers and makeItem walk this table, so a new row is known and can be built
// at once. allowedItemIdentifiers is a separate list and needs its own entry.
const LWPlainToolbarItemRow plainToolbarItemRows[] = {
    { &LWToolbarContactCardViewIdentifier, "Contact Card", "Switch to contact card view", "View_ContactCard",
        "activateContactViewType:", 0 },
    { &LWToolbarContactListViewIdentifier, "Contact List", "Switch to contact list view", "View_ContactList",
        "activateContactListViewType:", 0 },
    { &LWToolbarCalendarDayViewIdentifier, "Day", "Switch to calendar day view", "View_Day",
        "activateCalendarDayViewType:", 0 },
    { &LWToolbarCalendarWeekViewIdentifier, "Week", "Switch to calendar week view", "View_Week",
        "activateCalendarWeekViewType:", 0 },
    { &LWToolbarCalendarMonthViewIdentifier, "Month", "Switch to calendar month view", "View_Month",
        "activateCalendarMonthViewType:", 0 },
    { &LWToolbarCalendarYearViewIdentifier, "Year", "Switch to calendar year view", "View_Year",
        "activateCalendarYearViewType:", 0 },
    { &LWToolbarCalendarListViewIdentifier, "Calendar List", "Switch to calendar list view", "View_List",
        "activateCalendarListViewType:", 0 },
    { &LWToolbarCalendarJournalViewIdentifier, "Journal", "Switch to journal view", "View_Journal",
        "activateCalendarJournalViewType:", 0 },
    { &LWToolbarAdvancedSearchIdentifier, "Advanced Search", "Perform an advanced search", "SearchOff",
        "performAdvancedSearchPanelAction:", 0 },
    { &LWToolbarCalendarAddEventIdentifier, "New Event", "Add a new event to the calendar", "NewEventToolbar",
        "newCalendarEvent:", 0 },
    { &LWToolbarCalendarAddTaskIdentifier, "New Task", "Add a new task to the calendar", "NewTaskToolbar",
        "newCalendarTask:", 0 },
    { &LWToolbarNewContactIdentifier, "New Contact", "Add a new contact", "NewContactToolbar",
        "addNewContact:", 0 },
    { &LWToolbarNewNoteIdentifier, "New Note", "Add a new note", "NewNoteToolbar", "newNote:", 0 },
    { &LWToolbarDeleteRecordIdentifier, "Delete",
        "Delete the currently selected contact(s), event(s), or task(s)", "delete", "delete:", 0 },
    { &LWToolbarAccountsIdentifier, "Accounts", "Open Accounts window", "",
        "showAccountsPreferencesWindow:", 0 },
    { &LWToolbarRecorderIdentifier, "Record", "Open recording window", "TBRecord", "openRecorderWindow:", 0 },
    { &LWToolbarLaunchNotesIdentifier, "Notes", "Switch to Quillane", "Quillane",
        "launchQUOMApplication:", 1 },
    { &LWToolbarLaunchLabeloraIdentifier, "Labelora", "Switch to Labelora", "Labelora",
        "launchQUOMApplication:", 2 },
};

// The three state buttons: Bluetooth, Modem and Sync.
struct LWStateButtonRow {
    const QString* identifier;
    const char* label;
    const char* toolTip;
    const char* image;
    const char* action;
    // Chooses the item's target in makeStateButtonItem: the application object when true, the
    // window when false.
    bool targetsApplication;
};

const LWStateButtonRow stateButtonRows[] = {
    { &LWToolbarBluetoothIdentifier, "Bluetooth", "Bluetooth is currently disabled; click to enable",
        "TBBluetoothTemplate", "enableDisableBluetooth:", true },
    { &LWToolbarModemIdentifier, "Modem", "Modem is currently disabled; click to enable", "TBModemTemplate",
        "enableDisableSerialPort:", true },
    { &LWToolbarSyncIdentifier, "Sync", "Perform a sync immediately", "TBSyncTemplate", "syncNow:", false },
};

// A row with a null title stands for a separator, and its other fields are not read.
struct LWViewTypeMenuRow {
    const char* title;
    // The view type itself, handed unchanged to the changeViewType callback.
    qint32 tag;
    const char* image;
};

// The rows set the order in the menu, while the tags carry the meaning. A tag has to agree with
// the position of the same view in segmentImageNames; "Month" is 4 in both.
const LWViewTypeMenuRow viewTypeMenuRows[] = {
    { "Contact Card", 0, "View_ContactCard" },
    { "Contact List", 1, "View_ContactList" },
    { nullptr, 0, nullptr },
    { "Day", 2, "View_Day" },
    { "Week", 3, "View_Week" },
    { "Month", 4, "View_Month" },
    { "Year", 5, "View_Year" },
    { "Calendar List", 6, "View_List" },
    { nullptr, 0, nullptr },
    { "Journal", 7, "View_Journal" },
};

struct LWAttachMenuRow {
    const char* title;
    const char* action;
    // Sent along with the action. The newNote: rows differ only by this number, so it must stay
    // with its title when rows are moved; "New PDF" sends 3 although it is the fourth row.
    qint64 tag;
    const char* image;
};

const LWAttachMenuRow attachMenuRows[] = {
    { "New Note\u2026", "newNote:", 0, "Note" },
    { "New Bookmark\u2026", "newNote:", 8, "Bookmark" },
    { "New Web Archive\u2026", "newNote:", 6, "WebArchive" },
    { "New PDF\u2026", "newNote:", 3, "PDF" },
    { "New File\u2026", "newNote:", 9, "File" },
    { "New Image\u2026", "newNote:", 4, "Image" },
    { "New Movie\u2026", "newNote:", 5, "Movie" },
    { "New Audio\u2026", "newNote:", 7, "Audio" },
    { nullptr, nullptr, 0, nullptr },
    { "New Incoming Call\u2026", "newIncomingCall:", 0, "IncomingCall" },
    { "New Outgoing Call\u2026", "newOutgoingCall:", 0, "OutgoingCall" },
    { nullptr, nullptr, 0, nullptr },
    { "New Task\u2026", "newCalendarTaskAttachment:", 0, "Task" },
    { "New Event\u2026", "newCalendarEventAttachment:", 0, "EventMenu" },
};

// Indexed by view type, so the order is fixed. The calendar control begins at index 2 and uses six
// names, up to index 7; the combined control uses all eight. A shorter array would be read past
// its end.
const char* const segmentImageNames[] = { "SegmentContactTemplate", "SegmentContactListTemplate",
    "SegmentDayTemplate", "SegmentWeekTemplate", "SegmentMonthTemplate", "SegmentYearTemplate",
    "SegmentEventListTemplate", "SegmentJournalTemplate" };

// Decodes UTF-8 in spite of its name. The attach menu titles contain an ellipsis, which a Latin-1
// decoding would turn into several wrong characters.
QString latin(const char* text)
{
    return QString::fromUtf8(text);
}

// A missing image gives a null icon, not an icon around an empty pixmap. makeItem tests for that
// null to decide on a substitute.
QIcon toolbarIcon(const char* name)
{
    const QImage image = platform::imageNamed(latin(name));
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

// Applies to the pop-ups and the state buttons. The segmented controls and the search field have
// fixed heights of their own.
int toolbarItemHeight(const LWOrganizerToolbarItems::Context& context)
{
    return context.smallSize ? 24 : 32;
}

// The first view type of a segmented control's first segment.
qint32 firstViewTypeOfControl(const QString& identifier)
{
    // The calendar control leaves out the two contact views, so its segment 0 is view type 2, Day.
    // The contact and combined controls both start at 0.
    return identifier == LWToolbarCalendarViewTypeSegmentedIdentifier ? 2 : 0;
}

// An identifier other than the two partial controls counts as the combined control with all eight
// views. Together with the first view type, the count must stay within segmentImageNames.
int segmentCountOfControl(const QString& identifier)
{
    if (identifier == LWToolbarContactViewTypeSegmentedIdentifier)
        return 2;
    if (identifier == LWToolbarCalendarViewTypeSegmentedIdentifier)
        return 6;
    return 8;
}

// Builds any of the three segmented controls with the same code; the identifier decides the number
// of segments, the first view type, the texts and the size.
std::unique_ptr<platform::ToolbarItem> makeSegmentedItem(
    const QString& identifier, const LWOrganizerToolbarItems::Context& context)
{
    auto item = std::make_unique<LWButtonToolbarItem>(identifier);
    const int count = segmentCountOfControl(identifier);
    const qint32 first = firstViewTypeOfControl(identifier);
    auto* control = new platform::SegmentedControl;
    control->setSegmentCount(count);
    for (int segment = 0; segment < count; ++segment) {
        control->setWidth(23, segment);
        // The offset picks the image by view type. For the calendar control, segment 2 takes index
        // 2 + 2 = 4, the month image.
        control->setImage(platform::imageNamed(latin(segmentImageNames[first + segment])), segment);
    }
    // The widths allow for 23 per segment plus a margin: eight segments take 184 of 197, six take
    // 138 of 151 and two take 46 of 55. A change in segment width or count needs new sizes here.
    QSize size(197, 26);
    if (identifier == LWToolbarContactViewTypeSegmentedIdentifier) {
        item->setLabel(LWOrganizerToolbarItems::toolbarText(QStringLiteral("Contact View")));
        item->setToolTip(LWOrganizerToolbarItems::toolbarText(
            QStringLiteral("View contacts in a list, or in columns and a card")));
        size = QSize(55, 26);
    } else if (identifier == LWToolbarCalendarViewTypeSegmentedIdentifier) {
        item->setLabel(LWOrganizerToolbarItems::toolbarText(QStringLiteral("Calendar View")));
        item->setToolTip(LWOrganizerToolbarItems::toolbarText(
            QStringLiteral("View calendars by day, week, month, or as a list")));
        size = QSize(151, 26);
    } else {
        item->setLabel(LWOrganizerToolbarItems::toolbarText(QStringLiteral("View")));
        item->setToolTip(LWOrganizerToolbarItems::toolbarText(
            QStringLiteral("Change the view type used by the selected tab")));
        // A fallback for the combined control only; the selected view type replaces it below when
        // it is in range.
        control->setSelectedSegment(0);
    }
    // Gives -1 when the current view belongs to another control. With Week, type 3, the contact
    // control has no matching segment, so no selection is made in it here.
    const int selected = LWOrganizerToolbarItems::segmentForViewType(identifier, context.selectedViewType);
    if (selected >= 0)
        control->setSelectedSegment(selected);
    // The identifier and the callback are captured by value because both arrive as references that
    // may not outlive this call, while the handler runs on later clicks. The callback may be
    // empty, hence the test.
    control->setAction([identifier, change = context.changeViewType](platform::SegmentedControl& sender) {
        if (change)
            change(LWOrganizerToolbarItems::viewTypeForSegment(identifier, sender.selectedSegment()));
    });
    item->setAction(QStringLiteral("changeViewTypeAction:"));
    item->setView(control);
    item->setMinSize(size);
    item->setMaxSize(size);
    return item;
}

// Builds the pop-up form of the view switcher, whose menu marks the current view with a check. The
// item's label is then taken from that checked entry.
std::unique_ptr<platform::ToolbarItem> makeViewTypePopUpItem(const LWOrganizerToolbarItems::Context& context)
{
    auto item = std::make_unique<LWViewSwitcherToolbarItem>(LWToolbarViewTypePopUpIdentifier);
    const int height = toolbarItemHeight(context);
    auto* popUp = new QKImagePopUpButton(QRect(0, 0, 38, height), true);
    popUp->setObjectName(QStringLiteral("_viewSwitcherPopUp"));
    auto* menu = new QMenu(popUp);
    QAction* dummy = menu->addAction(QStringLiteral("(dummy)"));
    // The tag lies outside the view types 0 to 7, so the entry can't be mistaken for a view. It is
    // not checkable either, so selectedViewTypeTitle passes over it.
    dummy->setProperty("tag", 9999);
    for (const LWViewTypeMenuRow& row : viewTypeMenuRows) {
        if (!row.title) {
            menu->addSeparator();
            continue;
        }
        QAction* entry
            = menu->addAction(toolbarIcon(row.image), LWOrganizerToolbarItems::toolbarText(latin(row.title)));
        entry->setProperty("tag", row.tag);
        entry->setCheckable(true);
        // The tags of the view rows are distinct, so at most one entry starts checked. A selected
        // type outside 0 to 7 checks none and leaves the label empty.
        entry->setChecked(row.tag == context.selectedViewType);
        // The tag and the callback are copied into the handler. The pop-up is the connection's
        // context, so the handler is dropped once the pop-up is gone.
        QObject::connect(entry, &QAction::triggered, popUp, [tag = row.tag, change = context.changeViewType] {
            if (change)
                change(tag);
        });
    }
    popUp->setPopupMenu(menu);
    item->setToolTip(LWOrganizerToolbarItems::toolbarText(
        QStringLiteral("Change the view type used by the selected tab")));
    // Has to come after setPopupMenu and after the entries are checked, because the title is found
    // by walking the pop-up's menu.
    item->setLabel(LWOrganizerToolbarItems::selectedViewTypeTitle(popUp));
    item->setAction(QStringLiteral("changeViewTypeAction:"));
    item->setTarget(context.window);
    item->setView(popUp);
    item->setMinSize(QSize(38, height));
    item->setMaxSize(QSize(38, height));
    return item;
}

// Builds the print pop-up with a menu that is nearly empty at first; the context's callback gets
// the menu each time it is about to open and can fill it then.
std::unique_ptr<platform::ToolbarItem> makePrintItem(const LWOrganizerToolbarItems::Context& context)
{
    auto item = std::make_unique<LWButtonToolbarItem>(LWToolbarPrintFormsIdentifier);
    const int height = toolbarItemHeight(context);
    auto* popUp = new QKImagePopUpButton(QRect(0, 0, 45, height), true);
    popUp->setObjectName(QStringLiteral("PrintFormsPopUp"));
    popUp->setPopupImage(platform::imageNamed(QStringLiteral("TBPrint")));
    auto* menu = new QMenu(QStringLiteral("ToolbarPrint"), popUp);
    // The only entry made here has an image and no title. Anything further comes from the
    // callback.
    menu->addAction(toolbarIcon("TBPrint"), QString());
    QObject::connect(menu, &QMenu::aboutToShow, popUp, [menu, update = context.printMenuNeedsUpdate] {
        if (update)
            update(menu);
    });
    popUp->setPopupMenu(menu);
    // Printing is disabled for view type 7, the journal. This is decided from the context at
    // building time, so a later change of view has to update the button separately.
    popUp->setEnabled(context.selectedViewType != 7);
    item->setLabel(LWOrganizerToolbarItems::toolbarText(QStringLiteral("Print")));
    item->setToolTip(
        LWOrganizerToolbarItems::toolbarText(QStringLiteral("Print contact forms or calendar views")));
    item->setTarget(context.window);
    item->setView(popUp);
    item->setMinSize(QSize(45, height));
    return item;
}

// Builds the attach pop-up, whose entries all report through the context's sendAction callback
// with an action name and a tag.
std::unique_ptr<platform::ToolbarItem> makeAttachItem(const LWOrganizerToolbarItems::Context& context)
{
    auto item = std::make_unique<LWButtonToolbarItem>(LWToolbarNewAttachmentIdentifier);
    const int height = toolbarItemHeight(context);
    auto* popUp = new QKImagePopUpButton(QRect(0, 0, 36, height), true);
    popUp->setObjectName(QStringLiteral("AttachPopUp"));
    popUp->setPopupImage(platform::imageNamed(QStringLiteral("Attachment")));
    auto* menu = new QMenu(popUp);
    // This first entry has neither a tag nor a handler, so choosing it sends nothing.
    menu->addAction(
        toolbarIcon("Attachment"), LWOrganizerToolbarItems::toolbarText(QStringLiteral("Attach")));
    for (const LWAttachMenuRow& row : attachMenuRows) {
        if (!row.title) {
            menu->addSeparator();
            continue;
        }
        QAction* entry
            = menu->addAction(toolbarIcon(row.image), LWOrganizerToolbarItems::toolbarText(latin(row.title)));
        entry->setProperty("tag", row.tag);
        // The name is converted once and kept in the handler with the tag. Choosing "New
        // Bookmark", for example, calls the callback with "newNote:" and 8.
        QObject::connect(entry, &QAction::triggered, popUp,
            [action = latin(row.action), tag = row.tag, send = context.sendAction] {
                if (send)
                    send(action, tag);
            });
    }
    popUp->setPopupMenu(menu);
    item->setLabel(LWOrganizerToolbarItems::toolbarText(QStringLiteral("Attach")));
    item->setToolTip(LWOrganizerToolbarItems::toolbarText(
        QStringLiteral("Attach a note, file, or calendar event or task to the selected contact")));
    item->setView(popUp);
    item->setMinSize(QSize(36, height));
    return item;
}

// Builds a checkable button for Bluetooth, Modem or Sync from its table row. A click goes out
// through sendAction, while the item itself also carries the action name and a target.
std::unique_ptr<platform::ToolbarItem> makeStateButtonItem(
    const LWStateButtonRow& row, const LWOrganizerToolbarItems::Context& context)
{
    auto item = std::make_unique<LWButtonToolbarItem>(*row.identifier);
    const int height = toolbarItemHeight(context);
    auto* button = new QPushButton;
    // The identifier doubles as the object name, so the button can be found again among the
    // toolbar's children.
    button->setObjectName(*row.identifier);
    button->setCheckable(true);
    button->setIcon(toolbarIcon(row.image));
    button->setFixedSize(30, height);
    const QString action = latin(row.action);
    // Qt emits clicked for a user's click but not for setChecked, so code can update the shown
    // state without sending the action again. A checkable button has already toggled by the time
    // the handler runs.
    QObject::connect(button, &QPushButton::clicked, button, [action, send = context.sendAction] {
        if (send)
            send(action, 0);
    });
    item->setLabel(LWOrganizerToolbarItems::toolbarText(latin(row.label)));
    item->setToolTip(LWOrganizerToolbarItems::toolbarText(latin(row.toolTip)));
    item->setAction(action);
    item->setTarget(row.targetsApplication ? context.application : context.window);
    item->setView(button);
    item->setMinSize(QSize(30, height));
    item->setMaxSize(QSize(30, height));
    return item;
}

// Needs no context: the item carries only the action name, and neither a target nor a callback is
// set here. The width may vary from 128 to 256 while the height stays at 23.
std::unique_ptr<platform::ToolbarItem> makeSearchItem()
{
    auto item = std::make_unique<LWButtonToolbarItem>(LWToolbarSearchIdentifier);
    auto* field = new platform::SearchField;
    field->setObjectName(QStringLiteral("_searchField"));
    field->setSendsWholeSearchString(true);
    item->setLabel(LWOrganizerToolbarItems::toolbarText(QStringLiteral("Search")));
    item->setToolTip(LWOrganizerToolbarItems::toolbarText(QStringLiteral("Search for contacts")));
    item->setAction(QStringLiteral("search:"));
    item->setView(field);
    item->setMinSize(QSize(128, 23));
    item->setMaxSize(QSize(256, 23));
    return item;
}

} // namespace

// The English text is itself the key into the "Toolbar" string table. Editing a label or tool tip
// in the rows above therefore changes its key, and the translations have to follow.
QString LWOrganizerToolbarItems::toolbarText(const QString& key)
{
    return platform::localizedString(key, QStringLiteral("Toolbar"));
}

// The order is the order of the items in the toolbar. Each entry also appears in
// allowedItemIdentifiers, and a new default should be added there as well.
QStringList LWOrganizerToolbarItems::defaultItemIdentifiers()
{
    return { LWToolbarViewTypeSegmentedIdentifier, platform::ToolbarSeparatorItemIdentifier,
        LWToolbarPrintFormsIdentifier, platform::ToolbarSpaceItemIdentifier, LWToolbarAccountsIdentifier,
        LWToolbarRecorderIdentifier, platform::ToolbarFlexibleSpaceItemIdentifier,
        LWToolbarSearchIdentifier };
}

// Narrower than what makeItem can build: the view-type pop-up, the attach pop-up and the
// single-view buttons, among others, are left out. It also lists the platform's space, separator
// and customize items, which have no builder of their own here.
QStringList LWOrganizerToolbarItems::allowedItemIdentifiers()
{
    return { LWToolbarViewTypeSegmentedIdentifier, LWToolbarContactViewTypeSegmentedIdentifier,
        LWToolbarCalendarViewTypeSegmentedIdentifier, LWToolbarBluetoothIdentifier, LWToolbarModemIdentifier,
        LWToolbarPrintFormsIdentifier, LWToolbarSearchIdentifier, LWToolbarAccountsIdentifier,
        LWToolbarRecorderIdentifier, LWToolbarLaunchNotesIdentifier, LWToolbarLaunchLabeloraIdentifier,
        LWToolbarSyncIdentifier, platform::ToolbarCustomizeToolbarItemIdentifier,
        platform::ToolbarFlexibleSpaceItemIdentifier, platform::ToolbarSpaceItemIdentifier,
        platform::ToolbarSeparatorItemIdentifier };
}

QStringList LWOrganizerToolbarItems::knownItemIdentifiers()
{
    // These items have their own builders in makeItem and appear in no table, so a new item of
    // that kind must be added here by hand. The identifiers from the two tables are appended
    // below.
    QStringList identifiers { LWToolbarViewTypePopUpIdentifier, LWToolbarViewTypeSegmentedIdentifier,
        LWToolbarContactViewTypeSegmentedIdentifier, LWToolbarCalendarViewTypeSegmentedIdentifier,
        LWToolbarSearchIdentifier, LWToolbarPrintFormsIdentifier, LWToolbarNewAttachmentIdentifier };
    for (const LWPlainToolbarItemRow& row : plainToolbarItemRows)
        identifiers.append(*row.identifier);
    for (const LWStateButtonRow& row : stateButtonRows)
        identifiers.append(*row.identifier);
    return identifiers;
}

// Does not return null: an identifier that no builder or row matches gets a bare item with just
// that identifier. The special builders are tried first, then the state buttons, then the plain
// rows.
std::unique_ptr<platform::ToolbarItem> LWOrganizerToolbarItems::makeItem(
    const QString& identifier, const Context& context)
{
    std::unique_ptr<platform::ToolbarItem> item;
    if (identifier == LWToolbarViewTypePopUpIdentifier)
        item = makeViewTypePopUpItem(context);
    else if (identifier == LWToolbarViewTypeSegmentedIdentifier
        || identifier == LWToolbarContactViewTypeSegmentedIdentifier
        || identifier == LWToolbarCalendarViewTypeSegmentedIdentifier)
        item = makeSegmentedItem(identifier, context);
    else if (identifier == LWToolbarSearchIdentifier)
        item = makeSearchItem();
    else if (identifier == LWToolbarPrintFormsIdentifier)
        item = makePrintItem(context);
    else if (identifier == LWToolbarNewAttachmentIdentifier)
        item = makeAttachItem(context);
    for (const LWStateButtonRow& row : stateButtonRows) {
        // The test for an existing item comes first, so a row can't replace something already
        // built.
        if (!item && identifier == *row.identifier)
            item = makeStateButtonItem(row, context);
    }
    for (const LWPlainToolbarItemRow& row : plainToolbarItemRows) {
        if (item || identifier != *row.identifier)
            continue;
        item = std::make_unique<platform::ToolbarItem>(identifier);
        item->setLabel(toolbarText(latin(row.label)));
        item->setToolTip(toolbarText(latin(row.toolTip)));
        item->setAction(latin(row.action));
        item->setTag(row.tag);
        // The row for Accounts has no image name, so the style's home icon is used.
        if (identifier == LWToolbarAccountsIdentifier)
            item->setImage(QApplication::style()->standardIcon(QStyle::SP_DirHomeIcon));
        else
            item->setImage(toolbarIcon(row.image));
        // Only the two launch rows have a tag above 0, so only they get the desktop icon when
        // their image is missing. Another plain item without an image keeps its null icon.
        if (item->image().isNull() && row.tag > 0)
            item->setImage(QApplication::style()->standardIcon(QStyle::SP_DesktopIcon));
    }
    // Reached by the platform's own identifiers, such as spaces and separators, as well as by
    // unknown ones.
    if (!item)
        item = std::make_unique<platform::ToolbarItem>(identifier);
    return item;
}

// Returns an empty string for a null widget, another kind of widget, a pop-up without a menu, or a
// menu with nothing checked. If several entries were checked, the first in menu order would win.
QString LWOrganizerToolbarItems::selectedViewTypeTitle(const QWidget* popUp)
{
    const auto* button = dynamic_cast<const QKImagePopUpButton*>(popUp);
    if (!button || !button->popupMenu())
        return {};
    for (const QAction* entry : button->popupMenu()->actions()) {
        if (entry->isChecked())
            return entry->text();
    }
    return {};
}

// The inverse of segmentForViewType for segments the control has: calendar segment 5 gives 2 + 5 =
// 7, the journal. The segment is not checked against the count, so the caller must pass one that
// exists.
qint32 LWOrganizerToolbarItems::viewTypeForSegment(const QString& identifier, int segment)
{
    return firstViewTypeOfControl(identifier) + segment;
}

// Gives the segment that shows a view type, or -1 if this control has none. For the calendar
// control, type 2 gives 0 and type 7 gives 5, while type 1 would be segment -1 and is refused.
// Callers must test for -1 before selecting.
int LWOrganizerToolbarItems::segmentForViewType(const QString& identifier, qint32 viewType)
{
    const int segment = viewType - firstViewTypeOfControl(identifier);
    return viewType >= 0 && segment >= 0 && segment < segmentCountOfControl(identifier) ? segment : -1;
}
