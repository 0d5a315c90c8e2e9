/*
 * Tests an editor that turns a layout record into form fields and back. A test loads a record with
 * setDimensionInfo, changes widgets, calls the matching action by hand and reads the outcome from
 * dimensionInfo. Records hold lengths in points, while the fields show inches or millimetres. The
 * kind popup and the two orientation buttons together make up the labelType code, which also
 * decides which sizes and control groups are offered.
 */
#include "labelora/shell/RBPaperSizeController.h"

#include "labelora/shell/RBLabelLayoutRecord.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Wraps the key for the layout accessor so that tests can pass plain literals.
double value(const QVariantMap& r, const char* key)
{
    return rblayout::realValue(r, QLatin1String(key));
}
qint64 integer(const QVariantMap& r, const char* key)
{
    return rblayout::integerValue(r, QLatin1String(key));
}

QVariantMap labels()
{
    return { { "category", "Address Labels" }, { "paperSize", "Letter" }, { "pageWidth", 612.0 },
        { "pageHeight", 792.0 }, { "labelType", 1 }, { "labelWidth", 189.0 }, { "labelHeight", 72.0 },
        { "numRows", 3 }, { "numColumns", 10 }, { "topMargin", 13.5 }, { "leftMargin", 36.0 },
        { "hLabelSpace", 9.0 }, { "vLabelSpace", 0.0 }, { "cornerRadius", 0.0 }, { "paperCode", "mine" } };
}

// The envelope is its own page, so label and page get the same size.
QVariantMap envelope(qint64 labelType, double width, double height)
{
    return { { "category", "Envelopes" }, { "paperSize", "Letter" }, { "labelType", labelType },
        { "labelWidth", width }, { "labelHeight", height }, { "pageWidth", width },
        { "pageHeight", height } };
}

TEST(RBPaperSizeController, KindAndOrientationGiveTheCodeAndBack)
{
    RBPaperSizeController editor(nullptr);
    struct Case {
        int item;
        int column;
        qint64 code;
    };
    // For the first three kinds the code is 2 × item + column + 1, so item 2 with column 1 gives
    // 6. The fourth kind is the other way round, with 8 in column 0 and 7 in column 1.
    for (const Case c : { Case { 0, 0, 1 }, { 0, 1, 2 }, { 1, 0, 3 }, { 1, 1, 4 }, { 2, 0, 5 }, { 2, 1, 6 },
             { 3, 0, 8 }, { 3, 1, 7 } }) {
        editor.cardTypePopup()->setCurrentIndex(c.item);
        editor.orientationColumn(c.column)->setChecked(true);
        EXPECT_EQ(editor.cardType(), c.code) << c.item << "," << c.column;
        EXPECT_EQ(RBPaperSizeController::popupIndexForCardType(c.code), c.item);
    }
    // Further codes share a popup item with others, and codes without an item of their own, such
    // as 0 or 99, fall back to item 0.
    for (const auto& [code, item] : std::vector<std::pair<qint64, int>> { { 9, 1 }, { 10, 1 }, { 11, 3 },
             { 12, 3 }, { 13, 4 }, { 14, 4 }, { 17, 0 }, { 0, 0 }, { 99, 0 } })
        EXPECT_EQ(RBPaperSizeController::popupIndexForCardType(code), item) << code;
}

TEST(RBPaperSizeController, EnvelopeTableInPoints)
{
    EXPECT_EQ(RBPaperSizeController::envelopeSize(2), QSizeF(297, 684));
    EXPECT_EQ(RBPaperSizeController::envelopeTitle(22), "Monarch");
    EXPECT_EQ(RBPaperSizeController::envelopeSize(24), QSizeF(612, 792));
    // 110 mm × 72 / 25.4 is 311.81 points; metric sizes are not whole points, hence the tolerance.
    EXPECT_NEAR(RBPaperSizeController::envelopeSize(14).width(), 311.81, 0.005);
    EXPECT_NEAR(RBPaperSizeController::envelopeSize(9).height(), 1298.27, 0.005);
    // The 25 entries run from 0 to 24. An index just past the end or below zero gives the first
    // entry.
    EXPECT_EQ(RBPaperSizeController::envelopeSize(25), RBPaperSizeController::envelopeSize(0));
    EXPECT_EQ(RBPaperSizeController::envelopeSize(-1), RBPaperSizeController::envelopeSize(0));
}

TEST(RBPaperSizeController, PortraitSize10EnvelopeTurnsToLandscape)
{
    RBPaperSizeController editor(nullptr);
    editor.awakeFromNib();
    editor.setDimensionInfo(envelope(6, 297, 684));
    EXPECT_EQ(editor.paperSizePopup()->currentText(), "Size 10");
    EXPECT_EQ(editor.paperSizePopup()->count(), 27); // 25 sizes, a separator, "Custom"
    EXPECT_EQ(editor.labelLayoutText()->text(), "Envelope size");
    // The record's 297 and 684 points are shown in inches: 297 / 72 = 4.125 and 684 / 72 = 9.5.
    EXPECT_EQ(editor.labelWidthField()->text(), "4.125");
    EXPECT_EQ(editor.labelHeightField()->text(), "9.5");
    EXPECT_EQ(editor.mainView()->height(), RBPaperSizeController::heightWithoutGroups);
    EXPECT_FALSE(editor.nonEnvelopeControls()->isVisibleTo(editor.mainView()));

    editor.orientationColumn(0)->setChecked(true);
    // Checking the button alone is not relied on; the action is called to swap the sides of both
    // page and label.
    editor.cardTypeAction();
    const QVariantMap r = editor.dimensionInfo();
    EXPECT_EQ(integer(r, "labelType"), 5);
    EXPECT_EQ(value(r, "pageWidth"), 684);
    EXPECT_EQ(value(r, "pageHeight"), 297);
    EXPECT_EQ(value(r, "labelWidth"), 684);
    EXPECT_EQ(value(r, "labelHeight"), 297);
    // The entry is still recognised after its width and height have changed places.
    EXPECT_EQ(editor.paperSizePopup()->currentText(), "Size 10");
}

TEST(RBPaperSizeController, TypedEnvelopeSizeFindsItsEntryOrBecomesCustom)
{
    RBPaperSizeController editor(nullptr);
    editor.setDimensionInfo(envelope(6, 297, 684));
    // C5 in millimetres, typed.
    editor.unitsPopup()->setCurrentIndex(1);
    // The unit has to change before the typing, since text entered earlier is read in the old
    // unit.
    editor.unitPopupAction();
    editor.labelWidthField()->setText("162");
    editor.labelHeightField()->setText("229");
    // 162 × 229 mm matches a table entry, which also replaces the record's Letter with A4.
    editor.labelSizeAction();
    EXPECT_EQ(editor.paperSizePopup()->currentText(), "C5");
    QVariantMap r = editor.dimensionInfo();
    EXPECT_EQ(r.value("paperSize"), "A4");
    EXPECT_NEAR(value(r, "pageWidth"), 459.21, 0.005);
    EXPECT_NEAR(value(r, "labelHeight"), 649.13, 0.005);

    // 100 × 229 mm matches no entry, so the popup shows "Custom" and the page takes the typed
    // width, 100 × 72 / 25.4 = 283.46 points.
    editor.labelWidthField()->setText("100");
    editor.labelSizeAction();
    EXPECT_EQ(editor.paperSizePopup()->currentText(), "Custom");
    r = editor.dimensionInfo();
    EXPECT_NEAR(value(r, "pageWidth"), 283.46, 0.005);
    EXPECT_NEAR(value(r, "labelWidth"), 283.46, 0.005);
}

TEST(RBPaperSizeController, LandscapeLetterheadOnUSLetter)
{
    RBPaperSizeController editor(nullptr);
    // The record gives no page size or row count; the editor fills them in from the landscape
    // sheet, with a single row.
    editor.setDimensionInfo({ { "category", "Letterhead" }, { "paperSize", "Letter" }, { "labelType", 8 },
        { "labelWidth", 792.0 }, { "labelHeight", 612.0 } });
    EXPECT_EQ(editor.paperSizePopup()->currentText(), "US Letter");
    EXPECT_EQ(editor.paperSizePopup()->count(), 4);
    EXPECT_EQ(editor.orientationColumn(0)->isChecked(), true);
    const QVariantMap r = editor.dimensionInfo();
    EXPECT_EQ(value(r, "pageWidth"), 792);
    EXPECT_EQ(value(r, "pageHeight"), 612);
    EXPECT_EQ(integer(r, "numRows"), 1);
    EXPECT_EQ(r.value("category"), "Letterhead");
}

TEST(RBPaperSizeController, TurningALabelLayoutSwapsRowsColumnsAndMargins)
{
    RBPaperSizeController editor(nullptr);
    editor.setDimensionInfo(labels());
    EXPECT_EQ(editor.mainView()->height(), RBPaperSizeController::heightWithLabelGrid);
    // Column 1 turns code 1 into 2. Rows and columns, the two margins, and the sides of label and
    // page must change places together, or the grid would no longer fit the sheet.
    editor.orientationColumn(1)->setChecked(true);
    editor.cardTypeAction();
    const QVariantMap r = editor.dimensionInfo();
    EXPECT_EQ(integer(r, "labelType"), 2);
    EXPECT_EQ(integer(r, "numRows"), 10);
    EXPECT_EQ(integer(r, "numColumns"), 3);
    EXPECT_EQ(value(r, "topMargin"), 36);
    EXPECT_EQ(value(r, "leftMargin"), 13.5);
    EXPECT_EQ(value(r, "labelWidth"), 72);
    EXPECT_EQ(value(r, "pageWidth"), 792);
    EXPECT_EQ(r.value("paperCode"), "mine"); // other keys pass through
}

TEST(RBPaperSizeController, RoundedKindShowsTheCornerRadius)
{
    RBPaperSizeController editor(nullptr);
    editor.awakeFromNib();
    editor.setDimensionInfo(labels());
    // Item 1 is the kind with a corner radius, so the view grows to make room for that group.
    editor.cardTypePopup()->setCurrentIndex(1);
    editor.cardTypeAction();
    EXPECT_EQ(editor.mainView()->height(), RBPaperSizeController::heightWithCornerRadius);
    EXPECT_TRUE(editor.cornerRadiusControls()->isVisibleTo(editor.mainView()));
    editor.cardTypePopup()->setCurrentIndex(2); // an envelope: neither group
    editor.cardTypeAction();
    EXPECT_EQ(editor.mainView()->height(), RBPaperSizeController::heightWithoutGroups);
    // A hidden group is also moved to a fixed parking position, not just made invisible.
    EXPECT_EQ(editor.cornerRadiusControls()->y(), RBPaperSizeController::hiddenGroupPosition);
    editor.cardTypePopup()->setCurrentIndex(0);
    editor.cardTypeAction();
    EXPECT_EQ(editor.mainView()->height(), RBPaperSizeController::heightWithLabelGrid);
    // Returning from the envelope kind must also replace the long list of envelope sizes with the
    // two paper sizes.
    EXPECT_EQ(editor.paperSizePopup()->count(), 2);
    EXPECT_EQ(editor.labelLayoutText()->text(), "Label layout");
}

TEST(RBPaperSizeController, ChangingTheUnitKeepsStoredLengthsExact)
{
    RBPaperSizeController editor(nullptr);
    QVariantMap record = labels();
    // A length with this many decimals would suffer if it were rebuilt from the field's text, so
    // the exact comparison shows that untouched fields keep their stored value.
    record.insert("labelWidth", 189.123456789);
    editor.setDimensionInfo(record);
    editor.unitsPopup()->setCurrentIndex(1);
    editor.unitPopupAction();
    EXPECT_EQ(editor.labelHeightField()->text(), "25.4");
    const QVariantMap r = editor.dimensionInfo();
    EXPECT_EQ(value(r, "labelWidth"), 189.123456789);
    EXPECT_EQ(value(r, "topMargin"), 13.5);
}

TEST(RBPaperSizeController, AnEditTypedBeforeAUnitChangeIsReadInItsOwnUnit)
{
    RBPaperSizeController editor(nullptr);
    editor.setDimensionInfo(labels());
    // 2 is typed as inches, so it must become 144 points and then show as 50.8 mm. Read after the
    // switch, it would be 2 mm, under 6 points.
    editor.labelWidthField()->setText("2");
    editor.unitsPopup()->setCurrentIndex(1);
    editor.unitPopupAction();
    EXPECT_EQ(value(editor.dimensionInfo(), "labelWidth"), 144);
    EXPECT_EQ(editor.labelWidthField()->text(), "50.8");
}

TEST(RBPaperSizeController, DiscCategoryWithoutCodeIsSavedAsUprightLabels)
{
    RBPaperSizeController editor(nullptr);
    // Code 0 selects the first kind with orientation column 1, which is saved as code 2, and the
    // category is rewritten to match. A4 paper makes the fields start in millimetres.
    editor.setDimensionInfo({ { "category", "Disc Labels" }, { "labelType", 0 }, { "paperSize", "A4" } });
    EXPECT_EQ(editor.cardTypePopup()->currentIndex(), 0);
    EXPECT_TRUE(editor.orientationColumn(1)->isChecked());
    EXPECT_EQ(editor.unitsPopup()->currentIndex(), 1);
    const QVariantMap r = editor.dimensionInfo();
    EXPECT_EQ(integer(r, "labelType"), 2);
    EXPECT_EQ(r.value("category"), "Address Labels");
}

TEST(RBPaperSizeController, A4ForAddressLabelsSetsThePageOnly)
{
    RBPaperSizeController editor(nullptr);
    editor.setDimensionInfo(labels());
    // Changing the paper replaces the page size but leaves the label size and the grid alone.
    editor.paperSizePopup()->setCurrentIndex(1);
    editor.paperSizePopupAction(1);
    const QVariantMap r = editor.dimensionInfo();
    EXPECT_EQ(r.value("paperSize"), "A4");
    EXPECT_EQ(value(r, "pageWidth"), 595.2755907);
    EXPECT_EQ(value(r, "labelWidth"), 189);
    EXPECT_EQ(integer(r, "numColumns"), 10);
}

TEST(RBPaperSizeController, FieldsTakeTheirLeadingNumber)
{
    RBPaperSizeController editor(nullptr);
    editor.setDimensionInfo(labels());
    // No action is called after these edits, so dimensionInfo itself has to pick up the pending
    // text. "3in" is read as 3 inches, or 216 points, and an empty field counts as 0.
    editor.labelWidthField()->setText("3in");
    editor.rowsField()->setText("");
    const QVariantMap r = editor.dimensionInfo();
    EXPECT_EQ(value(r, "labelWidth"), 216);
    EXPECT_EQ(integer(r, "numRows"), 0);
}

} // namespace
