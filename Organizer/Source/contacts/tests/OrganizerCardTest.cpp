/*
 * Checks the contact card as the organizer sets it up: which controllers fill its blocks, when a
 * block hides, and which cards its organization and related-name buttons open. The fixture builds
 * a temporary library, a card and its controller for each test; a test adds people, shows one,
 * drives a block, then reads the list that a recording navigation fills. The navigation, the alert
 * responder and the ask-first preference are shared by the whole process, so the fixture sets or
 * clears them around each test. The last test needs none of this and checks a read-only window
 * that puts two to four cards side by side.
 */
#include "Organizer/Source/contacts/LWBlockContentViewHistory.h"
#include "Organizer/Source/contacts/LWBlockContentViewNameOrganizer.h"
#include "Organizer/Source/contacts/LWBlockContentViewRelatedNamesOrganizer.h"
#include "Organizer/Source/contacts/LWCardNavigation.h"
#include "Organizer/Source/contacts/LWMiniImmutableContactWinController.h"
#include "Organizer/Source/contacts/LWMultipleResultsChooserWindowController.h"
#include "Organizer/Source/contacts/LWOrganizerBlockHolderViewController.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewPhone.h"

#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/LWBlockHolderView.h"
#include "frameworks/QKDataModelGUI/LWBlockLabels.h"
#include "frameworks/QKDataModelGUI/LWBlockView.h"

#include "platform/appkit/Alert.h"
#include "platform/appkit/Sheet.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolButton>

#include <stdexcept>

#include <gtest/gtest.h>

namespace {

// Takes the place of the shared navigation, so a click that would open a window only adds the
// person to a list. The list belongs to the caller and must outlive this object; the library
// argument is ignored.
class RecordingNavigation : public LWCardNavigation {
public:
    explicit RecordingNavigation(QList<std::shared_ptr<QKPerson>>* opened)
        : _opened(opened)
    {
    }
    void openPersonInNewWindowOrTab(const std::shared_ptr<QKPerson>& person, QKLibrary*) override
    {
        _opened->append(person);
    }

private:
    QList<std::shared_ptr<QKPerson>>* _opened;
};

class OrganizerCard : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion here makes the test framework skip the test body, so no test runs on a
        // library that did not connect.
        ASSERT_TRUE(folder.isValid());
        library = std::make_unique<QKLibrary>(folder.filePath("Library.qkdb"), QStringLiteral("Test"), 7);
        ASSERT_TRUE(library->connectWithError(nullptr));
        LWCardNavigation::setSharedNavigation(std::make_unique<RecordingNavigation>(&opened));
        // One test switches this shared preference off through the chooser's checkbox, so it is
        // switched on again before each test; otherwise the outcome would depend on the order of
        // the tests.
        LWPreferences::sharedPreferences().setAskBeforePresentingMultipleResultsWindow(true);
        window.resize(900, 700);
        card = new LWBlockHolderView(&window, true);
        card->resize(900, 700);
        controller = new LWOrganizerBlockHolderViewController(card);
    }
    void TearDown() override
    {
        // The recording navigation holds a pointer to the opened list, so it is taken out while
        // the fixture's members are still alive.
        LWCardNavigation::setSharedNavigation(nullptr);
        platform::Alert::setResponderForTesting({});
    }

    // Sets only the values that are not empty, so an omitted name is a missing property and not an
    // empty string: person("", "", "Acme Widgets", true) makes an organization card with no
    // personal name. The record joins the library at once, so the order of calls is the library
    // order that some tests depend on.
    std::shared_ptr<QKPerson> person(
        const QString& first, const QString& last, const QString& organization = {}, bool company = false)
    {
        auto p = std::make_shared<QKPerson>();
        if (!first.isEmpty())
            p->setValue(first, QKFirstNameProperty);
        if (!last.isEmpty())
            p->setValue(last, QKLastNameProperty);
        if (!organization.isEmpty())
            p->setValue(organization, QKOrganizationProperty);
        if (company)
            p->setValue(true, QKIsCompanyProperty);
        EXPECT_TRUE(library->addRecord(p));
        return p;
    }

    // Builds the blocks first, then hands over the library and the record, and loads the values
    // last. Tests fetch their block controllers after this call.
    void show(const std::shared_ptr<QKPerson>& p)
    {
        controller->setupBlockViews();
        card->setLibrary(library.get());
        card->setRecord(p);
        card->loadRecordIntoViews();
    }

    // Looks only at the first block with this ID. The result is null both when there is no such
    // block and when its controller is of another class, so a check for non-null proves presence
    // and type together.
    template <typename T> T* block(int id) const
    {
        const QList<LWBlockView*> views = card->blockViewsWithBlockID(id);
        return views.isEmpty() ? nullptr : qobject_cast<T*>(views.first()->contentViewController());
    }

    // Members are destroyed in reverse order of declaration: the window goes before the library
    // that the card was given, and the library before the folder that holds its file. Keep this
    // order when adding members.
    QTemporaryDir folder;
    std::unique_ptr<QKLibrary> library;
    QList<std::shared_ptr<QKPerson>> opened;
    QWidget window;
    LWBlockHolderView* card = nullptr;
    LWOrganizerBlockHolderViewController* controller = nullptr;
};

} // namespace

TEST_F(OrganizerCard, TheOrganizersBlocksReplaceTheFrameworks)
{
    show(person("Ada", "Lovelace"));
    EXPECT_TRUE(block<LWBlockContentViewNameOrganizer>(LWBlockLabels::NameBlock));
    EXPECT_EQ(card->blockViewsWithBlockID(LWBlockLabels::NameBlock).first()->columnsSpanned(), 10000);
    EXPECT_TRUE(block<LWBlockContentViewPhone>(LWBlockLabels::PhoneBlock));
    EXPECT_TRUE(block<LWBlockContentViewRelatedNamesOrganizer>(LWBlockLabels::RelationshipsBlock));
    auto* history = block<LWBlockContentViewHistory>(LWBlockLabels::AttachmentsBlock);
    ASSERT_TRUE(history);
    EXPECT_EQ(card->blockViewsWithBlockID(LWBlockLabels::AttachmentsBlock).first()->columnsSpanned(), 2);
    EXPECT_EQ(card->blockViewsWithBlockID(LWBlockLabels::AttachmentsBlock).first()->title(), "Attachments");
}

TEST_F(OrganizerCard, NameAndAttachmentsAlwaysShowPhonesAndRelationsByTheirValues)
{
    auto p = person("Ada", "Lovelace");
    show(p);
    controller->setupBlockViewsVisibilityHidingEmptyBlocks(true);
    // The window is not shown in this test, so isVisible would be false for every block. isHidden
    // still tells whether a block itself was hidden.
    EXPECT_FALSE(card->blockViewsWithBlockID(LWBlockLabels::AttachmentsBlock).first()->isHidden());
    EXPECT_TRUE(card->blockViewsWithBlockID(LWBlockLabels::RelationshipsBlock).first()->isHidden());
    QKMultiValue names;
    names.addValue(QStringLiteral("Byron"), QKLabelFather);
    p->setValue(QVariant::fromValue(names), QKRelatedNamesProperty);
    // The visibility is worked out again after the record changed: with no related names the block
    // was hidden, and with the one name Byron it comes back.
    controller->setupBlockViewsVisibilityHidingEmptyBlocks(true);
    EXPECT_FALSE(card->blockViewsWithBlockID(LWBlockLabels::RelationshipsBlock).first()->isHidden());
}

TEST_F(OrganizerCard, TheOrganizationButtonOpensTheFirstOrganizationCard)
{
    person("Acme", "", "Acme Widgets"); // a person, not an organization card
    auto acme = person("", "", "Acme Widgets", true);
    // Bob's organization is "Acme" while the card says "Acme Widgets", so the search does not ask
    // for the full name. The person added first also fits that text and comes earlier in the
    // library, but lacks the company flag and must be passed over.
    auto p = person("Bob", "Smith", "Acme");
    show(p);
    auto* name = block<LWBlockContentViewNameOrganizer>(LWBlockLabels::NameBlock);
    EXPECT_FALSE(name->organizationButton()->isHidden());
    name->organizationButtonClicked();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), acme);
    // Without an organization nothing opens.
    p->setValue(QVariant(), QKOrganizationProperty);
    // The card is not loaded again after the value is cleared, so the click has to go by the
    // record's present value and not by what was shown.
    name->organizationButtonClicked();
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(OrganizerCard, ARelatedNameOpensItsOnlyMatchOrSaysThereIsNone)
{
    auto father = person("Lord", "Byron");
    auto p = person("Ada", "Lovelace");
    QKMultiValue names;
    // "Lord" is only the first name of Lord Byron, which is enough for a match. The rows follow
    // the order in which the names are added: row 0 has one match, row 1 has none.
    names.addValue(QStringLiteral("Lord"), QKLabelFather);
    names.addValue(QStringLiteral("Nobody Here"), QKLabelFriend);
    p->setValue(QVariant::fromValue(names), QKRelatedNamesProperty);
    show(p);
    auto* related = block<LWBlockContentViewRelatedNamesOrganizer>(LWBlockLabels::RelationshipsBlock);
    ASSERT_EQ(related->numberOfRows(), 2);
    related->actionButtonAtRow(0)->click();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), father);

    QString alerted;
    // Answers the alert in place of a user and keeps its text. The lambda refers to a local
    // variable, so it must not run after this test; TearDown removes it.
    platform::Alert::setResponderForTesting([&](platform::Alert& alert) {
        alerted = alert.messageText();
        return qint64(1);
    });
    related->actionButtonAtRow(1)->click();
    EXPECT_EQ(alerted, "There are no contacts in the database that match that name.");
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(OrganizerCard, SeveralMatchesAskWithTheChooserUntilToldNotTo)
{
    // Zed is added before Abel on purpose: library order and name order then differ, and the
    // checks below can tell which of the two was used.
    auto zed = person("Sam", "Zed");
    auto abel = person("Sam", "Abel");
    auto p = person("Ada", "Lovelace");
    QKMultiValue names;
    names.addValue(QStringLiteral("Sam"), QKLabelFriend);
    p->setValue(QVariant::fromValue(names), QKRelatedNamesProperty);
    show(p);
    window.show();
    auto* related = block<LWBlockContentViewRelatedNamesOrganizer>(LWBlockLabels::RelationshipsBlock);
    related->actionButtonAtRow(0)->click();
    LWMultipleResultsChooserWindowController* chooser = related->chooser();
    ASSERT_TRUE(chooser);
    ASSERT_EQ(chooser->people().size(), 2);
    EXPECT_EQ(chooser->people().first(), abel); // sorted by name
    EXPECT_EQ(chooser->selectedPerson(), abel);
    EXPECT_EQ(chooser->blockHolderView()->record(), abel);
    // The sorted list is Abel, Zed, so row 1 moves the choice away from the preselected Abel.
    chooser->table()->setCurrentRow(1);
    chooser->dontAskAgainCheckbox()->setChecked(true);
    // Ends the sheet by calling its handler directly. The handler takes both the selected person
    // and the checkbox from the chooser, so they have to be set before this call.
    related->multipleResultsSheetDidEnd(chooser, LWMultipleResultsChooserWindowController::ChooseReturnCode);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), zed);
    EXPECT_FALSE(LWPreferences::sharedPreferences().askBeforePresentingMultipleResultsWindow());
    // Asking is off: the first in library order opens at once.
    related->actionButtonAtRow(0)->click();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.last(), zed);
}

TEST_F(OrganizerCard, ACancelledChooserOpensNothing)
{
    person("Sam", "Zed");
    person("Sam", "Abel");
    auto p = person("Ada", "Lovelace");
    QKMultiValue names;
    names.addValue(QStringLiteral("Sam"), QKLabelFriend);
    p->setValue(QVariant::fromValue(names), QKRelatedNamesProperty);
    show(p);
    auto* related = block<LWBlockContentViewRelatedNamesOrganizer>(LWBlockLabels::RelationshipsBlock);
    // Selecting a row and performing the action is a second way to the same chooser, besides the
    // button in the row.
    related->selectRow(0);
    related->performAction();
    ASSERT_TRUE(related->chooser());
    related->multipleResultsSheetDidEnd(
        related->chooser(), LWMultipleResultsChooserWindowController::CancelReturnCode);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(LWPreferences::sharedPreferences().askBeforePresentingMultipleResultsWindow());
}

TEST(ReadOnlyCards, TwoToFourCardsSideBySideNoneEditable)
{
    LWMiniImmutableContactWinController window;
    ASSERT_TRUE(window.blockHolderView());
    EXPECT_EQ(window.scroller()->widget(), window.blockHolderView());
    // The number includes the window's own card, so 3 leaves two additional cards.
    window.setupSplitViewWithNumberOfBlockHolderViews(3);
    ASSERT_EQ(window.additionalBlockHolderViews().size(), 2);
    LWBlockHolderView* second = window.additionalBlockHolderViews().first();
    // Going from 3 to 2 drops the last additional card and keeps the first one as the same object,
    // which the pointer taken above proves.
    window.setupSplitViewWithNumberOfBlockHolderViews(2);
    ASSERT_EQ(window.additionalBlockHolderViews().size(), 1);
    EXPECT_EQ(window.additionalBlockHolderViews().first(), second);
    EXPECT_EQ(window.splitView()->count(), 2);
    // 1 and 5 lie just outside the accepted range of 2 to 4. The failure line is reached only if
    // no exception is thrown.
    for (int bad : { 1, 5 }) {
        try {
            window.setupSplitViewWithNumberOfBlockHolderViews(bad);
            ADD_FAILURE() << bad;
        } catch (const std::invalid_argument& error) {
            EXPECT_STREQ(error.what(), "numberOfBHVs must be between 2 and 4");
        }
    }
    // Every control of every card is disabled and not editable.
    for (LWBlockHolderView* card : { window.blockHolderView(), second }) {
        EXPECT_FALSE(card->isEditable());
        for (QWidget* child : card->findChildren<QWidget*>())
            EXPECT_FALSE(child->isEnabled());
        for (QLineEdit* field : card->findChildren<QLineEdit*>())
            EXPECT_TRUE(field->isReadOnly());
    }
    // Undoing the split puts the scroll area, with the main card in it, directly under the window
    // again.
    window.removeSplitView();
    EXPECT_FALSE(window.splitView());
    EXPECT_TRUE(window.additionalBlockHolderViews().isEmpty());
    EXPECT_EQ(window.scroller()->parentWidget(), &window);
    window.removeSplitView(); // nothing to remove
}
