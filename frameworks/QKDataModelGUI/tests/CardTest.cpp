/*
 * Drives a contact card through its real widgets and checks both what the widgets show and what
 * the person record holds. Most tests follow one path: add a person to the fixture's library,
 * adjust the settings, show the record, act on a block's fields or buttons, then read the person
 * back. Settings have to be in place before the blocks are set up, and block pointers are fetched
 * again once that has happened. Tests that depend on real geometry also size the card and either
 * ask for a layout or run the event loop, because nothing is laid out by a user here.
 */
#include "CardFixture.h"

#include "frameworks/QKDataModelGUI/LWAutocompleteTextField.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewAddressEntity.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewChat.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewDates.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewName.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewNotes.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewPhone.h"
#include "frameworks/QKDataModelGUI/LWBlockLabels.h"
#include "frameworks/QKDataModelGUI/LWExpandingTableView.h"
#include "frameworks/QKDataModelGUI/LWRaisedTextView.h"

#include "platform/appkit/PopUpButton.h"
#include "platform/foundation/NotificationCenter.h"

#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {

using Card = CardFixture;

// Types into a field as a user would and leaves it.
void typeInto(QLineEdit* field, const QString& text)
{
    // Selecting everything and pressing Backspace empties the field first, so the text replaces
    // what was there instead of joining it. Return makes QLineEdit report the edit as finished,
    // which is what commits the value; the key clicks alone change just the widget. Focus stays in
    // the field afterwards.
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

} // namespace

// Follows an edit the whole way: field, person, library, file, and back through a second library.
// The person is saved once while still blank, so the later save has to write changes to a stored
// record and not a new one.
TEST_F(Card, ThreeEditedFieldsReadBackAfterSaving)
{
    auto person = addedPerson();
    ASSERT_TRUE(library->save());
    show(person);
    auto* name = block<LWBlockContentViewName>(LWBlockLabels::NameBlock);
    ASSERT_TRUE(name);
    typeInto(name->fieldForProperty(QKFirstNameProperty), QStringLiteral("Ada"));
    typeInto(name->fieldForProperty(QKLastNameProperty), QStringLiteral("Lovelace"));
    auto* phone = block<LWBlockContentViewPhone>(LWBlockLabels::PhoneBlock);
    ASSERT_TRUE(phone);
    ASSERT_GE(phone->numberOfRows(), 1); // the template's first entry
    typeInto(phone->valueFieldAtRow(0), QStringLiteral("2175550100"));
    // Runs before the update so that phone entries nobody filled in are not written; the stored
    // count of 1 further down depends on it.
    controller->pruneUnusedMultiValuesFromEditingPerson();
    ASSERT_TRUE(library->updateRecord(person));
    ASSERT_TRUE(library->save());

    // A separate library on the same file gives a separate person object, so the values compared
    // below come from disk and not from the object the card edited.
    QKLibrary reopened(folder.filePath(QStringLiteral("Library.qkdb")), QStringLiteral("Again"), 7);
    ASSERT_TRUE(reopened.connectWithError(nullptr));
    auto stored = qkRecordCast<QKPerson>(reopened.recordWithUniqueId(person->uniqueId()));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->valueForProperty(QKFirstNameProperty).toString(), "Ada");
    EXPECT_EQ(stored->valueForProperty(QKLastNameProperty).toString(), "Lovelace");
    const QKMultiValue phones = stored->valueForProperty(QKPhoneNumbersProperty).value<QKMultiValue>();
    ASSERT_EQ(phones.count(), 1);
    EXPECT_EQ(phones.valueAtIndex(0).toString(), "2175550100");
    // The test never picks a label, so this is the one the block gave its first entry.
    EXPECT_EQ(phones.labelAtIndex(0), QKLabelWork);
    // Shown in the first format with ten places, stored as typed.
    EXPECT_EQ(phone->valueTextAtRow(0), "(217) 555-0100");
}

TEST_F(Card, SettingTheRecordShowsIt)
{
    // Sets up the blocks without show(), so neither setLibrary nor loadRecordIntoViews is called
    // by the test. setRecord alone has to fill the views, and the last check expects the card to
    // have the person's library as well.
    controller->setupBlockViews();
    auto ada = addedPerson();
    ada->setValue(QStringLiteral("Ada"), QKFirstNameProperty);
    ada->setValue(QStringLiteral("Met at the conference"), QKNotesProperty);
    auto bo = addedPerson();
    bo->setValue(QStringLiteral("Bo"), QKFirstNameProperty);
    auto* name = block<LWBlockContentViewName>(LWBlockLabels::NameBlock);
    auto* notes = block<LWBlockContentViewNotes>(LWBlockLabels::NotesBlock);
    ASSERT_TRUE(name && notes);
    card->setRecord(ada);
    EXPECT_EQ(name->fieldForProperty(QKFirstNameProperty)->text(), "Ada");
    EXPECT_EQ(notes->textView()->toPlainText(), "Met at the conference");
    // The same block pointers are used for the second person: changing the record refills the
    // existing blocks. Bo has no notes, so Ada's text must be cleared and not merely left
    // unreplaced.
    card->setRecord(bo);
    EXPECT_EQ(name->fieldForProperty(QKFirstNameProperty)->text(), "Bo");
    EXPECT_TRUE(notes->textView()->toPlainText().isEmpty());
    EXPECT_EQ(card->library(), library.get());
}

TEST_F(Card, AnEmptyPhoneEntryIsPruned)
{
    auto person = addedPerson();
    QKMultiValue phones;
    phones.addValue(QStringLiteral("555-1234"), QKLabelHome);
    person->setValue(QVariant::fromValue(phones), QKPhoneNumbersProperty);
    show(person);
    auto* phone = block<LWBlockContentViewPhone>(LWBlockLabels::PhoneBlock);
    // One row for the one stored number; no blank entry is added beside it.
    ASSERT_EQ(phone->numberOfRows(), 1);
    QTest::mouseClick(phone->addButton(), Qt::LeftButton);
    ASSERT_EQ(phone->numberOfRows(), 2);
    // The add button writes an empty entry to the person at once, before anything is typed. That
    // is why pruning is needed at all.
    EXPECT_EQ(person->valueForProperty(QKPhoneNumbersProperty).value<QKMultiValue>().count(), 2);
    controller->pruneUnusedMultiValuesFromEditingPerson();
    const QKMultiValue kept = person->valueForProperty(QKPhoneNumbersProperty).value<QKMultiValue>();
    ASSERT_EQ(kept.count(), 1);
    EXPECT_EQ(kept.valueAtIndex(0).toString(), "555-1234");
    // Pruning has to bring the rows down along with the record. If only the record shrank, row 1
    // would stand for an entry that no longer exists.
    EXPECT_EQ(phone->numberOfRows(), 1);
}

TEST_F(Card, ACollapsedCardHidesEmptyBlocksUnlessAlwaysShown)
{
    auto person = addedPerson();
    person->setValue(QStringLiteral("Ada"), QKFirstNameProperty);
    ASSERT_TRUE(library->save());
    controller->testSettings.blockDefaults = LWBlockHolderViewController::defaultBlockDefaults();
    show(person);
    controller->setupBlockViewsVisibilityHidingEmptyBlocks(true);
    // Uses isHidden and not isVisible, because the card itself is never shown here and isVisible
    // would be false for every block. value(0) yields null when no block has the ID, so ask only
    // about blocks that are set up.
    auto hidden = [this](int id) { return card->blockViewsWithBlockID(id).value(0)->isHidden(); };
    EXPECT_FALSE(hidden(LWBlockLabels::NameBlock));
    EXPECT_FALSE(hidden(LWBlockLabels::PhoneBlock)); // AlwaysShow by default
    EXPECT_TRUE(hidden(LWBlockLabels::URLBlock));
    EXPECT_TRUE(hidden(LWBlockLabels::NotesBlock));
    // The same call with false brings back the blocks hidden for being empty, so hiding does not
    // remove them from the card.
    controller->setupBlockViewsVisibilityHidingEmptyBlocks(false);
    EXPECT_FALSE(hidden(LWBlockLabels::URLBlock));

    person->setValue(QStringLiteral("Met at the conference"), QKNotesProperty);
    // The new note is loaded into the block first, then visibility is worked out again, so the
    // block counts as filled when the second pass looks at it.
    card->loadRecordIntoViews();
    controller->setupBlockViewsVisibilityHidingEmptyBlocks(true);
    EXPECT_FALSE(hidden(LWBlockLabels::NotesBlock));
}

TEST_F(Card, BlocksFollowTheirSettingsEntries)
{
    // Works on a copy of the defaults, which reaches the card through testSettings before show()
    // builds the blocks.
    QVariantList entries = LWBlockHolderViewController::defaultBlockDefaults();
    // Notes first, URLs off, Phone collapsed.
    QVariantMap notes;
    // Removing the notes entry moves the following ones down by one, so index steps back to avoid
    // skipping a neighbour. With notes at 5, takeAt(5) leaves index at 4, and the loop's increment
    // returns it to 5, where the old entry 6 now sits. The index type is signed, so notes at 0
    // would pass through -1 without harm. The other branches edit a copy of the map, hence the
    // assignment back into entries.
    for (qsizetype index = 0; index < entries.size(); ++index) {
        QVariantMap entry = entries[index].toMap();
        if (entry.value("ID").toInt() == LWBlockLabels::NotesBlock)
            notes = entries.takeAt(index--).toMap();
        else if (entry.value("ID").toInt() == LWBlockLabels::URLBlock)
            entry.insert("Active", false), entries[index] = entry;
        else if (entry.value("ID").toInt() == LWBlockLabels::PhoneBlock)
            entry.insert("Expanded", false), entries[index] = entry;
    }
    entries.prepend(notes);
    controller->testSettings.blockDefaults = entries;
    show(addedPerson());
    const QList<LWBlockView*>& views = card->blockViewArray();
    ASSERT_FALSE(views.isEmpty());
    // The order of the entries decides the order of the blocks.
    EXPECT_EQ(views.first()->blockID(), LWBlockLabels::NotesBlock);
    // An inactive entry produces no block, which differs from a block that exists but is hidden. A
    // collapsed one, as Phone below, is still made.
    EXPECT_TRUE(card->blockViewsWithBlockID(LWBlockLabels::URLBlock).isEmpty());
    EXPECT_FALSE(card->blockViewsWithBlockID(LWBlockLabels::PhoneBlock).first()->isExpanded());
    // The name block spans its row.
    EXPECT_EQ(card->blockViewsWithBlockID(LWBlockLabels::NameBlock).first()->columnsSpanned(), 10000);
}

TEST_F(Card, ColumnsStayBetweenTheMinimumAndMaximum)
{
    controller->testSettings.minColumns = 2;
    controller->testSettings.maxColumns = 3;
    show(addedPerson());
    card->resize(100, 400);
    // Asks for the layout directly, since Qt holds back the resize event of a widget that is not
    // shown. At 100 wide the minimum of 2 wins over what would fit; at 5000 the maximum of 3 does.
    controller->layoutBlockViews();
    EXPECT_EQ(controller->numberOfColumns(), 2);
    card->resize(5000, 400);
    controller->layoutBlockViews();
    EXPECT_EQ(controller->numberOfColumns(), 3);
    // The name block spans every column.
    LWBlockView* name = card->blockViewsWithBlockID(LWBlockLabels::NameBlock).first();
    EXPECT_EQ(name->x(), 0);
    EXPECT_GE(name->width(), card->width() - 1);
}

TEST_F(Card, OneAddressBlockPerAddressAndAtLeastOne)
{
    auto person = addedPerson();
    show(person);
    // With no address stored there is still one block, so there is somewhere to type the first
    // one.
    EXPECT_EQ(card->blockViewsWithBlockID(LWBlockLabels::AddressBlock).size(), 1);
    QKMultiValue addresses;
    addresses.addValue(QVariantMap { { QKAddressCityKey, "Springfield" } }, QKLabelWork);
    addresses.addValue(
        QVariantMap { { QKAddressCityKey, "Paris" }, { QKAddressCountryCodeKey, "fr" } }, QKLabelHome);
    person->setValue(QVariant::fromValue(addresses), QKAddressesProperty);
    // Reloading can change the number of blocks, not just their contents, so the list is fetched
    // again afterwards. Here it goes from one to two.
    card->loadRecordIntoViews();
    const QList<LWBlockView*> blocks = card->blockViewsWithBlockID(LWBlockLabels::AddressBlock);
    ASSERT_EQ(blocks.size(), 2);
    auto* second = qobject_cast<LWBlockContentViewAddressEntity*>(blocks[1]->contentViewController());
    EXPECT_EQ(second->fieldForKey(QKAddressCityKey)->text(), "Paris");
    // France puts the postal code before the city.
    EXPECT_LT(
        second->fieldOrder().indexOf(QKAddressPostalCodeKey), second->fieldOrder().indexOf(QKAddressCityKey));
    // The first address has no country code and keeps the city ahead of the postal code. Two
    // blocks on one card can thus have different layouts, each following its own address.
    auto* first = qobject_cast<LWBlockContentViewAddressEntity*>(blocks[0]->contentViewController());
    EXPECT_GT(
        first->fieldOrder().indexOf(QKAddressPostalCodeKey), first->fieldOrder().indexOf(QKAddressCityKey));
}

TEST_F(Card, PostalCodeFirstBySetting)
{
    // The address has no country code here, which would otherwise put the city first, so the order
    // checked comes from the setting.
    controller->testSettings.alwaysPlacePostalCodeFirst = true;
    show(addedPerson());
    auto* address = block<LWBlockContentViewAddressEntity>(LWBlockLabels::AddressBlock);
    EXPECT_LT(address->fieldOrder().indexOf(QKAddressPostalCodeKey),
        address->fieldOrder().indexOf(QKAddressCityKey));
}

TEST_F(Card, TypingAnAddressStoresItUnderTheBlocksLabelAndCountryMenuChangesTheLayout)
{
    auto person = addedPerson();
    show(person);
    auto* address = block<LWBlockContentViewAddressEntity>(LWBlockLabels::AddressBlock);
    // The person has no address yet, so committing the city has to create the entry as well as
    // fill it.
    typeInto(address->fieldForKey(QKAddressCityKey), QStringLiteral("Springfield"));
    QKMultiValue stored = person->valueForProperty(QKAddressesProperty).value<QKMultiValue>();
    ASSERT_EQ(stored.count(), 1);
    EXPECT_EQ(stored.labelAtIndex(0), QKLabelWork);
    EXPECT_EQ(stored.valueAtIndex(0).toMap().value(QKAddressCityKey).toString(), "Springfield");
    QAction* germany = nullptr;
    // Finds the item by the country code it carries as data, not by its title. The conditional
    // keeps an earlier match while later items are passed over.
    for (QAction* item : address->countryPopUp()->items())
        germany = item->data().toString() == "de" ? item : germany;
    ASSERT_TRUE(germany);
    address->countryPopUp()->performItem(germany);
    // Read again from the person, because the earlier value was taken before the country changed.
    // Entry 0 must be updated in place, keeping the city next to the new code.
    stored = person->valueForProperty(QKAddressesProperty).value<QKMultiValue>();
    EXPECT_EQ(stored.valueAtIndex(0).toMap().value(QKAddressCountryCodeKey).toString(), "de");
    // Changing the country rearranges the fields, and the text already typed has to survive that.
    EXPECT_EQ(address->fieldForKey(QKAddressCityKey)->text(), "Springfield");
    EXPECT_LT(address->fieldOrder().indexOf(QKAddressPostalCodeKey),
        address->fieldOrder().indexOf(QKAddressCityKey));
}

TEST_F(Card, EveryEditPostsTheRecordUpdateAndTheChangedProperty)
{
    auto person = addedPerson();
    show(person);
    int updates = 0;
    QStringList properties;
    // Only the address of this variable matters: it identifies the observer, so the single
    // removeObserver call below drops both registrations.
    int observer = 0;
    auto& center = platform::NotificationCenter::defaultCenter();
    // Registered after show(), so that whatever loading the record may post is not counted.
    // Passing the card limits the count to notifications about this card.
    center.addObserver(&observer, LWBlockViewRecordWasUpdatedNotification, card.get(),
        [&](const platform::Notification&) { ++updates; });
    center.addObserver(&observer, LWBlockViewSummaryPropertyNeedsUpdateNotification, card.get(),
        [&](const platform::Notification& n) { properties.append(n.userInfo.value("Property").toString()); });
    typeInto(block<LWBlockContentViewName>(0)->fieldForProperty(QKFirstNameProperty), QStringLiteral("Ada"));
    auto* notes = block<LWBlockContentViewNotes>(LWBlockLabels::NotesBlock);
    notes->textView()->setFocus();
    // Typed without leaving the text view, so the notes must be posted as they are typed. The name
    // field posts once for its whole edit, although it takes five key presses: Backspace, three
    // letters and Return. One post from each gives the 2 updates expected.
    QTest::keyClicks(notes->textView(), QStringLiteral("x"));
    // The callbacks hold references to local variables, so they must be gone before the test
    // returns.
    center.removeObserver(&observer);
    EXPECT_EQ(updates, 2);
    EXPECT_EQ(properties, QStringList({ QKFirstNameProperty, QKNotesProperty }));
    EXPECT_EQ(person->valueForProperty(QKNotesProperty).toString(), "x");
}

TEST_F(Card, ANotEditableCardChangesNothing)
{
    auto person = addedPerson();
    person->setValue(QStringLiteral("Ada"), QKFirstNameProperty);
    // Set before show(), so the blocks are built for a card that cannot be edited.
    card->setEditable(false);
    show(person);
    card->setEnabled(false);
    auto* name = block<LWBlockContentViewName>(0);
    // Disabling a widget does not make a line edit read-only, so this result comes from
    // setEditable, not from setEnabled.
    EXPECT_TRUE(name->fieldForProperty(QKFirstNameProperty)->isReadOnly());
    EXPECT_FALSE(name->organizationCheckbox()->isEnabled());
    auto* phone = block<LWBlockContentViewPhone>(LWBlockLabels::PhoneBlock);
    EXPECT_EQ(phone->numberOfRows(), 0); // no template entries on a card that cannot take them
    EXPECT_FALSE(phone->addButton()->isEnabled());
    // Calls the method behind the disabled button directly: the block itself has to refuse. The
    // property must stay unset, which is stricter than holding an empty list.
    phone->addRow();
    EXPECT_FALSE(person->valueForProperty(QKPhoneNumbersProperty).isValid());
}

TEST_F(Card, LabelsOfferedStoredAndUnknown)
{
    auto person = addedPerson();
    QKMultiValue phones;
    phones.addValue(QStringLiteral("1"), QKLabelMobile);
    phones.addValue(QStringLiteral("2"), QStringLiteral("boat"));
    person->setValue(QVariant::fromValue(phones), QKPhoneNumbersProperty);
    show(person);
    auto* phone = block<LWBlockContentViewPhone>(LWBlockLabels::PhoneBlock);
    EXPECT_EQ(phone->labelPopUpAtRow(0)->titleOfSelectedItem(), "mobile");
    // A label the block does not offer reads as stored.
    EXPECT_EQ(phone->labelPopUpAtRow(1)->titleOfSelectedItem(), "boat");
    QAction* pager = nullptr;
    // Item data holds the label as stored, while the title is what the user reads, so the search
    // compares data.
    for (QAction* item : phone->labelPopUpAtRow(0)->items())
        pager = item->data().toString() == QKLabelPager ? item : pager;
    ASSERT_TRUE(pager);
    phone->labelPopUpAtRow(0)->performItem(pager);
    EXPECT_EQ(
        person->valueForProperty(QKPhoneNumbersProperty).value<QKMultiValue>().labelAtIndex(0), QKLabelPager);
    // The custom item asks for a label instead of storing one.
    int asked = -1;
    QObject::connect(
        phone, &LWBlockContentViewMultiValue::customLabelRequested, [&](int row) { asked = row; });
    // Starting from -1 tells "no signal" apart from a request for row 0. The row in the signal
    // lets the receiver answer through setLabelAtRow, as the next step does.
    phone->labelPopUpAtRow(1)->performItem(phone->labelPopUpAtRow(1)->itemWithTag(1));
    EXPECT_EQ(asked, 1);
    phone->setLabelAtRow(1, QStringLiteral("yacht"));
    EXPECT_EQ(
        person->valueForProperty(QKPhoneNumbersProperty).value<QKMultiValue>().labelAtIndex(1), "yacht");
}

TEST_F(Card, PrimaryEntryAndRemoval)
{
    auto person = addedPerson();
    QKMultiValue mails;
    mails.addValue(QStringLiteral("a@example.com"), QKLabelWork);
    mails.addValue(QStringLiteral("b@example.com"), QKLabelHome);
    person->setValue(QVariant::fromValue(mails), QKEmailAddressesProperty);
    show(person);
    auto* email = block<LWBlockContentViewMultiValue>(LWBlockLabels::EmailBlock);
    QTest::mouseClick(email->primaryButtonAtRow(1), Qt::LeftButton);
    QKMultiValue stored = person->valueForProperty(QKEmailAddressesProperty).value<QKMultiValue>();
    EXPECT_EQ(stored.valueForPrimaryIdentifier().toString(), "b@example.com");
    QTest::mouseClick(email->removeButtonAtRow(0), Qt::LeftButton);
    // Read again after the click, because the value fetched above still describes the list before
    // the removal.
    stored = person->valueForProperty(QKEmailAddressesProperty).value<QKMultiValue>();
    ASSERT_EQ(stored.count(), 1);
    EXPECT_EQ(stored.valueAtIndex(0).toString(), "b@example.com");
}

TEST_F(Card, ChatEntriesCarryTheirService)
{
    auto person = addedPerson();
    // The defaults are copied in explicitly so that the loop has a chat entry to change.
    controller->testSettings.blockDefaults = LWBlockHolderViewController::defaultBlockDefaults();
    for (QVariant& element : controller->testSettings.blockDefaults) {
        QVariantMap entry = element.toMap();
        if (entry.value("ID").toInt() == LWBlockLabels::ChatBlock)
            entry.insert(
                "LabelTemplate", QVariantList { QVariantMap { { "label", QKLabelHome }, { "service", 2 } } });
        // entry is a copy of the map, so it is written back through the reference; without this
        // the template would be lost.
        element = entry;
    }
    show(person);
    auto* chat = block<LWBlockContentViewChat>(LWBlockLabels::ChatBlock);
    // The template lists one entry, so a person without chat addresses gets one blank row, already
    // set to service 2.
    ASSERT_EQ(chat->numberOfRows(), 1);
    EXPECT_EQ(chat->serviceAtRow(0), 2);
    typeInto(chat->valueFieldAtRow(0), QStringLiteral("ada@jabber.example"));
    EXPECT_EQ(person->valueForProperty(QKIMJabberProperty).value<QKMultiValue>().valueAtIndex(0).toString(),
        "ada@jabber.example");
    // The service decides which property holds the address. Going from 2 to 4 must move it from
    // the Jabber property to the Yahoo one, leaving no copy behind.
    chat->setServiceAtRow(0, 4);
    EXPECT_TRUE(person->valueForProperty(QKIMJabberProperty).value<QKMultiValue>().isEmpty());
    EXPECT_EQ(person->valueForProperty(QKIMYahooProperty).value<QKMultiValue>().valueAtIndex(0).toString(),
        "ada@jabber.example");
}

TEST_F(Card, BadDatesKeepTheStoredValue)
{
    auto person = addedPerson();
    show(person);
    auto* dates = block<LWBlockContentViewDates>(LWBlockLabels::DatesBlock);
    ASSERT_EQ(dates->numberOfRows(), 1);
    // The first row is the birth date, and what is typed there is read back through birthday().
    EXPECT_EQ(dates->labelAtRow(0), QKLabelBirthdate);
    typeInto(dates->valueFieldAtRow(0), QStringLiteral("1815-12-10"));
    EXPECT_EQ(person->birthday().date(), QDate(1815, 12, 10));
    // Text that is not a date leaves the stored date alone and gives the field a tool tip, so the
    // user can see it was not taken.
    typeInto(dates->valueFieldAtRow(0), QStringLiteral("not a date"));
    EXPECT_EQ(person->birthday().date(), QDate(1815, 12, 10));
    EXPECT_FALSE(dates->valueFieldAtRow(0)->toolTip().isEmpty());
}

TEST_F(Card, KeyLoopWalksTheVisibleFields)
{
    show(addedPerson());
    QWidget* first = controller->initialKeyView();
    ASSERT_TRUE(first);
    // The two directions must agree: one step forward from the first field and one step back has
    // to end where it began. A loop that stayed on one field would pass that check, so the fields
    // are first compared.
    QWidget* second = controller->nextKeyView(first);
    EXPECT_NE(first, second);
    EXPECT_EQ(controller->previousKeyView(second), first);
}

TEST_F(Card, ZoomScalesFontsPicturesAndLayout)
{
    auto person = addedPerson();
    person->setValue(QStringLiteral("Ada"), QKFirstNameProperty);
    show(person);
    auto* name = block<LWBlockContentViewName>(LWBlockLabels::NameBlock);
    QLineEdit* first = name->fieldForProperty(QKFirstNameProperty);
    // Size and height are taken at a zoom of 1 as the base for the comparisons below.
    const double size = first->font().pointSizeF();
    const int height = card->minimumHeight();
    card->setZoomFactor(2.0);
    EXPECT_DOUBLE_EQ(first->font().pointSizeF(), size * 2);
    EXPECT_EQ(name->imageView()->width(), 128);
    // No layout is requested here, so setZoomFactor has to lay the card out itself.
    EXPECT_GT(card->minimumHeight(), height);
    card->setZoomFactor(0.55);
    EXPECT_EQ(name->imageView()->width(), 35); // floor(0.55 x 64)
    card->setZoomFactor(1.0);
    // Coming back to 1.0 by way of 2.0 and 0.55 must restore the exact size. Sizes therefore have
    // to be worked out from the unzoomed font; scaling the current one each time would let errors
    // build up.
    EXPECT_DOUBLE_EQ(first->font().pointSizeF(), size);
}

TEST_F(Card, BlockTitlesZoomWithTheirRows)
{
    show(addedPerson());
    LWBlockView* block = card->blockViewsWithBlockID(LWBlockLabels::PhoneBlock).first();
    auto* title = block->findChild<QLabel*>(QStringLiteral("blockTitle"));
    ASSERT_TRUE(title);
    const double size = title->font().pointSizeF();
    // Qt reports -1 as the point size of a font set in pixels, and doubling that would make the
    // comparison below meaningless.
    ASSERT_GT(size, 0);
    EXPECT_TRUE(title->font().bold()) << "the theme's title font";
    card->setZoomFactor(2.0);
    EXPECT_DOUBLE_EQ(title->font().pointSizeF(), size * 2);
    EXPECT_TRUE(title->font().bold());
    // Blocks made while the card is zoomed start zoomed.
    controller->setupBlockViews();
    // Setting up the blocks again replaces the views, so neither the old block nor its title label
    // may be used past this point.
    block = card->blockViewsWithBlockID(LWBlockLabels::PhoneBlock).first();
    EXPECT_DOUBLE_EQ(block->findChild<QLabel*>(QStringLiteral("blockTitle"))->font().pointSizeF(), size * 2);
    card->setZoomFactor(1.0);
    // A block made at zoom 2 must still know its unzoomed size, or it would come back to 1.0 at
    // the wrong one.
    EXPECT_DOUBLE_EQ(block->findChild<QLabel*>(QStringLiteral("blockTitle"))->font().pointSizeF(), size);
}

TEST_F(Card, TheOrganizationBoxReadsAsAControlNotDimmed)
{
    show(addedPerson());
    auto* name = block<LWBlockContentViewName>(LWBlockLabels::NameBlock);
    QCheckBox* box = name->organizationCheckbox();
    ASSERT_TRUE(box->isEnabled());
    QLineEdit* first = name->fieldForProperty(QKFirstNameProperty);
    const QColor text = first->palette().color(QPalette::Active, QPalette::Text);
    EXPECT_EQ(box->palette().color(QPalette::Active, QPalette::WindowText), text)
        << "its text in the colour of the fields' text";
    // Guards the check above: if a theme used one colour for both states, matching the fields'
    // text would not show that the box looks enabled.
    EXPECT_NE(box->palette().color(QPalette::Active, QPalette::WindowText),
        box->palette().color(QPalette::Disabled, QPalette::WindowText));
}

TEST_F(Card, TheFiveNameFieldsWrapRatherThanHideANameOnANarrowCard)
{
    // The same template number is passed to namePropertiesForTemplate below, so the fields checked
    // are the ones the card shows.
    controller->testSettings.defaultContactTemplateForNameBlock = 1;
    auto person = addedPerson();
    person->setValue(QStringLiteral("Greta"), QKFirstNameProperty);
    person->setValue(QStringLiteral("Lindqvist"), QKLastNameProperty);
    show(person);
    // The card has to be shown here, because the test asks isVisible of each field and measures
    // frames after real layout events.
    card->show();
    const QStringList properties = LWBlockContentViewName::namePropertiesForTemplate(1);
    auto* name = block<LWBlockContentViewName>(LWBlockLabels::NameBlock);
    LWBlockView* nameBlock = card->blockViewsWithBlockID(LWBlockLabels::NameBlock).first();
    for (const int width : { 300, 420, 1000 }) {
        card->resize(width, 600);
        controller->layoutBlockViews();
        // A layout pass can post further layout events, so the loop runs more than once to let the
        // frames settle.
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::processEvents();
        QList<QRect> frames;
        for (const QString& property : properties) {
            QLineEdit* field = name->fieldForProperty(property);
            ASSERT_TRUE(field && field->isVisible()) << property.toStdString();
            // The width the frame and margins leave for text.
            const int room
                = field->width() - (field->minimumSizeHint().width() - field->fontMetrics().maxWidth());
            // QLineEdit's minimum hint is the widest character plus its frame and margins, so
            // taking maxWidth off leaves just the padding. A field 120 wide with a hint of 40 and
            // a maxWidth of 28 has 12 of padding and 108 of room. Every field is held to the
            // longer name, even those that are empty.
            EXPECT_GE(room, field->fontMetrics().horizontalAdvance(QStringLiteral("Lindqvist")))
                << property.toStdString() << " at a card " << width << " wide";
            // Mapped into the name block, so that frames of fields with different parents can be
            // compared.
            const QRect frame(field->mapTo(nameBlock, QPoint(0, 0)), field->size());
            EXPECT_TRUE(nameBlock->rect().contains(frame)) << property.toStdString() << " lies in its block";
            // Each frame is compared with those before it and added afterwards, which covers every
            // pair once and never a field with itself.
            for (const QRect& other : std::as_const(frames))
                EXPECT_FALSE(other.intersects(frame)) << property.toStdString() << " overlaps a field";
            frames.append(frame);
        }
        // One row means equal tops; widths and order do not matter.
        const auto onOneRow = std::all_of(
            frames.begin(), frames.end(), [&](const QRect& r) { return r.y() == frames[0].y(); });
        if (width == 1000)
            EXPECT_TRUE(onOneRow) << "a wide card keeps the names on one row";
        else
            EXPECT_FALSE(onOneRow) << "at " << width;
        // What follows the names comes below them.
        const QRect job(
            name->fieldForProperty(QKJobTitleProperty)->mapTo(nameBlock, QPoint(0, 0)), QSize(1, 1));
        // Compared with every name field and not just the last, since wrapping puts them on
        // several rows.
        for (const QRect& frame : std::as_const(frames))
            EXPECT_GT(job.y(), frame.bottom());
    }
}

TEST_F(Card, TheBannerIsDrawnInItsColour)
{
    show(addedPerson());
    card->setUsesBanner(true);
    card->setBannerColor(platform::Color::colorWithDeviceRed(0, 0.5, 0, 1));
    card->setBannerString(QStringLiteral("Added"));
    // grab() renders the card without its being on screen. The pixel at (2, 2) lies in the banner
    // along the top edge.
    const QImage image = card->grab().toImage();
    // A green of 0.5 comes to 127.5 of 255, which rounds to 128.
    EXPECT_EQ(image.pixelColor(2, 2), QColor(0, 128, 0));
    EXPECT_EQ(card->blockViewArray().first()->y() >= card->bannerHeight(), true);
    card->setUsesBanner(false);
    // Guards the first check: the card's own background must not happen to be the banner's colour.
    EXPECT_NE(card->grab().toImage().pixelColor(2, 2), QColor(0, 128, 0));
}

TEST_F(Card, MergeMarksAndPictures)
{
    auto person = addedPerson();
    show(person);
    // The first list holds the added properties, the second the overwritten ones. A block takes
    // its mark from the properties it shows, so the last name marks the whole name block, and
    // notes, in neither list, stays unmarked.
    card->setPersonAddedProperties({ QKPhoneNumbersProperty }, { QKLastNameProperty });
    EXPECT_TRUE(card->isAddedProperty(QKPhoneNumbersProperty));
    EXPECT_TRUE(card->isOverwrittenProperty(QKLastNameProperty));
    EXPECT_FALSE(card->isAddedProperty(QKLastNameProperty));
    EXPECT_EQ(
        card->blockViewsWithBlockID(LWBlockLabels::PhoneBlock).first()->mark(), LWBlockView::Mark::Added);
    EXPECT_EQ(card->blockViewsWithBlockID(LWBlockLabels::NameBlock).first()->mark(),
        LWBlockView::Mark::Overwritten);
    EXPECT_EQ(
        card->blockViewsWithBlockID(LWBlockLabels::NotesBlock).first()->mark(), LWBlockView::Mark::None);
    auto* name = block<LWBlockContentViewName>(LWBlockLabels::NameBlock);
    // Taken while the person has no picture, as the image to compare with. QImage compares
    // contents, so equality below means the same picture and not the same object.
    const QImage placeholder = name->shownImage();
    EXPECT_FALSE(placeholder.isNull());
    person->setImageData(QByteArray("not a picture"));
    card->loadRecordIntoViews();
    EXPECT_EQ(name->shownImage(), placeholder); // an unreadable picture shows the placeholder
}

TEST(ExpandingTableView, GrowsWithItsRows)
{
    LWExpandingTableView table;
    table.setColumnCount(1);
    table.setRowCount(1);
    const int one = table.height();
    table.setRowCount(4);
    // Going from 1 to 4 rows adds three row heights. Taking the difference cancels anything that
    // does not depend on the rows, such as the frame. The height must follow setRowCount at once,
    // as no event loop runs here.
    EXPECT_EQ(table.height() - one, 3 * table.rowHeight(0));
}

TEST_F(Card, AnOrganizationsCardShowsItsContactNameByTheOrganizationTemplate)
{
    auto acme = addedPerson();
    acme->setValue(QStringLiteral("Acme"), QKOrganizationProperty);
    acme->setValue(true, QKIsCompanyProperty);
    show(acme);
    auto* name = block<LWBlockContentViewName>(LWBlockLabels::NameBlock);
    // With the organization template at its default, a company's card leaves the contact's name
    // fields out.
    EXPECT_TRUE(name->fieldForProperty(QKFirstNameProperty)->isHidden());
    EXPECT_TRUE(name->organizationCheckbox()->isChecked());
    controller->testSettings.defaultOrganizationTemplateForNameBlock = 1;
    show(acme);
    // show() sets the blocks up again, so the earlier name pointer must not be used any more.
    name = block<LWBlockContentViewName>(LWBlockLabels::NameBlock);
    EXPECT_FALSE(name->fieldForProperty(QKFirstNameProperty)->isHidden());
    // Unticking the box makes it a person's card.
    controller->testSettings.defaultOrganizationTemplateForNameBlock = 0;
    show(acme);
    name = block<LWBlockContentViewName>(LWBlockLabels::NameBlock);
    // click() acts as the user would, toggling the box and sending its signals. The organization
    // template is 0 again, which hid these fields above, so they can reappear only because the
    // record is no longer a company.
    name->organizationCheckbox()->click();
    EXPECT_FALSE(acme->isCompany());
    EXPECT_FALSE(name->fieldForProperty(QKFirstNameProperty)->isHidden());
}

TEST_F(Card, ABlockGrowsWithTheRowsOfAPersonShownOnAVisibleCard)
{
    show(addedPerson());
    // The card is on screen before the longer record arrives, so the block has to grow in a layout
    // that has already settled.
    card->show();
    QCoreApplication::processEvents();
    auto person = addedPerson();
    QKMultiValue phones;
    for (const char* number : { "2175550100", "2175550101", "2175550102", "2175550103" })
        phones.addValue(QString::fromLatin1(number), QKLabelWork);
    person->setValue(QVariant::fromValue(phones), QKPhoneNumbersProperty);
    // Uses setRecord and not show(), which would build new blocks and never test the growth of an
    // existing one.
    card->setRecord(person);
    // The new rows show on the next pass of the event loop.
    for (int pass = 0; pass < 3; ++pass)
        QCoreApplication::processEvents();
    LWBlockView* block = card->blockViewsWithBlockID(LWBlockLabels::PhoneBlock).first();
    // A block shorter than its hint would squeeze its rows; the loop below checks that for each of
    // the four fields.
    EXPECT_GE(block->height(), block->sizeHint().height());
    auto* content = qobject_cast<LWBlockContentViewPhone*>(block->contentViewController());
    ASSERT_EQ(content->numberOfRows(), 4);
    for (int row = 0; row < 4; ++row) {
        QLineEdit* field = content->valueFieldAtRow(row);
        EXPECT_GE(field->height(), field->minimumSizeHint().height()) << "row " << row;
    }
}

TEST_F(Card, ANameTooLongForItsFieldShowsItsBeginning)
{
    auto person = addedPerson();
    person->setValue(QStringLiteral("Aaberg-Lindqvist"), QKLastNameProperty);
    show(person);
    QLineEdit* last
        = block<LWBlockContentViewName>(LWBlockLabels::NameBlock)->fieldForProperty(QKLastNameProperty);
    // QLineEdit leaves the cursor at the end after setText and scrolls to it, so a long name would
    // show its tail unless the block moves the cursor back.
    EXPECT_EQ(last->cursorPosition(), 0) << "a field shown with a record's text starts at its beginning";
    // Typed into and left, it shows its beginning again.
    last->setFocus();
    // Moves the cursor to the end without selecting, so a position of 0 afterwards has to come
    // from leaving the field.
    last->end(false);
    last->clearFocus();
    EXPECT_EQ(last->cursorPosition(), 0);
}
