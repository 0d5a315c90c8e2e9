/*
 * Drives the editor both through its methods and through its widgets, and compares the predicate
 * it yields as a variant map. Row templates say which properties, operators and values a row may
 * have, and they have to be set before rows can exist. A value goes in through setObjectValue and
 * comes out of objectValue as a compound with a logic word and a list of subpredicates, with the
 * parts no template can show carried along.
 */
#include "platform/appkit/PredicateEditor.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using platform::PredicateEditor;
using platform::PredicateEditorRowTemplate;

// Each choice pairs the key stored in the predicate with the title shown, so the stored "equals"
// appears as "is". The first template takes free text, while the second is limited to two values.
QList<PredicateEditor::RowTemplate> nameAndColourRows()
{
    return {
        std::make_shared<PredicateEditorRowTemplate>(
            QList<PredicateEditorRowTemplate::Choice> { { "first", "First" }, { "last", "Last" } },
            QList<PredicateEditorRowTemplate::Choice> { { "contains", "contains" }, { "equals", "is" } }),
        std::make_shared<PredicateEditorRowTemplate>(
            QList<PredicateEditorRowTemplate::Choice> { { "colour", "Colour" } },
            QList<PredicateEditorRowTemplate::Choice> { { "equals", "is" } }, QStringList { "red", "blue" })
    };
}

QVariantMap comparison(const char* property, const char* op, const char* value)
{
    return { { "property", property }, { "operator", op }, { "value", value } };
}

} // namespace

TEST(PredicateEditor, RowsMakeACompoundOfAllOrAny)
{
    PredicateEditor editor;
    editor.addRow();
    EXPECT_EQ(editor.numberOfRows(), 0) << "no row without templates";
    editor.setRowTemplates(nameAndColourRows());
    editor.addRow();
    // A fresh row starts on the first template's first property, so row 0 is about "first" without
    // a selection.
    ASSERT_TRUE(editor.setRowValue(0, "equals", "Ann"));
    // The argument is the row to insert below, so the new row gets index 1.
    editor.addRow(0);
    ASSERT_TRUE(editor.selectCriterion(1, "colour"));
    EXPECT_TRUE(qobject_cast<QComboBox*>(editor.valueField(1))) << "a pop-up of the template's values";
    // The colour template lists red and blue only. A refusal leaves the row to be set by the next
    // call.
    EXPECT_FALSE(editor.setRowValue(1, "equals", "green")) << "not a value of the row";
    ASSERT_TRUE(editor.setRowValue(1, "equals", "blue"));
    EXPECT_FALSE(editor.setRowValue(1, "contains", "blue")) << "not an operator of the row";

    QVariantMap value = editor.objectValue();
    EXPECT_EQ(value.value("logic").toString(), "and");
    EXPECT_EQ(value.value("subpredicates").toList(),
        (QVariantList { comparison("first", "equals", "Ann"), comparison("colour", "equals", "blue") }));
    // The entries of the logic pop-up are "and", then "or".
    editor.findChild<QComboBox*>("logic")->setCurrentIndex(1);
    EXPECT_EQ(editor.objectValue().value("logic").toString(), "or");

    // The buttons of a row add below it and remove it; the last row stays.
    editor.criterionPopUp(0)->parentWidget()->findChild<QPushButton*>("removeRow")->click();
    EXPECT_EQ(editor.numberOfRows(), 1);
    // A predicate needs at least one row, so this click does nothing.
    editor.criterionPopUp(0)->parentWidget()->findChild<QPushButton*>("removeRow")->click();
    EXPECT_EQ(editor.numberOfRows(), 1);
    editor.criterionPopUp(0)->parentWidget()->findChild<QPushButton*>("addRow")->click();
    EXPECT_EQ(editor.numberOfRows(), 2);
}

TEST(PredicateEditor, ShowsAValueAndKeepsWhatNoTemplateShows)
{
    PredicateEditor editor;
    editor.setRowTemplates(nameAndColourRows());
    // No template offers this property. The nested compound below cannot be shown as a row either.
    const QVariantMap unknown = comparison("birthday", "equals", "x");
    const QVariantMap nested { { "logic", "not" }, { "subpredicates", QVariantList { unknown } } };
    const QVariantMap value { { "logic", "or" },
        { "subpredicates",
            QVariantList { comparison("last", "contains", "Sm"), unknown,
                comparison("colour", "equals", "red"), nested } } };
    // False says that some parts could not be shown, not that the value was rejected. Two of its
    // four parts become rows.
    EXPECT_FALSE(editor.setObjectValue(value));
    ASSERT_EQ(editor.numberOfRows(), 2);
    EXPECT_EQ(editor.criterionPopUp(0)->currentText(), "Last");
    EXPECT_EQ(qobject_cast<QLineEdit*>(editor.valueField(0))->text(), "Sm");
    const QVariantMap back = editor.objectValue();
    EXPECT_EQ(back.value("logic").toString(), "or");
    // The kept parts follow the shown rows, so "unknown" moves from second to third place. The
    // order may change, but no part is lost.
    EXPECT_EQ(back.value("subpredicates").toList(),
        (QVariantList {
            comparison("last", "contains", "Sm"), comparison("colour", "equals", "red"), unknown, nested }));

    // A single comparison is one row; an empty value one fresh row.
    EXPECT_TRUE(editor.setObjectValue(comparison("first", "contains", "A")));
    EXPECT_EQ(editor.numberOfRows(), 1);
    // An empty value still succeeds, and the fresh row already yields one comparison.
    EXPECT_TRUE(editor.setObjectValue({}));
    EXPECT_EQ(editor.numberOfRows(), 1);
    EXPECT_EQ(editor.objectValue().value("subpredicates").toList().size(), 1);
}
