/*
 * Drives whole contacts tabs against the local library and reads back what the tables, the card,
 * the group outline and the account alerts show. A test usually adds its people or groups, saves,
 * and only then builds the tab, which loads what is stored. Selections, header clicks and zooms go
 * through the tab's own methods, while keys, mouse clicks and cell edits go through Qt where the
 * event handling matters. Work put off to a later turn needs the event queue to run before its
 * result is read. Libraries given to the shared manager are removed again at the end of the test.
 */
#include "Organizer/Source/contacts/LWContactGroupOutline.h"
#include "Organizer/Source/contacts/LWContactListColumns.h"
#include "Organizer/Source/contacts/LWContactViewController.h"
#include "Organizer/Source/contacts/tests/EmptiedLibraryTest.h"
#include "Organizer/Source/shell/controls/LWBackgroundlessButtonCell.h"
#include "Organizer/Source/shell/controls/LWOutlineView.h"
#include "Organizer/Source/shell/controls/LWVerticalSegmentedControl.h"
#include "frameworks/QKDataModel/QKContactSearchSession.h"
#include "frameworks/QKDataModel/QKDAVLibrary.h"
#include "frameworks/QKDataModel/QKGroup.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKNotifications.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModel/QKSmartGroup.h"
#include "frameworks/QKDataModelGUI/LWBlockHolderView.h"
#include "frameworks/QKDataModelGUI/LWTableView.h"
#include "frameworks/RUDazizodazi/StringDrawing.h"
#include "platform/appkit/Alert.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <thread>

#include <gmock/gmock.h>

namespace {

// The local library emptied and filled with numbered people.
class ContactTabTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test works on a library that
    // was not emptied.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(contacts_testing::emptyLocalLibrary(library)); }

    // Adds without saving, so that several people can go into one save. The caller has to save
    // after the last one.
    std::shared_ptr<QKPerson> addPerson(const QString& first, const QString& last)
    {
        auto person = std::make_shared<QKPerson>();
        person->setValue(first, QKFirstNameProperty);
        person->setValue(last, QKLastNameProperty);
        library->addRecord(person);
        return person;
    }

    void addPeople(int count)
    {
        // Three padded digits make text order equal to number order: "Person 002" sorts before
        // "Person 010", so a row index tells which person to expect.
        for (int i = 0; i < count; ++i)
            addPerson(QStringLiteral("First"), QStringLiteral("Person %1").arg(i, 3, 10, QLatin1Char('0')));
        platform::Error error;
        // The assertion leaves only this function, and it can be used here because the function
        // returns void.
        ASSERT_TRUE(library->save(&error));
    }

    QKLibrary* library = nullptr;
};

TEST_F(ContactTabTest, ShowsTheLocalLibrarysPeopleInTheAllContactsGroup)
{
    addPeople(3);
    LWContactViewController tab;
    ASSERT_EQ(tab.selectedLibrary(), library);
    EXPECT_EQ(tab.personTable()->numberOfRows(), 3);
    // With nobody selected the label is not dimmed; for a selected person without a name it is.
    EXPECT_EQ(tab.labelText(), QStringLiteral("No Selection"));
    EXPECT_FALSE(tab.shouldDimLabel());
    EXPECT_THAT(tab.windowTitle().toStdString(), ::testing::EndsWith("(3 contacts)"));
}

TEST_F(ContactTabTest, HoldingDownLoadsTheCardOnceForTheLastRow)
{
    addPeople(100);
    LWContactViewController tab;
    QWidget* view = tab.view();
    view->resize(900, 600);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    tab.personTable()->setFocus();
    // Taken once before the keys, so that rows[35] can name the person expected at the end.
    const QKRecordList rows = tab.personArrayForTableView(tab.personTable());
    tab.selectPersonWithUniqueID(rows[5]->uniqueId());
    ASSERT_EQ(tab.editingPerson(), rows[5]);
    // Selecting row 5 has already loaded a card, so only the difference from here on counts.
    const int loadsBefore = tab.cardLoadCount();
    // All thirty presses are queued before the first is handled. The first is a new press and the
    // others are marked as repeats, as from a key held down. From row 5 they lead to row 35.
    for (int i = 0; i < 30; ++i)
        QCoreApplication::postEvent(
            tab.personTable(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, {}, i > 0));
    QCoreApplication::processEvents();
    // Loading the card is put off while rows fly past; the wait lets the delay run out, and by
    // then just one load, for the last row, may have happened.
    QTest::qWait(250);
    EXPECT_EQ(tab.cardLoadCount() - loadsBefore, 1);
    EXPECT_EQ(tab.editingPerson(), rows[35]);
    EXPECT_EQ(tab.personTable()->selectedRow(), 35);
}

TEST_F(ContactTabTest, AMadeUpSelectionIsProcessedAtOnce)
{
    addPeople(10);
    LWContactViewController tab;
    const QKRecordList rows = tab.personArrayForTableView(tab.personTable());
    const int before = tab.cardLoadCount();
    // One identifier belongs to nobody and is passed over. The card has to be loaded when the call
    // returns, with no wait as there is for keys.
    tab.selectPeopleWithUniqueIDs(QStringList { rows[3]->uniqueId(), QStringLiteral("missing") });
    EXPECT_EQ(tab.cardLoadCount(), before + 1);
    EXPECT_EQ(tab.uniqueIDsOfSelectedPeople().toStringList(), QStringList { rows[3]->uniqueId() });
    // Identifiers of nobody shown keep the selection and refresh the card.
    tab.selectPeopleWithUniqueIDs(QStringList { QStringLiteral("missing") });
    EXPECT_EQ(tab.uniqueIDsOfSelectedPeople().toStringList(), QStringList { rows[3]->uniqueId() });
    EXPECT_EQ(tab.cardLoadCount(), before + 2);
}

TEST_F(ContactTabTest, SavingTheEditedPersonWhenTheSelectionMoves)
{
    addPeople(2);
    LWContactViewController tab;
    const QKRecordList rows = tab.personArrayForTableView(tab.personTable());
    tab.selectPersonWithUniqueID(rows[0]->uniqueId());
    tab.editingPerson()->setValue(QStringLiteral("Edited"), QKFirstNameProperty);
    // The flag tells the tab that there is an edit to save. It is set by hand because the value
    // was changed directly and not typed into the card.
    tab.setSelectedPersonWasUpdated(true);
    tab.selectPersonWithUniqueID(rows[1]->uniqueId());
    EXPECT_FALSE(tab.selectedPersonWasUpdated());
    // Nothing staged means that the edit was written out and not just handed to the library.
    EXPECT_FALSE(library->hasStagedChanges());
    EXPECT_EQ(library->recordWithUniqueId(rows[0]->uniqueId())->valueForProperty(QKFirstNameProperty),
        QStringLiteral("Edited"));
}

TEST_F(ContactTabTest, TheCardShowsTheSelectedPersonAndTypingThereEditsHer)
{
    addPerson(QStringLiteral("Ada"), QStringLiteral("Lovelace"));
    addPerson(QStringLiteral("Grace"), QStringLiteral("Hopper"));
    ASSERT_TRUE(library->save(nullptr));
    LWContactViewController tab;
    const QKRecordList rows = tab.personArrayForTableView(tab.personTable());
    ASSERT_EQ(rows.size(), 2);
    // Looked up again at each use, because loading another person may replace the card's fields
    // and leave a kept pointer dangling.
    const auto firstName = [&] { return tab.blockHolderView()->findChild<QLineEdit*>(QKFirstNameProperty); };
    for (const QKRecordRef& row : rows) {
        tab.selectPersonWithUniqueID(row->uniqueId());
        ASSERT_NE(firstName(), nullptr) << "the card has its name block";
        // The card is in no shown window yet, so isVisible would be false; isVisibleTo asks
        // whether the field would show if the card did.
        EXPECT_TRUE(firstName()->isVisibleTo(tab.blockHolderView()));
        EXPECT_EQ(firstName()->text(), row->valueForProperty(QKFirstNameProperty).toString());
    }
    EXPECT_GT(tab.blockHolderView()->height(), 40) << "the card is laid out, not collapsed to nothing";

    // Saved while still typing in the field: the save takes the typed text.
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(tab.view());
    window.show();
    // Typing needs real keyboard focus, which a field gets only in the active window; the
    // assertion below stops the test where that fails.
    QApplication::setActiveWindow(&window);
    firstName()->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), firstName());
    // With everything selected, the typed text replaces the old name instead of being added to it.
    firstName()->selectAll();
    QTest::keyClicks(firstName(), QStringLiteral("Gracie"));
    tab.forceSelectedUserToBeSaved();
    // The loop above ended on the last row, so that is the record which has to carry the new name.
    EXPECT_EQ(library->recordWithUniqueId(rows.last()->uniqueId())->valueForProperty(QKFirstNameProperty),
        QStringLiteral("Gracie"));
    // The window was declared after the tab and is destroyed first, and a widget deletes its
    // children. Taking the view out keeps it from going down with the window while the tab still
    // uses it.
    layout->removeWidget(tab.view());
    tab.view()->setParent(nullptr);
}

TEST_F(ContactTabTest, AFailedSaveKeepsTheEditAndSaysSo)
{
    QTemporaryDir folder;
    // A separate library in a temporary folder, so that breaking its connection does not touch the
    // local one.
    auto other = std::make_unique<QKLibrary>(folder.filePath("Other.qkdb"), QStringLiteral("Other"), 1);
    platform::Error error;
    ASSERT_TRUE(other->connectWithError(&error));
    // The manager takes the library over in the next line, so the plain pointer is fetched before
    // the move. It is good until removeLibrary.
    QKLibrary* otherLibrary = other.get();
    QKLibraryManager::sharedManager().addLibrary(std::move(other));
    auto person = std::make_shared<QKPerson>();
    person->setValue(QStringLiteral("Ann"), QKFirstNameProperty);
    otherLibrary->addRecord(person);
    ASSERT_TRUE(otherLibrary->save(&error));

    LWContactViewController tab;
    tab.selectLibraryWithID(otherLibrary->libraryID());
    ASSERT_EQ(tab.selectedLibrary(), otherLibrary);
    tab.selectPersonWithUniqueID(person->uniqueId());
    ASSERT_EQ(tab.editingPerson(), person);
    person->setValue(QStringLiteral("Anna"), QKFirstNameProperty);
    tab.setSelectedPersonWasUpdated(true);

    QStringList alerts;
    // Answers in place of a real alert, which would wait for a click, and always picks the first
    // button. The previous responder is kept and put back straight after the save.
    const auto previous = platform::Alert::setResponderForTesting([&](platform::Alert& alert) {
        alerts.append(alert.messageText() + alert.informativeText());
        return qint64(platform::AlertFirstButtonReturn);
    });
    // The connection is cut after the edit, so the tab holds a change whose save has to fail.
    otherLibrary->disconnect();
    tab.forceSelectedUserToBeSaved();
    platform::Alert::setResponderForTesting(previous);
    EXPECT_TRUE(tab.selectedPersonWasUpdated()) << "the edit is tried again with the next save";
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_THAT(alerts[0].toStdString(), ::testing::HasSubstr("not connected"));
    // The tab is still alive and has this library selected, so it is detached from its views
    // before the library goes away.
    tab.disconnectViewDelegates();
    QKLibraryManager::sharedManager().removeLibrary(otherLibrary);
}

TEST_F(ContactTabTest, ZoomSnapsTheSliderAndScalesTheCard)
{
    LWContactViewController tab;
    // The snapped value is returned, shown by the slider and used for the scale: 5.9 ends as 6.0
    // and so as the factor 1.
    EXPECT_DOUBLE_EQ(tab.zoomAction(5.9), 6.0);
    EXPECT_DOUBLE_EQ(tab.zoomSliderValue(), 6.0);
    EXPECT_DOUBLE_EQ(tab.zoomFactor(), 1.0);
    tab.zoomAction(0.0);
    EXPECT_DOUBLE_EQ(tab.zoomFactor(), 252.0 / 1872.0);
    // The formula's pole is never reached.
    tab.zoomAction(12.0);
    // A value past 10 still has to end in a finite factor, or the card could not be scaled.
    EXPECT_TRUE(std::isfinite(tab.zoomFactor()));
    tab.zoomAction(6.0);
}

TEST_F(ContactTabTest, TheZoomSliderZoomsByKeysAndClicksAsWellAsByItsHandle)
{
    LWContactViewController tab;
    tab.view();
    tab.zoomAction(6.0);
    // Found by its object name, so renaming the slider breaks this lookup.
    auto* slider = tab.view()->findChild<QSlider*>(QStringLiteral("ZoomSlider"));
    ASSERT_TRUE(slider);
    // An arrow key or a click in the groove moves the slider without dragging its handle.
    slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // One page step up from 6 has to change the scale, so the zoom must follow the slider's value
    // and not just the dragging of the handle.
    EXPECT_GT(tab.zoomFactor(), 1.0);
    // Zooming once more to the value the slider shows must give the same value back, which means
    // that it already rests on a snapped one.
    EXPECT_DOUBLE_EQ(tab.zoomSliderValue(), tab.zoomAction(tab.zoomSliderValue()));
    tab.zoomAction(6.0);
}

TEST_F(ContactTabTest, TheListViewSortsByLastThenFirstName)
{
    // The two Bergs are added as Bo, then Al, so their order in the list has to come from the
    // first name and not from the order of adding.
    addPerson(QStringLiteral("Bo"), QStringLiteral("Berg"));
    addPerson(QStringLiteral("Al"), QStringLiteral("Berg"));
    addPerson(QStringLiteral("Cy"), QStringLiteral("Andersson"));
    platform::Error error;
    ASSERT_TRUE(library->save(&error));
    LWContactViewController tab;
    tab.showListView();
    LWTableView* list = tab.listTable();
    ASSERT_GT(list->numberOfColumns(), 0);
    EXPECT_EQ(
        list->indicatorImage(list->tableColumnWithIdentifier(QKLastNameProperty)), QStringLiteral("Up1"));
    EXPECT_EQ(
        list->indicatorImage(list->tableColumnWithIdentifier(QKFirstNameProperty)), QStringLiteral("Up2"));
    // The header that is highlighted belongs to the first sort column.
    EXPECT_EQ(list->highlightedTableColumn(), list->tableColumnWithIdentifier(QKLastNameProperty));
    QStringList firstNames;
    for (const QKRecordRef& person : tab.personArrayForTableView(list))
        firstNames.append(person->valueForProperty(QKFirstNameProperty).toString());
    EXPECT_EQ(firstNames, (QStringList { "Cy", "Al", "Bo" }));

    // A plain click flips only its column; Shift on a sixth column changes nothing.
    tab.listTableHeaderClicked(QKFirstNameProperty, false);
    EXPECT_EQ(
        list->indicatorImage(list->tableColumnWithIdentifier(QKFirstNameProperty)), QStringLiteral("Down2"));
    EXPECT_EQ(
        list->indicatorImage(list->tableColumnWithIdentifier(QKLastNameProperty)), QStringLiteral("Up1"));
    // Last and first name plus these three make five sort columns, so the phone number clicked
    // next finds no room.
    for (const QString& column : { QKJobTitleProperty, QKOrganizationProperty, QKAddressCityKey })
        tab.listTableHeaderClicked(column, true);
    const QVariant five = tab.listViewSortColumns();
    tab.listTableHeaderClicked(QKPhoneNumbersProperty, true);
    EXPECT_EQ(tab.listViewSortColumns(), five);
    EXPECT_EQ(list->indicatorImage(list->tableColumnWithIdentifier(QKPhoneNumbersProperty)), QString());
    firstNames.clear();
    for (const QKRecordRef& person : tab.personArrayForTableView(list))
        firstNames.append(person->valueForProperty(QKFirstNameProperty).toString());
    // Cy Andersson still leads because the last name ascends; only the two Bergs have changed
    // places.
    EXPECT_EQ(firstNames, (QStringList { "Cy", "Bo", "Al" }));
}

TEST_F(ContactTabTest, QuickSearchDisablesTheAlphabetBarUntilEmptied)
{
    addPerson(QStringLiteral("Ann"), QStringLiteral("Berg"));
    addPerson(QStringLiteral("Bo"), QStringLiteral("Carlsson"));
    platform::Error error;
    ASSERT_TRUE(library->save(&error));
    LWContactViewController tab;
    LWVerticalSegmentedControl* bar = tab.initialSegmentedControl();
    // "All" stands at index 0 and "#" at the end, with the letters between them.
    EXPECT_EQ(bar->labelForSegment(0), QStringLiteral("All"));
    EXPECT_EQ(bar->labelForSegment(bar->segmentCount() - 1), QStringLiteral("#"));
    EXPECT_NE(bar->segmentWithLabel(QStringLiteral("B")), LWVerticalSegmentedControl::NotFound);

    // The lower-case text has to find Ann, and the alphabet bar is off for as long as the text
    // stands.
    tab.setSearchCriteria(0, QStringLiteral("ann"));
    EXPECT_FALSE(bar->isEnabled());
    EXPECT_EQ(tab.personTable()->numberOfRows(), 1);
    // An empty text ends the search instead of looking for an empty word: both people are back and
    // the bar works again.
    tab.setSearchCriteria(0, QString());
    EXPECT_TRUE(bar->isEnabled());
    EXPECT_EQ(tab.personTable()->numberOfRows(), 2);
}

TEST_F(ContactTabTest, TheAlphabetBarSearchesByInitialAndAGroupSelectionClearsIt)
{
    addPerson(QStringLiteral("Ann"), QStringLiteral("Berg"));
    addPerson(QStringLiteral("Bo"), QStringLiteral("Carlsson"));
    platform::Error error;
    ASSERT_TRUE(library->save(&error));
    LWContactViewController tab;
    LWVerticalSegmentedControl* bar = tab.initialSegmentedControl();
    // Found by its label, so the test does not depend on which letters stand before it.
    const qsizetype c = bar->segmentWithLabel(QStringLiteral("C"));
    ASSERT_NE(c, LWVerticalSegmentedControl::NotFound);
    // The segment is chosen first, because the click handler takes no argument and has to read the
    // choice from the bar.
    bar->setSelectedSegment(unsigned(c));
    tab.initialSegmentClicked();
    ASSERT_TRUE(tab.searchSession());
    // Only Carlsson begins with C, so one of the two people remains.
    EXPECT_EQ(tab.personTable()->numberOfRows(), 1);

    // The group is stored after the tab was built, so the tab has to learn of it while running
    // before it can be selected.
    auto group = std::make_shared<QKGroup>();
    group->setValue(QStringLiteral("Friends"), QKGroupNameProperty);
    library->addRecord(group);
    ASSERT_TRUE(library->save(&error));
    tab.selectGroupWithUniqueID(group->uniqueId());
    ASSERT_EQ(tab.uniqueIDOfSelectedGroup(), group->uniqueId());
    // A group is shown whole: the session for the initial is dropped and the bar goes back to its
    // first segment.
    EXPECT_FALSE(tab.searchSession());
    EXPECT_EQ(bar->selectedSegment(), 0u);
    EXPECT_TRUE(bar->isEnabled());
}

TEST_F(ContactTabTest, LibraryRowsAreCapitalsAndNamedApartWhenEqual)
{
    QTemporaryDir folder;
    // These libraries are never connected or given to the manager; the title needs only their
    // names and identifiers.
    QKLibrary first(folder.filePath("A.qkdb"), QStringLiteral("Work"), 1);
    QKLibrary second(folder.filePath("B.qkdb"), QStringLiteral("Work"), 1);
    QKLibrary third(folder.filePath("C.qkdb"), QStringLiteral("Home"), 1);
    const QList<QKLibrary*> all { &first, &second, &third };
    EXPECT_EQ(LWContactGroupOutline::libraryTitle(&third, all), QStringLiteral("HOME"));
    // Two libraries are called Work, so the title adds the persistent identifier in brackets, in
    // capitals like the rest. Home occurs once and goes without.
    EXPECT_EQ(LWContactGroupOutline::libraryTitle(&first, all),
        QStringLiteral("WORK (%1)").arg(first.persistentLibraryID()).toUpper());
    // Only a library that is offline or failing can be selected.
    EXPECT_TRUE(LWContactGroupOutline::libraryRowIsSelectable(first));
    // The fixture's library is connected and its row cannot be selected, while the first one was
    // never connected and can be.
    EXPECT_FALSE(LWContactGroupOutline::libraryRowIsSelectable(*library));
}

TEST_F(ContactTabTest, TheStatusColumnShowsWhileALibraryIsOffline)
{
    LWContactViewController tab;
    platform::TableColumn* status
        = tab.groupTable()->tableColumnWithIdentifier(LWContactGroupOutline::statusColumnIdentifier);
    ASSERT_TRUE(status);
    // At this point no library is offline, so there is nothing to report and the column stays
    // hidden.
    tab.showOrHideStatusTableColumn();
    EXPECT_TRUE(tab.groupTable()->isTableColumnHidden(status));

    QTemporaryDir folder;
    // A library that was never connected counts as offline, which is all this test needs.
    auto offline = std::make_unique<QKLibrary>(folder.filePath("Off.qkdb"), QStringLiteral("Off"), 1);
    QKLibrary* offlineLibrary = offline.get();
    QKLibraryManager::sharedManager().addLibrary(std::move(offline));
    // Reported from another thread, the change reaches the outline on the main thread.
    std::thread reporter([&] { tab.showOrHideStatusTableColumn(); });
    reporter.join();
    // The thread has ended, yet the column has not changed: the call made there only queues the
    // work, and the main thread has not run its events since. Touching widgets from the other
    // thread would break Qt's rule that they belong to the main one.
    EXPECT_TRUE(tab.groupTable()->isTableColumnHidden(status));
    QCoreApplication::processEvents();
    EXPECT_FALSE(tab.groupTable()->isTableColumnHidden(status));
    QKLibraryManager::sharedManager().removeLibrary(offlineLibrary);
    // With the offline library gone no row has a status left, so the column hides again.
    tab.showOrHideStatusTableColumn();
    EXPECT_TRUE(tab.groupTable()->isTableColumnHidden(status));
}

TEST_F(ContactTabTest, HidingAndShowingTheGroupPane)
{
    LWContactViewController tab;
    tab.view()->resize(900, 600);
    // The group pane comes first and the person pane second, here 150 and 200 wide.
    tab.setWidthOfGroupListTable(150, 200);
    ASSERT_FALSE(tab.isAuxiliaryViewHidden());
    tab.setAuxiliaryViewHidden(true);
    EXPECT_TRUE(tab.isAuxiliaryViewHidden());
    EXPECT_DOUBLE_EQ(tab.widthOfPersonListTable(), 0);
    // Hiding twice must not store the zero widths of the hidden state over the remembered ones, or
    // showing would bring back 0 instead of 150 and 200.
    tab.setAuxiliaryViewHidden(true);
    tab.setAuxiliaryViewHidden(false);
    EXPECT_DOUBLE_EQ(tab.widthOfGroupListTable(), 150);
    EXPECT_DOUBLE_EQ(tab.widthOfPersonListTable(), 200);
    // A pane that is 0 wide without being hidden opens 136 wide; the person
    // pane keeps the width remembered when it was last hidden.
    tab.setWidthOfGroupListTable(0, 0);
    EXPECT_TRUE(tab.isAuxiliaryViewHidden());
    tab.setAuxiliaryViewHidden(false);
    EXPECT_DOUBLE_EQ(tab.widthOfGroupListTable(), 136);
    EXPECT_DOUBLE_EQ(tab.widthOfPersonListTable(), 200);

    // A tab that was never hidden has no remembered width, so both panes open 136 wide.
    LWContactViewController fresh;
    fresh.view()->resize(900, 600);
    fresh.setWidthOfGroupListTable(0, 0);
    fresh.setAuxiliaryViewHidden(false);
    EXPECT_DOUBLE_EQ(fresh.widthOfGroupListTable(), 136);
    EXPECT_DOUBLE_EQ(fresh.widthOfPersonListTable(), 136);
}

TEST_F(ContactTabTest, TheListViewsColumnsOpenFillingTheList)
{
    // A layout stored earlier would bring its own widths back, and the check is about the widths
    // the columns open with when nothing is stored.
    platform::UserDefaults::standardUserDefaults().removeObjectForKey(
        QStringLiteral("NSTableView Columns ContactViewListTable"));
    addPeople(2);
    LWContactViewController tab;
    // Built before it is shown, as for a tab restored in the list view.
    tab.showListView();
    QWidget* view = tab.view();
    view->resize(1000, 600);
    view->show();
    // Several rounds let the show, resize and layout events, and those they cause in turn, run
    // before the widths are read.
    for (int pass = 0; pass < 5; ++pass)
        QCoreApplication::processEvents();
    LWTableView* list = tab.listTable();
    ASSERT_TRUE(list->isVisible());
    double sum = 0;
    int wider = 0;
    // Adds up the widths and counts the columns that have grown past their minimum.
    for (platform::TableColumn* column : list->tableColumns()) {
        sum += column->width();
        if (column->width() > column->minWidth())
            ++wider;
    }
    // One pixel of slack allows for rounding when the spare width is shared out.
    EXPECT_NEAR(sum, list->viewport()->width(), 1.0) << "the columns fill the list";
    EXPECT_EQ(wider, list->numberOfColumns() - 1) << "every column but the fixed type column grew";
    EXPECT_DOUBLE_EQ(list->tableColumnWithIdentifier(QStringLiteral("Icon"))->width(), 30);
    view->hide();
}

TEST_F(ContactTabTest, SwitchingViewsKeepsTheSelectionAndMovesTheGroupPane)
{
    addPeople(5);
    LWContactViewController tab;
    const QKRecordList rows = tab.personArrayForTableView(tab.personTable());
    tab.selectPersonWithUniqueID(rows[2]->uniqueId());
    tab.showListView();
    EXPECT_EQ(tab.viewType(), LWContactListViewType);
    // There is one group pane for both views. It is moved from split view to split view, so its
    // container has to come first in the one now shown.
    EXPECT_EQ(tab.listViewSplitView()->subviews().front(), tab.groupTable()->parentWidget());
    EXPECT_EQ(tab.uniqueIDsOfSelectedPeople().toStringList(), QStringList { rows[2]->uniqueId() });
    tab.showColumns();
    EXPECT_EQ(tab.splitView()->subviews().front(), tab.groupTable()->parentWidget());
    EXPECT_EQ(tab.uniqueIDsOfSelectedPeople().toStringList(), QStringList { rows[2]->uniqueId() });
    // The label joins first and last name with a space, as in "First Person 002" for the third
    // row.
    EXPECT_EQ(tab.labelText(),
        rows[2]->valueForProperty(QKFirstNameProperty).toString() + QStringLiteral(" ")
            + rows[2]->valueForProperty(QKLastNameProperty).toString());
}

TEST_F(ContactTabTest, ANamelessPersonShowsNoNameInObliqueType)
{
    // Even a person with no values at all is stored and gets a row.
    library->addRecord(std::make_shared<QKPerson>());
    platform::Error error;
    ASSERT_TRUE(library->save(&error));
    LWContactViewController tab;
    const platform::CellDisplay cell = tab.personTable()->displayForCell(0, 0);
    EXPECT_EQ(cell.value, QStringLiteral("No Name"));
    // The placeholder is set in italics in the table and dimmed in the label, so it cannot be
    // taken for a real name.
    EXPECT_TRUE(cell.font.italic());
    tab.selectPersonWithUniqueID(tab.personArrayForTableView(tab.personTable()).front()->uniqueId());
    EXPECT_EQ(tab.labelText(), QStringLiteral("No Name"));
    EXPECT_TRUE(tab.shouldDimLabel());
}

TEST_F(ContactTabTest, MenuValidation)
{
    addPeople(3);
    LWContactViewController tab;
    struct Case {
        // The name carries its closing colon, and validation goes by this text.
        const char* action;
        // Answer expected before anybody is selected.
        bool withNobody;
        // Answer expected with the first of three rows selected.
        bool withFirstSelected;
    };
    // Going backward needs a row above the selected one and going forward a row below it, so on
    // the first row only forward is allowed. Mail and merging need somebody selected. An action
    // the tab does not know is allowed.
    const Case cases[] = {
        { "expandOrCollapsedControlClicked:", true, true },
        { "goBackwardClicked:", false, false },
        { "goForwardClicked:", false, true },
        { "sendEmailToSelectedContacts:", false, true },
        { "mergeSelectedContacts:", false, true },
        { "edit:", false, false },
        { "refreshSelectedItem:", false, false },
        { "someOtherAction:", true, true },
    };
    QAction action;
    // The item wraps the one action, so giving this action a new name is enough to ask about the
    // next case.
    platform::ValidatedItem item(&action);
    for (const Case& c : cases) {
        platform::ValidatedItem::setAction(&action, QString::fromLatin1(c.action));
        EXPECT_EQ(tab.validateMenuItem(item), c.withNobody) << c.action;
    }
    tab.selectPersonWithUniqueID(tab.personArrayForTableView(tab.personTable()).front()->uniqueId());
    for (const Case& c : cases) {
        platform::ValidatedItem::setAction(&action, QString::fromLatin1(c.action));
        EXPECT_EQ(tab.validateMenuItem(item), c.withFirstSelected) << c.action;
    }
    platform::ValidatedItem::setAction(&action, QStringLiteral("expandOrCollapsedControlClicked:"));
    // Called for its side effect: validating this action also sets its check mark, so the answer
    // is not looked at.
    tab.validateMenuItem(item);
    EXPECT_TRUE(action.isChecked()) << "empty blocks are hidden";
}

TEST_F(ContactTabTest, EditingAListCellUpdatesThePersonAndSavesOnTheNextSelection)
{
    addPeople(2);
    LWContactViewController tab;
    tab.showListView();
    LWTableView* list = tab.listTable();
    const QKRecordList rows = tab.personArrayForTableView(list);
    tab.selectPersonWithUniqueID(rows[0]->uniqueId());
    platform::TableColumn* city = list->tableColumnWithIdentifier(QKAddressCityKey);
    ASSERT_TRUE(city);
    // The model counts columns by their logical index, while columnWithIdentifier gives the
    // visible place, and the two part once a column has been moved. The header translates between
    // them.
    const int logical = list->horizontalHeader()->logicalIndex(list->columnWithIdentifier(QKAddressCityKey));
    // Writing with the edit role takes the way a finished cell editor takes, so the tab hears of
    // the change as it would after typing.
    list->model()->setData(list->model()->index(0, logical), QStringLiteral("Lund"), Qt::EditRole);
    EXPECT_TRUE(tab.selectedPersonWasUpdated());
    tab.selectPersonWithUniqueID(rows[1]->uniqueId());
    EXPECT_FALSE(library->hasStagedChanges());
    // Fetched from the library by identifier, so the check is on the record it holds and not on
    // the row list taken earlier.
    const auto stored = qkRecordCast<QKPerson>(library->recordWithUniqueId(rows[0]->uniqueId()));
    EXPECT_EQ(LWContactListColumns::valueForColumn(*stored, QKAddressCityKey), QStringLiteral("Lund"));
}

TEST_F(ContactTabTest, RowsAreAsTallAsTheSampleLinePlusThree)
{
    LWContactViewController tab;
    QFont font;
    // A size in pixels does not depend on the resolution of the screen.
    font.setPixelSize(20);
    tab.setTableFont(font, Qt::black);
    const double expected
        = std::ceil(heightForStringDrawingWithWidth(LWVerticalSegmentedControl::sampleText, font, 1e9)) + 3;
    EXPECT_DOUBLE_EQ(tab.personTable()->rowHeight(), expected);
    // The list is not on show here, yet it has to take the new height as well, or it would open
    // with rows of the old one.
    EXPECT_DOUBLE_EQ(tab.listTable()->rowHeight(), expected);
}

TEST_F(ContactTabTest, ADoubleClickAsksForThePersonsOwnCard)
{
    addPeople(3);
    LWContactViewController tab;
    QWidget* view = tab.view();
    view->resize(900, 600);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    std::shared_ptr<QKPerson> opened;
    // The tab opens nothing itself. It sends this signal with the person, and whoever listens does
    // the rest.
    QObject::connect(&tab, &LWContactViewController::openPersonInOwnContactViewRequested,
        [&](const std::shared_ptr<QKPerson>& person) { opened = person; });
    LWTableView* table = tab.personTable();
    const QRect row = table->visualRect(table->model()->index(1, 0));
    // The rectangle is given in the viewport's coordinates, so the click has to go to the viewport
    // and not to the table around it.
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened, tab.personArrayForTableView(table)[1]);
}

TEST_F(ContactTabTest, ExpandedGroupsComeBackByIdentifier)
{
    auto parent = std::make_shared<QKGroup>();
    parent->setValue(QStringLiteral("Family"), QKGroupNameProperty);
    auto child = std::make_shared<QKGroup>();
    child->setValue(QStringLiteral("Cousins"), QKGroupNameProperty);
    library->addRecord(parent);
    library->addRecord(child);
    ASSERT_TRUE(parent->addSubgroup(child));
    // The parent changed after it had been added, so it is handed to the library again to have the
    // new subgroup saved with it.
    library->updateRecord(parent);
    platform::Error error;
    ASSERT_TRUE(library->save(&error));

    LWContactViewController saved;
    // Selecting the child needs its row in view, so the library and the parent above it are
    // opened; these are the two that the saved list has to name.
    saved.selectGroupWithUniqueID(child->uniqueId());
    ASSERT_EQ(saved.uniqueIDOfSelectedGroup(), child->uniqueId());
    const QStringList expanded = saved.uniqueIDsOfExpandedItems().toStringList();
    // The list mixes two kinds of identifier: the persistent one for libraries and the record's
    // own for groups.
    EXPECT_TRUE(expanded.contains(library->persistentLibraryID()));
    EXPECT_TRUE(expanded.contains(parent->uniqueId()));

    LWContactViewController restored;
    // Collapsed first, so that the open rows have to come from the saved identifiers and not from
    // the way a new tab starts.
    restored.groupTable()->collapseItem(restored.groupTable()->itemAtRow(0));
    restored.expandItemsWithUniqueIDs(expanded);
    EXPECT_EQ(restored.uniqueIDsOfExpandedItems().toStringList(), expanded);
}

TEST_F(ContactTabTest, TheKeyboardLoopFollowsTheViewAndTheGroupPane)
{
    addPeople(2);
    LWContactViewController tab;
    tab.view()->resize(900, 600);
    // With a person selected the card is there to take its place at the end of the loop.
    tab.selectPersonWithUniqueID(tab.personArrayForTableView(tab.personTable()).front()->uniqueId());
    tab.setupKeyLoop();
    EXPECT_EQ(tab.keyLoop(),
        (QList<QWidget*> { static_cast<QWidget*>(tab.groupTable()), tab.personTable(),
            static_cast<QWidget*>(tab.blockHolderView()) }));
    // The loop is not set up by hand again: hiding the pane or changing the view has to rebuild
    // it. Hiding takes the person table away along with the groups, so only the card is left.
    tab.setAuxiliaryViewHidden(true);
    EXPECT_EQ(tab.keyLoop(), QList<QWidget*> { static_cast<QWidget*>(tab.blockHolderView()) });
    tab.setAuxiliaryViewHidden(false);
    tab.showListView();
    // The list view has no card, so the loop holds the group table and the list alone.
    EXPECT_EQ(tab.keyLoop(), (QList<QWidget*> { static_cast<QWidget*>(tab.groupTable()), tab.listTable() }));
}

TEST_F(ContactTabTest, AnUnchangedNewContactIsRowZeroUntilAnotherRowIsSelected)
{
    addPeople(2);
    LWContactViewController tab;
    auto fresh = std::make_shared<QKPerson>();
    // The new person is shown on top of the two stored ones without being in the library, which
    // makes three rows.
    tab.setNewPerson(fresh, library);
    QKRecordList rows = tab.personArrayForTableView(tab.personTable());
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.front(), fresh);
    tab.selectPersonWithUniqueID(fresh->uniqueId());
    EXPECT_EQ(tab.editingPerson(), fresh);
    // The row list dates from before, so index 1 is the first stored person. Moving there drops
    // the untouched contact: its row goes and the library never gets it.
    tab.selectPersonWithUniqueID(rows[1]->uniqueId());
    EXPECT_EQ(tab.personArrayForTableView(tab.personTable()).size(), 2);
    EXPECT_FALSE(library->recordWithUniqueId(fresh->uniqueId()));
}

TEST_F(ContactTabTest, AChangedNewContactIsAddedToItsLibraryAtItsFirstSave)
{
    addPeople(1);
    LWContactViewController tab;
    auto fresh = std::make_shared<QKPerson>();
    tab.setNewPerson(fresh, library);
    tab.selectPersonWithUniqueID(fresh->uniqueId());
    fresh->setValue(QStringLiteral("New"), QKFirstNameProperty);
    tab.setSelectedPersonWasUpdated(true);
    // Until this call the contact is in no library. It is added to the one named in setNewPerson
    // and written at once, even with false as the argument.
    tab.forceSelectedUserToBeSavedAndPerformSave(false);
    EXPECT_TRUE(library->recordWithUniqueId(fresh->uniqueId()));
    EXPECT_FALSE(library->hasStagedChanges()) << "saved even though no save was asked for";
}

} // namespace

TEST_F(ContactTabTest, ARecordsChangedNoticeReloadsTheOutlineAndEachTableAtMostOnce)
{
    addPeople(3);
    // A smart group finds its people by a query, so changed people can change who belongs to it
    // even when the group itself stays the same.
    auto smart = std::make_shared<QKSmartGroup>();
    smart->setValue(QStringLiteral("Everyone"), QKGroupNameProperty);
    library->addRecord(smart);
    platform::Error error;
    ASSERT_TRUE(library->save(&error));
    int outlineReloads = 0;
    int personReloads = 0;
    LWContactViewController tab;
    tab.selectGroupWithUniqueID(smart->uniqueId());
    ASSERT_EQ(tab.uniqueIDOfSelectedGroup(), smart->uniqueId());

    // Connected after the group is selected, so the reloads of that selection are not counted.
    QObject::connect(tab.groupTable()->model(), &QAbstractItemModel::modelReset, [&] { ++outlineReloads; });
    QObject::connect(tab.personTable()->model(), &QAbstractItemModel::modelReset, [&] { ++personReloads; });
    const QKRecordList people = library->people();
    ASSERT_GE(people.size(), 2);
    // Sends the change notice by hand without changing a record. All three lists are given, two of
    // them empty, so just the modified records can cause a reload.
    const auto post = [&](const QKRecordList& modified) {
        platform::NotificationCenter::defaultCenter().postNotification(QKLibraryRecordsDidChangeNotification,
            library,
            QVariantMap { { QKLibraryAddedRecordsKey, QVariant::fromValue(QKRecordList {}) },
                { QKLibraryModifiedRecordsKey, QVariant::fromValue(modified) },
                { QKLibraryDeletedRecordsKey, QVariant::fromValue(QKRecordList {}) } });
    };

    // People changed under the smart group: its query runs again, the people
    // table reloads once and the outline not at all.
    post({ people[0], people[1] });
    EXPECT_EQ(outlineReloads, 0);
    EXPECT_EQ(personReloads, 1);

    // The selected group and its people changed: one reload each.
    outlineReloads = personReloads = 0;
    // Now both the group and its people give a reason to reload the people table, and the two have
    // to come down to one reload.
    post({ smart, people[0], people[1] });
    EXPECT_EQ(outlineReloads, 1);
    EXPECT_EQ(personReloads, 1);
}

TEST_F(ContactTabTest, SelectedTextIsWhiteOnlyWhenTheTableHasFocusInTheActiveWindow)
{
    addPeople(3);
    QWidget window;
    LWContactViewController tab;
    tab.view()->setParent(&window);
    window.resize(800, 500);
    tab.view()->resize(window.size());
    LWTableView* table = tab.personTable();
    // The row is selected before the window is shown: being selected is not enough to turn the
    // text white.
    table->selectRowIndexes({ 1 });
    const QColor white(Qt::white);
    EXPECT_NE(table->displayForCell(0, 1).textColor, white) << "not shown";

    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    table->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(table->hasFocus());
    // White text depends on the application being active, which some platforms never report; the
    // rest is then skipped and not counted as failed.
    if (QApplication::applicationState() != Qt::ApplicationActive)
        GTEST_SKIP() << "this platform does not report the application active";
    EXPECT_EQ(table->displayForCell(0, 1).textColor, white);
    EXPECT_NE(table->displayForCell(0, 0).textColor, white) << "unselected row";

    // Focus elsewhere in the same window: the selected row turns dark again.
    auto* other = new QLineEdit(&window);
    other->show();
    other->setFocus();
    QCoreApplication::processEvents();
    ASSERT_FALSE(table->hasFocus());
    EXPECT_NE(table->displayForCell(0, 1).textColor, white);
}

TEST_F(ContactTabTest, TheStatusButtonOfAnOfflineAccountOffersToGoOnlineThenShowsTheError)
{
    auto account = std::make_unique<QKDAVLibrary>(
        QStringLiteral("https://dav.example.com/contacts"), QStringLiteral("Work"));
    QKDAVLibrary* dav = account.get();
    QKLibraryManager::sharedManager().addLibrary(std::move(account));
    QWidget window;
    LWContactViewController tab;
    tab.view()->setParent(&window);
    window.resize(900, 500);
    tab.view()->resize(window.size());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    tab.showOrHideStatusTableColumn();
    QCoreApplication::processEvents();
    // The account is not connected and has no error yet, so its button offers to go online.
    EXPECT_EQ(LWContactGroupOutline::accountAlertForLibrary(*dav),
        LWContactGroupOutline::AccountAlert::OfferToGoOnline);

    LWOutlineView* outline = tab.groupTable();
    int row = -1;
    // Walks the visible rows and stops at the first match. The kind is checked as well as the
    // library, so a group row that belongs to the same library is not taken.
    for (int r = 0; r < outline->numberOfRows() && row < 0; ++r)
        if (const auto* item = static_cast<const LWGroupOutlineItem*>(outline->itemAtRow(r));
            item->kind == LWGroupOutlineItem::Library && item->library == dav)
            row = r;
    ASSERT_GE(row, 0);
    const QList<platform::TableColumn*> columns = outline->tableColumns();
    const int statusColumn
        = int(std::find_if(columns.begin(), columns.end(), [](platform::TableColumn* column) {
              return column->identifier() == LWContactGroupOutline::statusColumnIdentifier;
          }) - columns.begin());
    // A search without a result gives the number of columns, which this assertion catches before
    // the value is used as an index.
    ASSERT_LT(statusColumn, columns.size());
    ASSERT_FALSE(outline->isTableColumnHidden(columns[statusColumn]));
    EXPECT_TRUE(dynamic_cast<LWBackgroundlessButtonCell*>(
        tab.groupOutline()->dataCellForTableColumn(outline, columns[statusColumn], outline->itemAtRow(row))));
    // A tree model has no flat row numbers, so the visible row is reached by stepping down from
    // the first index, once for each row above it.
    QModelIndex index = outline->model()->index(0, 0);
    for (int r = 0; r < row; ++r)
        index = outline->indexBelow(index);
    const QPoint button = outline->visualRect(index.siblingAtColumn(statusColumn)).center();
    // Makes sure that the point hits the status column, or the click below would land on another
    // one.
    ASSERT_EQ(outline->indexAt(button).column(), statusColumn);

    QStringList shown;
    // The first button is Go Online in the first alert and OK in the second, so one answer serves
    // both.
    qint64 answer = platform::AlertFirstButtonReturn;
    const auto previous = platform::Alert::setResponderForTesting([&](platform::Alert& alert) {
        shown << alert.messageText() + QStringLiteral(" | ") + alert.informativeText() + QStringLiteral(" | ")
                + alert.buttons().join(QLatin1Char(','));
        return answer;
    });
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, button);
    EXPECT_TRUE(shown.isEmpty()) << "the alert runs after the click";
    // The alert comes on a later turn, and qWaitFor keeps the events running until it does.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() == 1; }, 1000));
    EXPECT_EQ(shown[0],
        QStringLiteral(
            "Online Status | This account (Work) was manually taken offline. Would you like to take "
            "it online now? | Go Online,Stay Offline"));
    // Going online happens on the next turn; this build's server accounts fail to connect.
    EXPECT_TRUE(dav->lastOnlineError().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dav->lastOnlineError().isEmpty(); }, 1000));
    // The attempt is over and has left an error, so the account is no longer busy and its alert
    // changes from the offer to the report.
    EXPECT_FALSE(dav->isGoingOnline());
    EXPECT_EQ(LWContactGroupOutline::accountAlertForLibrary(*dav),
        LWContactGroupOutline::AccountAlert::OnlineError);

    // The same button now shows why; OK leaves the account as it is.
    QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, button);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() == 2; }, 1000));
    // The title names only the host from the account's address, and the text carries the library's
    // own error message.
    EXPECT_TRUE(
        shown[1].startsWith(QStringLiteral("Cannot connect to dav.example.com | The attempt to connect "
                                           "to the remote host failed due to the following error: ")
            + dav->lastOnlineError() + QStringLiteral("\n\nYou are currently working offline.")))
        << shown[1].toStdString();
    EXPECT_TRUE(shown[1].endsWith(QStringLiteral(" | OK,Go Online")));
    // The responder refers to shown and answer, which end with this test, so it has to be replaced
    // before they go.
    platform::Alert::setResponderForTesting(previous);
    tab.view()->setParent(nullptr);
    QKLibraryManager::sharedManager().removeLibrary(dav);
}

TEST_F(ContactTabTest, ABusyLibraryTurnsTheSpinnerUntilItIsDone)
{
    LWContactViewController tab;
    LWContactGroupOutline* outline = tab.groupOutline();
    ASSERT_TRUE(outline);
    tab.showOrHideStatusTableColumn();
    EXPECT_FALSE(outline->isSpinnerAnimating());

    // The flag alone makes the library busy; no connection is tried. The call after it lets the
    // tab look at the libraries again.
    library->setGoingOnline(true);
    tab.showOrHideStatusTableColumn();
    EXPECT_TRUE(outline->isSpinnerAnimating());
    platform::TableColumn* status
        = tab.groupTable()->tableColumnWithIdentifier(LWContactGroupOutline::statusColumnIdentifier);
    EXPECT_FALSE(tab.groupTable()->isTableColumnHidden(status));
    // A frame that changes within a second shows that the spinner really turns, which the flag
    // alone would not.
    const int first = outline->spinnerFrame();
    EXPECT_TRUE(QTest::qWaitFor([&] { return outline->spinnerFrame() != first; }, 1000));
    // Neighbouring frames have to differ as pictures, or the turning could not be seen.
    EXPECT_NE(LWContactGroupOutline::spinnerImage(0), LWContactGroupOutline::spinnerImage(1));
    EXPECT_FALSE(LWContactGroupOutline::spinnerImage(0).isNull());

    library->setGoingOnline(false);
    // Once the library is done, the same look at the libraries stops the spinner and hides the
    // column.
    tab.showOrHideStatusTableColumn();
    EXPECT_FALSE(outline->isSpinnerAnimating());
    EXPECT_TRUE(tab.groupTable()->isTableColumnHidden(status));
}
