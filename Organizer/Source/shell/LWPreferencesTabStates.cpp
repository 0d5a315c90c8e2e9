// The tab-state store: a contacts or calendar tab as a property-list
// dictionary and back. Every entry is optional on load.
#include "Organizer/Source/shell/LWPreferences.h"

#include "Organizer/Source/calendar/LWCalendarViewController.h"
#include "Organizer/Source/contacts/LWContactViewController.h"
#include "Organizer/Source/shell/LWOrganizerWinController.h"
#include "platform/foundation/Archive.h"
#include "platform/foundation/GeometryStrings.h"

#include <limits>
#include <stdexcept>

namespace {

// Calendar tab
const QString viewTypeKey = QStringLiteral("ViewType");
// The key texts are the stored format: save and load share these constants, so changing one makes
// the matching entry of an already saved tab count as missing.
const QString expandedCalendarItemsKey = QStringLiteral("ExpandedCalendarTableItems");
const QString calendarTableWidthKey = QStringLiteral("CalendarTableWidth");
const QString eventColumnWidthKey = QStringLiteral("DayViewEventColumnWidth");
const QString selectedCalendarKey = QStringLiteral("IdOfLastSelectedCalendar");
const QString uncheckedCalendarsKey = QStringLiteral("IdsOfUncheckedCalendars");
const QString miniCalendarsKey = QStringLiteral("NumberOfMiniCalendars");
const QString asMuchAsPossibleKey = QStringLiteral("YearViewShowAsMuchAsPossible");
const QString zoomFactorKey = QStringLiteral("MultidayViewZoomFactor");
const QString weekScrollRectKey = QStringLiteral("WeekViewScrollRect");
const QString dayScrollRectKey = QStringLiteral("DayViewScrollRect");
const QString dayViewHeightKey = QStringLiteral("DayViewHeight");
const QString showEventsKey = QStringLiteral("ViewsShowEvents");
const QString showTasksKey = QStringLiteral("ViewsShowTasks");
const QString taskSortOrderKey = QStringLiteral("TaskSortOrder");
const QString calendarColumnsKey = QStringLiteral("CalendarListViewShowColumns");
const QString calendarSortingKey = QStringLiteral("CalendarListViewSorting");
// The four month entries are written together or not at all, and load looks only for this one
// before it reads the others.
const QString monthOriginKey = QStringLiteral("MonthViewSMVDateOrigin");
const QString monthWeekLengthKey = QStringLiteral("MonthViewSMVWeekLength");
const QString monthScrollViewKey = QStringLiteral("MonthViewSMVScrollView");
const QString monthZoomKey = QStringLiteral("MonthViewSMVZoomFactor");
// Contacts tab
const QString selectedPeopleKey = QStringLiteral("IdsOfLastSelectedPeople");
const QString groupTableWidthKey = QStringLiteral("GroupTableWidth");
const QString personTableWidthKey = QStringLiteral("PersonTableWidth");
const QString singleBlocksKey = QStringLiteral("ExpandedStateOfSingleBlocks");
const QString addressBlocksKey = QStringLiteral("ExpandedStateOfAddressBlocks");
const QString expandedGroupsKey = QStringLiteral("ExpandedGroupTableItems");
const QString collapsedKey = QStringLiteral("BlockViewCollapsed");
const QString contactColumnsKey = QStringLiteral("ContactListViewShowColumns2");
const QString contactSortingKey = QStringLiteral("ContactListViewSorting2");
const QString historyMaskKey = QStringLiteral("HistoryBlockShowMask");
const QString searchCriteriaKey = QStringLiteral("SearchFieldCriteria");
// Holds either a group ID or a library ID; load tells them apart by the text of the ID.
const QString selectedGroupKey = QStringLiteral("IdOfLastSelectedGroup");

// The date-component fields that a restored month origin leaves undefined.
const QStringList undefinedOriginComponents { "month", "day", "weekdayOrdinal", "hour", "minute", "second" };

// Leaves the key out instead of storing an invalid or null value, which has no place in a property
// list. An empty list is still valid and is stored, so "nothing expanded" stays distinct from "not
// known".
void insertPresent(QVariantMap& state, const QString& key, const QVariant& value)
{
    if (value.isValid() && !value.isNull())
        state.insert(key, value);
}

// The rectangle is turned into text first and the text is archived. The archive kind must stay the
// same as in unarchivedRect, which expects to find a string.
QByteArray archivedRect(const QRectF& rect)
{
    return platform::archivedDataWithRootObject(
        platform::stringFromRect(rect), platform::ArchiveKind::NonKeyed);
}

// Gives no rectangle for a missing entry or for data that does not decode to a string, so the
// callers can leave the scroll position as it is.
std::optional<QRectF> unarchivedRect(const QVariant& data)
{
    if (!data.isValid())
        return std::nullopt;
    platform::Error error;
    const QVariant text
        = platform::unarchiveObjectWithData(data.toByteArray(), platform::ArchiveKind::NonKeyed, &error);
    // The type of the result decides, not the content of error: whatever is not a string counts as
    // no rectangle.
    if (text.typeId() != QMetaType::QString)
        return std::nullopt;
    return platform::rectFromString(text.toString());
}

double numberOr(const QVariantMap& state, const QString& key, double fallback)
{
    const QVariant value = state.value(key);
    return value.isValid() ? value.toDouble() : fallback;
}

} // namespace

// Only builds and returns the dictionary; storing it is left to the caller. Entries added with
// insertPresent may be absent, and load passes those on to the controller as invalid values.
QVariantMap LWPreferences::saveStateOfCalendarViewController(LWCalendarViewController* controller)
{
    QVariantMap state;
    state.insert(viewTypeKey, quint64(controller->viewType()));
    insertPresent(state, expandedCalendarItemsKey, controller->uniqueIDsOfExpandedCalendarTableItems());
    state.insert(calendarTableWidthKey, controller->calendarTableWidth());
    state.insert(eventColumnWidthKey, controller->eventColumnWidth());
    insertPresent(state, selectedCalendarKey, controller->uniqueIDOfSelectedCalendarTableItem());
    insertPresent(state, uncheckedCalendarsKey, controller->uniqueIDsOfUncheckedCalendars());
    state.insert(miniCalendarsKey, qint64(controller->numberOfMiniCalendarsInMatrix()));
    state.insert(asMuchAsPossibleKey, controller->isShowingAsMuchAsPossible());
    state.insert(zoomFactorKey, controller->multidayViewZoomFactor());
    state.insert(weekScrollRectKey, archivedRect(controller->scrollRectOfWeekView()));
    state.insert(dayScrollRectKey, archivedRect(controller->scrollRectOfDayView()));
    state.insert(dayViewHeightKey, double(controller->dayViewHeight()));
    state.insert(showEventsKey, controller->dayWeekMonthListViewsShowEvents());
    state.insert(showTasksKey, controller->dayWeekMonthListViewsShowTasks());
    state.insert(taskSortOrderKey, controller->taskSortOrder());
    insertPresent(state, calendarColumnsKey, controller->calendarListViewColumnIdentifiers());
    insertPresent(state, calendarSortingKey, controller->calendarListViewSortColumns());
    // A controller without a month place gets none of the month entries, so load then leaves the
    // month view's origin alone.
    if (const auto& place = controller->superMonthViewPlace()) {
        // The date origin is a dictionary and uses the keyed archive, unlike the rectangles; load
        // has to read it back with the same kind.
        state.insert(monthOriginKey,
            platform::archivedDataWithRootObject(place->dateOrigin, platform::ArchiveKind::Keyed));
        state.insert(monthWeekLengthKey, place->weekLength);
        state.insert(monthScrollViewKey, place->inScrollView);
        state.insert(monthZoomKey, double(place->zoomFactor));
    }
    return state;
}

// Restores the view type first, then the table widths that suit that type, then the rest. The
// controller must already sit in a tab of its window, because the way the view is switched depends
// on whether that tab is selected.
void LWPreferences::loadState(const QVariantMap& state, LWCalendarViewController* controller)
{
    // An empty state returns before the tab check, so it is accepted even for a controller that
    // has no tab yet.
    if (state.isEmpty())
        return;
    LWOrganizerWinController* window = controller->winController();
    // A controller without a window ends in the same exception as one whose window has no tab for
    // it.
    QKTabViewItem* item = window ? window->tabViewItemForViewController(controller) : nullptr;
    if (!item)
        throw std::logic_error("Tab view item not created for calendar view controller");
    const QVariant storedType = state.value(viewTypeKey);
    // A missing type becomes -1 because toLongLong on an invalid value would give 0, which could
    // not be told from a stored 0.
    const qint64 type = storedType.isValid() ? storedType.toLongLong() : -1;
    // The fallbacks are chosen to fail the tests below: -1.0 fails "tableWidth >= 0" and 0.0 fails
    // "eventWidth > 0". A missing width therefore leaves the current layout in place.
    const double tableWidth = numberOr(state, calendarTableWidthKey, -1.0);
    const double eventWidth = numberOr(state, eventColumnWidthKey, 0.0);
    double zoom = numberOr(state, zoomFactorKey, 1.0);
    // A negative stored factor is treated like a missing one: -2 becomes 1.0, while 0.5 is kept.
    if (zoom < 0)
        zoom = 1.0;

    // This test and the next are ranges over the view type constants, so they depend on their
    // numeric order. Reordering or inserting a constant changes which types are restored here.
    if (type >= LWCalendarWeekViewType && type <= LWCalendarJournalViewType) {
        // The window's call names no tab, so it is used only when this tab is the selected one. A
        // tab in the background is switched through its own controller, which leaves the selected
        // tab alone.
        if (item == window->selectedTabViewItem())
            window->activateViewType(qint32(type));
        else
            controller->setViewType(qint32(type));
    }
    // These views need both widths. With a stored table width of 180 and no event width nothing is
    // set here, whereas the year and list views below would still take the 180.
    if (type >= LWCalendarDayViewType && type <= LWCalendarMonthViewType) {
        if (tableWidth >= 0 && eventWidth > 0)
            controller->setCalendarTableWidth(tableWidth, eventWidth);
    } else if (type == LWCalendarYearViewType || type == LWCalendarListViewType) {
        if (tableWidth >= 0)
            controller->setCalendarTableWidth(tableWidth);
    }
    // The calls from here to the sort columns run even when an entry is missing. The ID, column
    // and sorting calls then receive an invalid QVariant, and the "as much as possible" flag
    // becomes false.
    controller->expandCalendarTableItemsWithUniqueIDs(state.value(expandedCalendarItemsKey));
    controller->selectCalendarTableItemWithUniqueID(state.value(selectedCalendarKey));
    controller->uncheckCalendarsWithUniqueIDs(state.value(uncheckedCalendarsKey));
    controller->setShowingAsMuchAsPossible(state.value(asMuchAsPossibleKey).toBool());
    controller->setMultidayViewZoomFactor(zoom);
    controller->setCalendarListViewColumnIdentifiers(state.value(calendarColumnsKey));
    controller->setCalendarListViewSortColumns(state.value(calendarSortingKey));
    // Animation is off only while the number of mini calendars changes. It is switched on again
    // afterwards whatever its setting was before, so both calls must stay outside the condition
    // between them.
    controller->setAnimationEnabled(false);
    // Without this test a missing entry would be read as 0 and set a count of zero mini calendars.
    if (state.contains(miniCalendarsKey))
        controller->setNumberOfMiniCalendarsInMatrix(qint32(state.value(miniCalendarsKey).toLongLong()));
    controller->setAnimationEnabled(true);
    if (const auto rect = unarchivedRect(state.value(weekScrollRectKey)))
        controller->setScrollRectOfWeekView(*rect);
    if (const auto rect = unarchivedRect(state.value(dayScrollRectKey)))
        controller->setScrollRectOfDayView(*rect);
    // The height is set only if stored, since a missing one would convert to 0.
    if (state.contains(dayViewHeightKey))
        controller->setDayViewHeight(state.value(dayViewHeightKey).toFloat());
    if (state.contains(monthOriginKey)) {
        const QVariant origin = platform::unarchiveObjectWithData(
            state.value(monthOriginKey).toByteArray(), platform::ArchiveKind::Keyed);
        // Anything but a dictionary skips the whole month place, including the week length, scroll
        // and zoom entries.
        if (origin.typeId() == QMetaType::QVariantMap) {
            LWSuperMonthViewPlace place;
            place.dateOrigin = origin.toMap();
            // Overwrites these components even if they were saved. A stored month of 5 and day of
            // 14 both become the largest qint64, while entries not in the list, such as a "year",
            // keep their value.
            for (const QString& component : undefinedOriginComponents)
                place.dateOrigin.insert(component, std::numeric_limits<qint64>::max());
            place.weekLength = state.value(monthWeekLengthKey).toULongLong();
            place.inScrollView = state.value(monthScrollViewKey).toBool();
            place.zoomFactor = state.value(monthZoomKey).toFloat();
            controller->setSuperMonthViewDateOrigin(place);
        }
    }
    // For these two flags a missing entry keeps the controller's setting; reading it directly
    // would give false and turn the events or tasks off.
    if (state.contains(showEventsKey))
        controller->setDayWeekMonthListViewsShowEvents(state.value(showEventsKey).toBool());
    if (state.contains(showTasksKey))
        controller->setDayWeekMonthListViewsShowTasks(state.value(showTasksKey).toBool());
    if (state.contains(taskSortOrderKey))
        controller->setTaskSortOrder(state.value(taskSortOrderKey).toLongLong());
}

// Returns the dictionary without storing it. The view type uses the same key as in a calendar tab,
// so the caller has to know which kind of tab a state belongs to.
QVariantMap LWPreferences::saveStateOfContactViewController(LWContactViewController* controller)
{
    QVariantMap state;
    insertPresent(state, selectedPeopleKey, controller->uniqueIDsOfSelectedPeople());
    state.insert(viewTypeKey, quint64(controller->viewType()));
    state.insert(groupTableWidthKey, controller->widthOfGroupListTable());
    state.insert(personTableWidthKey, controller->widthOfPersonListTable());
    insertPresent(state, singleBlocksKey, controller->expandedStateArrayForSingleBlockViews());
    insertPresent(state, addressBlocksKey, controller->expandedStateArrayForAddressBlockViews());
    insertPresent(state, expandedGroupsKey, controller->uniqueIDsOfExpandedItems());
    state.insert(collapsedKey, controller->isCollapsed());
    insertPresent(state, contactColumnsKey, controller->listViewColumnIdentifiers());
    insertPresent(state, contactSortingKey, controller->listViewSortColumns());
    // The mask is optional in the controller; without one no entry is written, and load then
    // leaves the mask unchanged.
    if (const auto mask = controller->showMaskForHistoryBlock())
        state.insert(historyMaskKey, *mask);
    LWOrganizerWinController* window = controller->winController();
    // Search criteria are saved only if the window has a search field, and load applies them under
    // the same condition.
    if (window && window->searchField())
        state.insert(searchCriteriaKey, qint64(controller->searchCriteria()));
    // The selection in the group table is saved for the card view only. A selected group wins; the
    // library ID is stored under the same key only when the group ID is empty.
    if (controller->viewType() == LWContactCardViewType) {
        if (!controller->uniqueIDOfSelectedGroup().isEmpty())
            state.insert(selectedGroupKey, controller->uniqueIDOfSelectedGroup());
        else if (!controller->selectedNonLocalLibraryID().isEmpty())
            state.insert(selectedGroupKey, controller->selectedNonLocalLibraryID());
    }
    return state;
}

// Switches the view first and then restores the selection, the expanded items and the block
// states. As for a calendar tab, the controller must already have a tab, but an empty state
// returns before that is checked.
void LWPreferences::loadState(const QVariantMap& state, LWContactViewController* controller)
{
    if (state.isEmpty())
        return;
    LWOrganizerWinController* window = controller->winController();
    QKTabViewItem* item = window ? window->tabViewItemForViewController(controller) : nullptr;
    if (!item)
        throw std::logic_error("Tab view item not created for contact view controller");
    const QVariant storedType = state.value(viewTypeKey);
    const qint64 type = storedType.isValid() ? storedType.toLongLong() : -1;
    // A missing width becomes -1.0 and fails the ">= 0" tests below, while a stored 0 passes them.
    const double groupWidth = numberOr(state, groupTableWidthKey, -1.0);
    const double personWidth = numberOr(state, personTableWidthKey, -1.0);
    const QString group = state.value(selectedGroupKey).toString();

    if (type == LWContactCardViewType) {
        // The card view is put into the tab item directly, whether or not the tab is selected;
        // only the list view goes through the window.
        item->setView(controller->view());
        if (state.contains(selectedGroupKey)) {
            // Both texts are needed, because "QKSmartGroup" does not contain "QKGroup". An ID with
            // either one selects a group; any other ID is taken as a library.
            if (group.contains(QLatin1String("QKGroup")) || group.contains(QLatin1String("QKSmartGroup")))
                controller->selectGroupWithUniqueID(group);
            else
                controller->selectLibraryWithID(group);
        }
        // The card view sets its two table widths in one call, so both must be stored; the list
        // view needs only the group width.
        if (groupWidth >= 0 && personWidth >= 0)
            controller->setWidthOfGroupListTable(groupWidth, personWidth);
    } else if (type == LWContactListViewType) {
        if (item == window->selectedTabViewItem())
            window->activateContactListViewType();
        else
            controller->showListView();
        controller->selectGroupWithUniqueID(group);
        if (groupWidth >= 0)
            controller->setGroupListTableWidth(groupWidth);
    }
    controller->selectPeopleWithUniqueIDs(state.value(selectedPeopleKey));
    controller->expandItemsWithUniqueIDs(state.value(expandedGroupsKey));
    // No null test on the window is needed here, since a tab item was found and that requires a
    // window. Missing criteria are set as 0.
    if (window->searchField())
        controller->setSearchCriteriaButDontActuallySearch(
            qint32(state.value(searchCriteriaKey).toLongLong()));
    controller->setExpandedStateForSingleBlockViews(state.value(singleBlocksKey));
    controller->setExpandedStateForAddressBlockViews(state.value(addressBlocksKey));
    // A tab without this entry starts collapsed; toBool alone would give false and start it
    // expanded.
    controller->setCollapsed(state.contains(collapsedKey) ? state.value(collapsedKey).toBool() : true);
    controller->setListViewColumnIdentifiers(state.value(contactColumnsKey));
    controller->setListViewSortColumns(state.value(contactSortingKey));
    if (state.contains(historyMaskKey))
        controller->setShowMaskForHistoryBlock(state.value(historyMaskKey).toULongLong());
}
