/*
 * Drives the smart-group editor from both ends: a name and condition rows become a saved group on
 * OK, and a stored group's predicate becomes rows again. Most tests give the editor a library or a
 * group, change its rows through the predicate editor, end it with OK or Cancel, then inspect the
 * library, the return codes and the alerts collected. Rows for group names appear only when the
 * library has plain groups, and their conditions hold if any one of a person's groups fits. The
 * remaining tests check the row template alone and the contact tab that opens the editor and later
 * lets it be deleted.
 */
#include "Organizer/Source/contacts/LWAnyPredicateEditorRowTemplate.h"
#include "Organizer/Source/contacts/LWContactGroupEditing.h"
#include "Organizer/Source/contacts/LWContactViewController.h"
#include "Organizer/Source/contacts/LWSmartGroupEditorWindowController.h"
#include "Organizer/Source/contacts/tests/EmptiedLibraryTest.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKPredicate.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModel/QKSmartGroup.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/PredicateEditor.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The library and the list of alerts come from the base class; this class adds only helpers for
// making people and reading results.
class SmartGroupEditor : public contacts_testing::EmptiedLibraryTest {
protected:
    // Saves after each person, so nothing is left staged by the setup, and a later check for
    // staged changes speaks only of what the editor did.
    QKPersonRef person(const QString& first, const QString& email)
    {
        auto made = std::make_shared<QKPerson>();
        made->setValue(first, QKFirstNameProperty);
        QKMultiValue emails;
        emails.addValue(email, QKLabelWork);
        made->setValue(QVariant::fromValue(emails), QKEmailAddressesProperty);
        library->addRecord(made);
        EXPECT_TRUE(library->save());
        return made;
    }
    QStringList firstNames(const QKRecordList& people)
    {
        QStringList names;
        for (const QKRecordRef& member : people)
            names.append(member->valueForProperty(QKFirstNameProperty).toString());
        // Sorted so that comparisons do not depend on the order in which a group or library
        // returns its records.
        names.sort();
        return names;
    }
    // Skips plain groups by the cast and returns null when there is no smart group, which tests
    // use to show that nothing was made. A second smart group fails the expectation but does not
    // stop the loop.
    std::shared_ptr<QKSmartGroup> onlySmartGroup()
    {
        std::shared_ptr<QKSmartGroup> found;
        for (const QKRecordRef& group : library->groups())
            if (auto smart = std::dynamic_pointer_cast<QKSmartGroup>(group)) {
                EXPECT_FALSE(found) << "one smart group";
                found = smart;
            }
        return found;
    }
};

} // namespace

TEST_F(SmartGroupEditor, ANewSmartGroupIsMadeOnOkWithTheNameAndConditions)
{
    person("Ann", "ann@work.example");
    person("Bob", "bob@home.example");
    QWidget window;
    LWSmartGroupEditorWindowController editor;
    QList<qint64> codes;
    editor.setLibrary(library);
    // The callback gets the sheet's return code. Collecting codes in a list shows that it ran
    // exactly once, not merely that it ran.
    editor.beginSheet(&window, [&](qint64 code) { codes.append(code); });
    EXPECT_FALSE(onlySmartGroup()) << "nothing is made before OK";

    platform::PredicateEditor* conditions = editor.predicateEditor();
    ASSERT_EQ(conditions->numberOfRows(), 1);
    // The row's criterion is chosen first, then the operator and value are set on it. With "ends
    // with work.example" Ann's address fits and Bob's, at home.example, does not.
    ASSERT_TRUE(conditions->selectCriterion(0, QKEmailAddressesProperty));
    ASSERT_TRUE(conditions->setRowValue(0, QStringLiteral("endsWith"), QStringLiteral("work.example")));
    editor.groupNameField()->setText(QStringLiteral("Colleagues"));
    // The button is found by its object name, not its label, so a rename of that object breaks
    // this test.
    editor.window()->findChild<QPushButton*>(QStringLiteral("OK"))->click();

    EXPECT_EQ(codes, QList<qint64> { LWSmartGroupEditorWindowController::okReturnCode });
    const auto group = onlySmartGroup();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->name(), "Colleagues");
    EXPECT_FALSE(library->hasStagedChanges()) << "saved";
    EXPECT_EQ(firstNames(group->members()), QStringList { "Ann" });
    EXPECT_TRUE(alerts.isEmpty());
}

TEST_F(SmartGroupEditor, CancelMakesNothingAndAnEmptyNameStaysEmpty)
{
    QWidget window;
    {
        // The inner block destroys the cancelled editor before the second one is made.
        LWSmartGroupEditorWindowController editor;
        QList<qint64> codes;
        editor.setLibrary(library);
        editor.beginSheet(&window, [&](qint64 code) { codes.append(code); });
        editor.groupNameField()->setText(QStringLiteral("Never"));
        editor.cancelClicked();
        EXPECT_EQ(codes, QList<qint64> { LWSmartGroupEditorWindowController::cancelReturnCode });
        EXPECT_FALSE(onlySmartGroup());
    }
    LWSmartGroupEditorWindowController editor;
    editor.setLibrary(library);
    // OK works here without a sheet having been started. The name field was never touched, and the
    // group is stored with an empty name instead of a made-up one.
    editor.okClicked();
    const auto group = onlySmartGroup();
    ASSERT_TRUE(group);
    EXPECT_EQ(group->valueForProperty(QKGroupNameProperty).toString(), "");
}

TEST_F(SmartGroupEditor, TheGroupNameRowMatchesAPersonByAnyOfItsGroups)
{
    const QKPersonRef ann = person("Ann", "ann@example.org");
    const QKPersonRef bob = person("Bob", "bob@example.org");
    const QKPersonRef cy = person("Cy", "cy@example.org");
    LWContactGroupEditing groups(*library);
    const QKGroupRef club = groups.addGroup(QStringLiteral("Club"), nullptr);
    const QKGroupRef choir = groups.addGroup(QStringLiteral("Choir"), nullptr);
    club->addMember(ann);
    club->addMember(bob);
    choir->addMember(bob);
    // The memberships were changed on the group objects, so both groups are handed back to the
    // library before the save.
    library->updateRecord(club);
    library->updateRecord(choir);
    ASSERT_TRUE(library->save());

    LWSmartGroupEditorWindowController editor;
    editor.setLibrary(library);
    platform::PredicateEditor* conditions = editor.predicateEditor();
    // The group-name row is built from the library's groups, so the groups must exist before the
    // editor gets the library. It comes after the two fixed rows.
    ASSERT_EQ(conditions->rowTemplates().size(), 3) << "the editor's rows and the group-name row";
    const auto& groupRow = conditions->rowTemplates().last();
    EXPECT_EQ(groupRow->leftExpressions().first().title, "Group Name");
    // The names stand in the order the groups were added; sorted by name, Choir would come first.
    EXPECT_EQ(groupRow->rightExpressions(), (QStringList { "Club", "Choir" }));
    EXPECT_EQ(groupRow->operators().size(), 2);

    // Bob is in the club and the choir: "any group is not Club" holds for him.
    const struct {
        const char* op;
        const char* group;
        QStringList members;
    } cases[] = {
        { "equals", "Club", { "Ann", "Bob" } },
        { "equals", "Choir", { "Bob" } },
        { "notEquals", "Club", { "Bob" } },
    };
    // Ann is in Club, Bob in Club and Choir, Cy in no group. "equals Club" gives Ann and Bob.
    // "notEquals Club" gives only Bob, through Choir: Ann's single group is Club, and Cy has no
    // group for which the condition could hold.
    for (const auto& c : cases) {
        ASSERT_TRUE(conditions->selectCriterion(0, qkGroupNamesKeyPath));
        ASSERT_TRUE(conditions->setRowValue(0, QString::fromLatin1(c.op), QString::fromLatin1(c.group)));
        // This group never enters the library. It only carries the predicate, which is then
        // evaluated against each person directly.
        QKSmartGroup probe;
        probe.setPredicate(conditions->objectValue());
        QKRecordList matched;
        for (const QKRecordRef& candidate : library->people())
            if (qkEvaluatePredicate(probe.predicate(), *candidate))
                matched.append(candidate);
        EXPECT_EQ(firstNames(matched), c.members) << c.op << " " << c.group;
    }
}

TEST_F(SmartGroupEditor, ALibraryWithoutPlainGroupsOffersNoGroupNameRow)
{
    LWSmartGroupEditorWindowController editor;
    editor.setLibrary(library);
    EXPECT_EQ(editor.predicateEditor()->rowTemplates().size(), 2);
    // Choosing a criterion that no row template offers is refused with false.
    EXPECT_FALSE(editor.predicateEditor()->selectCriterion(0, qkGroupNamesKeyPath));

    // Another library's group names go when the editor moves on to a library without groups.
    LWContactGroupEditing(*library).addGroup(QStringLiteral("Club"), nullptr);
    LWSmartGroupEditorWindowController moving;
    // This editor gets the library after Club was added, so it starts with three templates; the
    // move to the empty library must take the third away and still leave one row to fill in.
    moving.setLibrary(library);
    EXPECT_EQ(moving.predicateEditor()->rowTemplates().size(), 3);
    QTemporaryDir folder;
    QKLibrary empty(folder.filePath(QStringLiteral("empty")), QStringLiteral("Empty"), QKContactsModelMask);
    moving.setLibrary(&empty);
    EXPECT_EQ(moving.predicateEditor()->rowTemplates().size(), 2);
    EXPECT_EQ(moving.predicateEditor()->numberOfRows(), 1);
}

TEST_F(SmartGroupEditor, EditingAGroupShowsItsConditionsAndKeepsWhatNoRowShows)
{
    LWContactGroupEditing(*library).addGroup(QStringLiteral("Club"), nullptr);
    auto group = std::make_shared<QKSmartGroup>();
    group->setValue(QStringLiteral("Mixed"), QKGroupNameProperty);
    // Written in the form the group-name row produces, including the "any" modifier, so that the
    // row recognizes it and the saved condition can be compared with it whole.
    const QVariantMap byGroup { { "property", qkGroupNamesKeyPath }, { "operator", "equals" },
        { "value", "Club" }, { "modifier", "any" } };
    // No row template covers the birthday, so this condition cannot be shown and must survive the
    // edit unseen.
    const QVariantMap unknown { { "property", "birthday" }, { "operator", "isNotEmpty" }, { "value", "" } };
    group->setPredicate(qkCompoundPredicate(QStringLiteral("or"),
        { qkComparisonPredicate(QKLastNameProperty, QKPredicateOperator::BeginsWith, "Sm"), byGroup,
            unknown }));
    library->addRecord(group);
    ASSERT_TRUE(library->save());

    LWSmartGroupEditorWindowController editor;
    // Only the group is set; the editor finds the library through it.
    editor.setGroup(group);
    EXPECT_EQ(editor.library(), library);
    EXPECT_EQ(editor.groupNameField()->text(), "Mixed");
    platform::PredicateEditor* conditions = editor.predicateEditor();
    // Three conditions give two rows: the last name and the group name. The birthday has none.
    ASSERT_EQ(conditions->numberOfRows(), 2) << "the group-name condition has its row";
    EXPECT_EQ(conditions->criterionPopUp(1)->currentText(), "Group Name");
    EXPECT_EQ(qobject_cast<QComboBox*>(conditions->valueField(1))->currentText(), "Club");

    editor.groupNameField()->setText(QStringLiteral("Renamed"));
    // Changes only the first row, from "Sm" to "Jo". The other two conditions must come out of the
    // save unchanged.
    conditions->setRowValue(0, QStringLiteral("beginsWith"), QStringLiteral("Jo"));
    editor.okClicked();
    EXPECT_FALSE(onlySmartGroup() != group) << "the same group, updated";
    EXPECT_EQ(group->name(), "Renamed");
    // The "or" and the order of the parts are kept: the edited name, the group, then the condition
    // without a row.
    const QVariantMap saved = group->predicate();
    EXPECT_EQ(saved.value("logic").toString(), "or");
    const QVariantList parts = saved.value("subpredicates").toList();
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0].toMap().value("value").toString(), "Jo");
    EXPECT_EQ(parts[1].toMap(), byGroup);
    EXPECT_EQ(parts[2].toMap(), unknown) << "a condition no row shows is kept";
}

TEST_F(SmartGroupEditor, AFailedSaveIsShownAndTheSheetStillEnds)
{
    QTemporaryDir folder;
    // This library is never connected, so saving the new group fails. It is declared before the
    // editor and therefore outlives it.
    QKLibrary offline(
        folder.filePath(QStringLiteral("offline")), QStringLiteral("Offline"), QKContactsModelMask);
    QWidget window;
    LWSmartGroupEditorWindowController editor;
    QList<qint64> codes;
    editor.setLibrary(&offline);
    editor.beginSheet(&window, [&](qint64 code) { codes.append(code); });
    editor.okClicked();
    EXPECT_EQ(alerts.size(), 1);
    // The sheet reports OK even though the save failed; the user learns of the failure from the
    // single alert.
    EXPECT_EQ(codes, QList<qint64> { LWSmartGroupEditorWindowController::okReturnCode });
}

TEST(LWAnyPredicateEditorRowTemplate, MakesTheComparisonHoldForAnyValue)
{
    LWAnyPredicateEditorRowTemplate row(
        { { QKEmailAddressesProperty, "Email" } }, { { "notEquals", "is not" } });
    const QVariantMap predicate
        = row.predicateWithSubpredicates(QKEmailAddressesProperty, "notEquals", "a@x.org");
    EXPECT_EQ(predicate.value("modifier").toString(), "any");
    EXPECT_EQ(predicate.value("operator").toString(), "notEquals");
    EXPECT_TRUE(row.matchesPredicate(predicate));

    // One of the two addresses equals the compared value and the other does not. Only such a mix
    // tells the two meanings apart; with a single address both predicates would give the same
    // answer.
    QKPerson both;
    QKMultiValue emails;
    emails.addValue(QStringLiteral("a@x.org"), QKLabelWork);
    emails.addValue(QStringLiteral("b@x.org"), QKLabelHome);
    both.setValue(QVariant::fromValue(emails), QKEmailAddressesProperty);
    EXPECT_TRUE(qkEvaluatePredicate(predicate, both)) << "b@x.org is not a@x.org";
    QVariantMap plain = predicate;
    plain.remove("modifier");
    EXPECT_FALSE(qkEvaluatePredicate(plain, both)) << "without the modifier every value must differ";
}

TEST_F(SmartGroupEditor, TheTabOpensTheEditorForItsLibraryAndForTheSelectedSmartGroup)
{
    person("Ann", "ann@work.example");
    LWContactViewController tab;
    EXPECT_FALSE(tab.edit()) << "no smart group is selected";
    // A guarded pointer turns null when the editor is deleted, which makes the deletion below
    // testable without touching freed memory.
    QPointer<LWSmartGroupEditorWindowController> editor = tab.addNewSmartGroup();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->library(), library);
    // No criterion is selected first, so the value goes to the one the new row starts with, and
    // "Ann" is enough to make the row valid.
    ASSERT_TRUE(editor->predicateEditor()->setRowValue(0, QStringLiteral("contains"), QStringLiteral("Ann")));
    editor->groupNameField()->setText(QStringLiteral("Anns"));
    editor->okClicked();
    const auto group = onlySmartGroup();
    ASSERT_TRUE(group);
    // No event loop runs in the test, so deferred deletions have to be delivered by hand. Deleting
    // the window posts the deletion of its editor, hence the second pass.
    for (int pass = 0; pass < 2; ++pass) // the window, then its editor
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(editor) << "the editor goes with its window";

    // With the new group selected, edit() returns an editor for that very group, where it returned
    // null at the start of the test.
    tab.selectGroupWithUniqueID(group->uniqueId());
    QPointer<LWSmartGroupEditorWindowController> again = tab.edit();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->group(), group);
    EXPECT_EQ(again->groupNameField()->text(), "Anns");
    again->cancelClicked();
    for (int pass = 0; pass < 2; ++pass) // the window, then its editor
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(again);
    tab.disconnectViewDelegates();
}
