/*
 * Exercises the card block for a person's tags, from typed text through the person to the
 * library's keywords and the saved database. The fixture works the block's own field with key
 * events, and the tests compare the rows shown, the tags of the person and the keywords the
 * library knows. Tags are kept among the person's custom fields under the keyword label, so
 * removal and pruning are checked against that property too. The person has to be put on the card
 * with show before the block is used.
 */
#include "CardFixture.h"

#include "frameworks/QKDataModelGUI/LWAutocompleteTextField.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewCustom.h"
#include "frameworks/QKDataModelGUI/LWBlockContentViewTags.h"
#include "frameworks/QKDataModelGUI/LWBlockLabels.h"
#include "frameworks/QKDataModelGUI/LWTheme.h"

#include "platform/foundation/NotificationCenter.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {

class TagsBlock : public CardFixture {
protected:
    // Looks the block up in the card at each call, so no test has to renew a stored pointer after
    // show.
    LWBlockContentViewTags* tags() { return block<LWBlockContentViewTags>(LWBlockLabels::TagsBlock); }

    // Types into the add field as a user would and presses Return.
    void typeTag(const QString& text)
    {
        LWAutocompleteTextField* field = tags()->addField();
        field->setFocus();
        // Refused text stays in the field, so it is selected and deleted first; otherwise the new
        // text would be joined to the old.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // Counts the record-updated notifications of the card while it lives.
    struct UpdateCounter {
        // The counter registers itself as the observer and its callback captures this, so it must
        // not be copied or moved. Passing the card limits the count to that card's notifications.
        explicit UpdateCounter(const void* card)
        {
            platform::NotificationCenter::defaultCenter().addObserver(this,
                LWBlockViewRecordWasUpdatedNotification, card,
                [this](const platform::Notification&) { ++updates; });
        }
        ~UpdateCounter() { platform::NotificationCenter::defaultCenter().removeObserver(this); }
        int updates = 0;
    };

    // Reads the rows of the block and not the person, so that a block which was not refreshed is
    // noticed.
    QStringList shownTags()
    {
        QStringList shown;
        for (int row = 0; row < tags()->numberOfRows(); ++row)
            shown.append(tags()->tagAtRow(row));
        return shown;
    }
};

} // namespace

TEST_F(TagsBlock, ATypedTagIsStoredJoinsTheKeywordsAndSurvivesSavingAndReopening)
{
    auto person = addedPerson();
    ASSERT_TRUE(library->save());
    show(person);
    ASSERT_TRUE(tags());
    UpdateCounter counter(card.get());
    typeTag(QStringLiteral("Chess"));
    // The text is split at the comma and each part trimmed. Both tags come from one commit and
    // cause one notification, which is why three tags make two updates.
    typeTag(QStringLiteral(" Golf , Rowing "));
    EXPECT_EQ(counter.updates, 2);
    EXPECT_EQ(person->tags(), QStringList({ "Chess", "Golf", "Rowing" }));
    EXPECT_EQ(shownTags(), person->tags());
    EXPECT_TRUE(tags()->addField()->text().isEmpty());
    EXPECT_EQ(library->keywords(), QStringList({ "Chess", "Golf", "Rowing" }));
    // The changed person is handed to the library and saved before a second library opens the same
    // file, since that one can see only what has been written.
    ASSERT_TRUE(library->updateRecord(person));
    ASSERT_TRUE(library->save());

    QKLibrary reopened(folder.filePath(QStringLiteral("Library.qkdb")), QStringLiteral("Again"), 7);
    ASSERT_TRUE(reopened.connectWithError(nullptr));
    auto stored = qkRecordCast<QKPerson>(reopened.recordWithUniqueId(person->uniqueId()));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->tags(), QStringList({ "Chess", "Golf", "Rowing" }));
    EXPECT_EQ(reopened.keywords(), QStringList({ "Chess", "Golf", "Rowing" }));
}

TEST_F(TagsBlock, AKnownKeywordKeepsItsSpellingAndIsOfferedUntilThePersonHasIt)
{
    // The keywords are added out of alphabetical order, so the lists expected below also show that
    // the order of adding is kept.
    ASSERT_FALSE(library->addKeyword(QStringLiteral("Golf")).isEmpty());
    ASSERT_FALSE(library->addKeyword(QStringLiteral("Gardening")).isEmpty());
    ASSERT_FALSE(library->addKeyword(QStringLiteral("Chess")).isEmpty());
    auto person = addedPerson();
    show(person);
    EXPECT_EQ(tags()->completionsForPartialWord(QStringLiteral("g")), QStringList({ "Golf", "Gardening" }));
    // The typed "golf" finds the known "Golf" and takes over its spelling, so the keyword list
    // does not grow.
    typeTag(QStringLiteral("golf"));
    EXPECT_EQ(person->tags(), QStringList({ "Golf" }));
    EXPECT_EQ(library->keywords(), QStringList({ "Golf", "Gardening", "Chess" }));
    // Refused, the text stays as it was typed.
    tags()->addField()->setText(QStringLiteral("GOLF"));
    // The signal is sent by hand to commit the text without a Return key. The person already has
    // Golf, so the tag is refused.
    emit tags()->addField()->editingFinished();
    EXPECT_EQ(tags()->addField()->text(), "GOLF");
    // Golf is no longer offered because the person has it. An empty partial word, as in the next
    // line, offers every keyword that is left.
    EXPECT_EQ(tags()->completionsForPartialWord(QStringLiteral("G")), QStringList({ "Gardening" }));
    EXPECT_EQ(tags()->completionsForPartialWord(QString()), QStringList({ "Gardening", "Chess" }));
}

TEST_F(TagsBlock, ADuplicateInOtherCaseIsRefusedAndEmptyTextIgnored)
{
    auto person = addedPerson();
    // This tag is added straight to the person before the counter exists, so any update counted
    // later comes from the typing.
    ASSERT_TRUE(person->addTag(QStringLiteral("Chess")));
    show(person);
    UpdateCounter counter(card.get());
    typeTag(QStringLiteral("CHESS"));
    EXPECT_EQ(person->tags(), QStringList({ "Chess" }));
    // The refused text stays, marked, for the user to change.
    EXPECT_EQ(tags()->addField()->text(), "CHESS");
    EXPECT_FALSE(tags()->addField()->toolTip().isEmpty());
    typeTag(QStringLiteral("   "));
    // Nothing but separators: each part is empty after trimming, so there is neither a tag nor an
    // update.
    typeTag(QStringLiteral(" , ,"));
    EXPECT_EQ(counter.updates, 0);
    EXPECT_EQ(person->tags(), QStringList({ "Chess" }));
    EXPECT_EQ(tags()->numberOfRows(), 1);
    // The good part of a mixed text is added, the duplicate stays in the field.
    typeTag(QStringLiteral("chess, Go"));
    EXPECT_EQ(person->tags(), QStringList({ "Chess", "Go" }));
    // Only the refused part is left: "chess, Go" is cut down to "chess" once Go has been added.
    EXPECT_EQ(tags()->addField()->text(), "chess");
}

TEST_F(TagsBlock, ARemovedTagIsGoneAndTheCustomFieldsStay)
{
    auto person = addedPerson();
    QKMultiValue fields;
    // This value shares one property with the tags, so removing a tag must take out a single entry
    // and leave its neighbours.
    fields.addValue(QStringLiteral("Leeds"), QKLabelBirthplace);
    person->setValue(QVariant::fromValue(fields), QKCustomFieldProperty);
    ASSERT_TRUE(person->addTag(QStringLiteral("Chess")));
    ASSERT_TRUE(person->addTag(QStringLiteral("Golf")));
    ASSERT_TRUE(library->save());
    show(person);
    // The property holds three values by now. The tags block shows two of them and the custom
    // block the third.
    ASSERT_EQ(tags()->numberOfRows(), 2);
    auto* custom = block<LWBlockContentViewCustom>(LWBlockLabels::CustomBlock);
    ASSERT_TRUE(custom);
    ASSERT_EQ(custom->numberOfRows(), 1); // the tags are not custom fields to the user
    EXPECT_EQ(custom->valueTextAtRow(0), "Leeds");

    UpdateCounter counter(card.get());
    // Row 0 is Chess, the tag added first, so Golf is the one that remains.
    QTest::mouseClick(tags()->removeButtonAtRow(0), Qt::LeftButton);
    EXPECT_EQ(counter.updates, 1);
    EXPECT_EQ(person->tags(), QStringList({ "Golf" }));
    EXPECT_EQ(shownTags(), QStringList({ "Golf" }));
    ASSERT_TRUE(library->updateRecord(person));
    ASSERT_TRUE(library->save());
    QKLibrary reopened(folder.filePath(QStringLiteral("Library.qkdb")), QStringLiteral("Again"), 7);
    ASSERT_TRUE(reopened.connectWithError(nullptr));
    auto stored = qkRecordCast<QKPerson>(reopened.recordWithUniqueId(person->uniqueId()));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->tags(), QStringList({ "Golf" }));
    EXPECT_EQ(stored->valueForProperty(QKCustomFieldProperty)
                  .value<QKMultiValue>()
                  .valueForLabel(QKLabelBirthplace),
        "Leeds");

    // Editing the custom block keeps the tags.
    custom->valueFieldAtRow(0)->setText(QStringLiteral("York"));
    // Committing the row writes to the property that also holds the tags; a write of the visible
    // rows alone would lose Golf.
    custom->commitRow(0);
    // Adds a row without a value, which the pruning after it takes out again, so one custom row is
    // left.
    custom->addRow(QKLabelTagline);
    controller->pruneUnusedMultiValuesFromEditingPerson();
    EXPECT_EQ(person->tags(), QStringList({ "Golf" }));
    EXPECT_EQ(custom->numberOfRows(), 1);
    EXPECT_EQ(person->valueForProperty(QKCustomFieldProperty)
                  .value<QKMultiValue>()
                  .valueForLabel(QKLabelBirthplace),
        "York");
}

TEST_F(TagsBlock, HiddenWhileCollapsedAndEmptyUnlessAlwaysShown)
{
    auto person = addedPerson();
    const auto tagsHidden
        = [this] { return card->blockViewsWithBlockID(LWBlockLabels::TagsBlock).value(0)->isHidden(); };
    for (const bool alwaysShow : { false, true }) {
        QVariantList entries = LWBlockHolderViewController::defaultBlockDefaults();
        for (QVariant& element : entries) {
            QVariantMap entry = element.toMap();
            // toMap gives a copy, so the changed entry has to be assigned back to the list
            // element. The comma keeps both steps under the one condition.
            if (entry.value("ID").toInt() == LWBlockLabels::TagsBlock)
                entry.insert("AlwaysShow", alwaysShow), element = entry;
        }
        controller->testSettings.blockDefaults = entries;
        // Does nothing in the first pass; in the second it takes away the tag that the first pass
        // left, so both begin with an empty block.
        person->removeTag(QStringLiteral("Chess"));
        show(person);
        controller->setupBlockViewsVisibilityHidingEmptyBlocks(true);
        EXPECT_EQ(tagsHidden(), !alwaysShow) << alwaysShow;
        // Passing false stands for the expanded card, where even an empty block is visible
        // whatever its setting.
        controller->setupBlockViewsVisibilityHidingEmptyBlocks(false);
        EXPECT_FALSE(tagsHidden()) << alwaysShow;
        person->addTag(QStringLiteral("Chess"));
        // The tag was added to the person behind the card's back, so the views have to load the
        // record again before visibility is worked out.
        card->loadRecordIntoViews();
        controller->setupBlockViewsVisibilityHidingEmptyBlocks(true);
        EXPECT_FALSE(tagsHidden()) << alwaysShow;
    }
}

TEST_F(TagsBlock, AnAddedEmptyEntryShowsTheBlockAndIsPrunedOnCollapse)
{
    auto person = addedPerson();
    QVariantList entries = LWBlockHolderViewController::defaultBlockDefaults();
    for (QVariant& element : entries) {
        QVariantMap entry = element.toMap();
        // Switches AlwaysShow off for every block but the name block, so the tags block can be
        // visible only because of what the record holds.
        entry.insert("AlwaysShow", entry.value("ID").toInt() == LWBlockLabels::NameBlock);
        element = entry;
    }
    controller->testSettings.blockDefaults = entries;
    QKMultiValue fields;
    // An empty string under the keyword label is an entry but not yet a tag: the block is shown
    // for it and still has no rows.
    fields.addValue(QString(), QKLabelKeyword);
    person->setValue(QVariant::fromValue(fields), QKCustomFieldProperty);
    show(person);
    controller->setupBlockViewsVisibilityHidingEmptyBlocks(true);
    EXPECT_FALSE(card->blockViewsWithBlockID(LWBlockLabels::TagsBlock).value(0)->isHidden());
    EXPECT_EQ(tags()->numberOfRows(), 0);
    // The second argument asks for pruning. The empty entry was the only value, so the whole
    // property goes and the block is hidden.
    controller->setupBlockViewsVisibilityHidingEmptyBlocks(true, true);
    EXPECT_FALSE(person->valueForProperty(QKCustomFieldProperty).isValid());
    EXPECT_TRUE(card->blockViewsWithBlockID(LWBlockLabels::TagsBlock).value(0)->isHidden());
}

TEST_F(TagsBlock, AReadOnlyCardShowsTheTagsAlone)
{
    auto person = addedPerson();
    ASSERT_TRUE(person->addTag(QStringLiteral("Chess")));
    card->setEditable(false);
    show(person);
    EXPECT_EQ(tags()->numberOfRows(), 1);
    EXPECT_TRUE(tags()->addField()->isHidden());
    EXPECT_TRUE(tags()->removeButtonAtRow(0)->isHidden());
    // The methods are called directly, past the hidden controls, to show that they refuse a
    // read-only card themselves. The library must not gain a keyword from the attempt either.
    EXPECT_TRUE(tags()->addTags(QStringLiteral("Golf")).isEmpty());
    tags()->removeTagAtRow(0);
    EXPECT_EQ(person->tags(), QStringList({ "Chess" }));
    EXPECT_TRUE(library->keywords().isEmpty());

    card->setEditable(true);
    // An editable card can still be disabled. Its controls are then disabled too, and addTags must
    // again change nothing.
    card->setEnabled(false);
    EXPECT_FALSE(tags()->addField()->isEnabled());
    EXPECT_FALSE(tags()->removeButtonAtRow(0)->isEnabled());
    tags()->addTags(QStringLiteral("Golf"));
    EXPECT_EQ(person->tags(), QStringList({ "Chess" }));
}

TEST_F(TagsBlock, TagsTakeTheThemesFieldFontAndZoom)
{
    controller->testSettings.themeName = QStringLiteral("Slate");
    auto person = addedPerson();
    ASSERT_TRUE(person->addTag(QStringLiteral("Chess")));
    show(person);
    QLabel* label = tags()->tagLabelAtRow(0);
    ASSERT_TRUE(label);
    // The expected font is read from the theme itself, so the test holds when the theme's font is
    // changed.
    const QFont font = LWTheme(QStringLiteral("Slate")).fieldFont();
    EXPECT_EQ(label->font().family(), font.family());
    EXPECT_DOUBLE_EQ(label->font().pointSizeF(), font.pointSizeF());
    EXPECT_EQ(label->foregroundRole(), QPalette::Text);
    // The same label pointer is used after the zoom, so the existing label has to change its font.
    // A field font of 11 points would then measure 22.
    card->setZoomFactor(2.0);
    EXPECT_DOUBLE_EQ(label->font().pointSizeF(), font.pointSizeF() * 2);
}
