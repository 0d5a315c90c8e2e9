// The editor keeps the exact stored lengths unless the user changed a field:
// each length field remembers the value it last showed, and only a field whose
// value differs from it is written back.
#include "labelora/shell/RBPaperSizeController.h"

#include "labelora/model/RBValueForms.h"
#include "labelora/shell/RBEnvelopeSizes.h"
#include "labelora/shell/RBLabelLayoutRecord.h"
#include "labelora/shell/RBLayoutSheetController.h"
#include "labelora/shell/RBProjectTypes.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QWidget>

#include <cmath>

namespace {

using rbproject::layoutSheetString;

// Upright page sizes in points. The A4 figures are 210 by 297 mm at 72/25.4 points each, rounded;
// they differ from the exact products by less than the millionth that sameSize allows, so 210 by
// 297 typed in millimetres still matches.
const QSizeF letterSize(612, 792);
const QSizeF a4Size(595.2755907, 841.88976399);

bool isEnvelopeCode(qint64 t)
{
    return t == 5 || t == 6;
}
bool isLetterheadCode(qint64 t)
{
    return t == 7 || t == 8;
}
// Codes without a label grid.
bool inE(qint64 t)
{
    return t >= 5 && t <= 8;
}
// Codes with a corner radius.
bool inR(qint64 t)
{
    return t == 3 || t == 4 || t == 11 || t == 12;
}
// inA and inB split the codes by orientation: A goes with the Horizontal button, B with Vertical.
// Letterheads run the other way round from the other pairs, 8 being horizontal and 7 upright.
// Codes in neither set, such as 17, never cause a swap of width and height.
bool inA(qint64 t)
{
    return t == 1 || t == 3 || t == 5 || t == 8 || t == 9 || t == 11 || t == 13;
}
bool inB(qint64 t)
{
    return t == 2 || t == 4 || t == 6 || t == 7 || t == 10 || t == 12 || t == 14;
}

double fieldValue(const QLineEdit* field)
{
    return rbvalues::realValue(field->text());
}

// Up to four decimals, trailing zeros dropped: what the field shows is what it reads back.
QString lengthText(double value)
{
    return rblayout::stripTrailingZerosFromString(QString::number(value, 'f', 4));
}

// Two standard sizes are the same when they agree to a millionth of a point,
// so that a size typed in millimetres or inches finds its table entry.
bool sameSize(const QSizeF& a, const QSizeF& b)
{
    return std::abs(a.width() - b.width()) < 1e-6 && std::abs(a.height() - b.height()) < 1e-6;
}

QLineEdit* addField(QWidget* parent, const QString& title, int x, int y)
{
    auto* label = new QLabel(title, parent);
    label->setGeometry(x, y, 110, 22);
    auto* field = new QLineEdit(parent);
    field->setGeometry(x + 112, y, 80, 22);
    return field;
}

} // namespace

// Ties a field to its key in the record and to the member that remembers the value last shown. The
// pointers lead into the controller, so entries are built afresh by lengthFields and not stored.
struct RBPaperSizeController::LengthField {
    QLineEdit* field;
    const char* key;
    double* shown;
};

// Only builds the controls. awakeFromNib is the separate second step that hides the corner radius
// group and tells the sheet controller.
RBPaperSizeController::RBPaperSizeController(RBLayoutSheetController* controller)
    : _controller(controller)
{
    buildInterface();
}

RBPaperSizeController::~RBPaperSizeController()
{
    // A view that the wizard has not taken into its sheet is the editor's.
    if (_mainView && !_mainView->parent())
        delete _mainView;
}

void RBPaperSizeController::buildInterface()
{
    _mainView = new QWidget;
    _mainView->resize(449, heightWithLabelGrid);

    _labelLayoutText = new QLabel(layoutSheetString(QStringLiteral("Label layout")), _mainView);
    _labelLayoutText->setGeometry(10, 10, 120, 22);
    _paperSizePopup = new QComboBox(_mainView);
    _paperSizePopup->setGeometry(132, 10, 150, 24);
    _unitsPopup = new QComboBox(_mainView);
    // The order of the items is the numbering that unitFactor uses: 0 inches, 1 millimetres, 2
    // points.
    _unitsPopup->addItems({ layoutSheetString(QStringLiteral("Inches")),
        layoutSheetString(QStringLiteral("Millimeters")), layoutSheetString(QStringLiteral("Points")) });
    _unitsPopup->setGeometry(300, 10, 130, 24);
    _cardTypePopup = new QComboBox(_mainView);
    // cardType and popupIndexForCardType depend on this order of items.
    _cardTypePopup->addItems(
        { layoutSheetString(QStringLiteral("Labels")), layoutSheetString(QStringLiteral("Rounded Labels")),
            layoutSheetString(QStringLiteral("Envelope")), layoutSheetString(QStringLiteral("Letterhead")) });
    _cardTypePopup->setGeometry(10, 46, 150, 24);
    _orientationMatrix = new QButtonGroup(_mainView);
    auto* horizontal = new QRadioButton(layoutSheetString(QStringLiteral("Horizontal")), _mainView);
    auto* vertical = new QRadioButton(layoutSheetString(QStringLiteral("Vertical")), _mainView);
    horizontal->setGeometry(180, 46, 120, 24);
    vertical->setGeometry(300, 46, 120, 24);
    _orientationMatrix->addButton(horizontal, 0);
    _orientationMatrix->addButton(vertical, 1);
    horizontal->setChecked(true);
    _labelWidthField = addField(_mainView, layoutSheetString(QStringLiteral("Label width")), 10, 90);
    _labelHeightField = addField(_mainView, layoutSheetString(QStringLiteral("Label height")), 10, 124);

    _nonEnvelopeControls = new QWidget(_mainView);
    _nonEnvelopeControls->setGeometry(0, heightWithoutGroups, 449, heightWithLabelGrid - heightWithoutGroups);
    _rowsField = addField(_nonEnvelopeControls, layoutSheetString(QStringLiteral("Rows")), 10, 4);
    _columnsField = addField(_nonEnvelopeControls, layoutSheetString(QStringLiteral("Columns")), 225, 4);
    _topMarginField = addField(_nonEnvelopeControls, layoutSheetString(QStringLiteral("Top margin")), 10, 44);
    _leftMarginField
        = addField(_nonEnvelopeControls, layoutSheetString(QStringLiteral("Left margin")), 225, 44);
    _hSpaceField
        = addField(_nonEnvelopeControls, layoutSheetString(QStringLiteral("Horizontal space")), 10, 84);
    _vSpaceField
        = addField(_nonEnvelopeControls, layoutSheetString(QStringLiteral("Vertical space")), 225, 84);

    _cornerRadiusControls = new QWidget(_mainView);
    _cornerRadiusControls->setGeometry(
        0, heightWithLabelGrid, 449, heightWithCornerRadius - heightWithLabelGrid);
    _cornerRadiusField
        = addField(_cornerRadiusControls, layoutSheetString(QStringLiteral("Corner radius")), 10, 6);

    fillPaperSizePopup({ layoutSheetString(QStringLiteral("US Letter")), QStringLiteral("A4") }, false);

    // activated and idClicked report the user's choices only, so the setCurrentIndex and
    // setChecked calls in this class start no action. Where one is wanted, as in labelSizeAction,
    // it is called directly.
    connect(_paperSizePopup, &QComboBox::activated, this, [this](int item) { paperSizePopupAction(item); });
    connect(_unitsPopup, &QComboBox::activated, this, [this] { unitPopupAction(); });
    connect(_cardTypePopup, &QComboBox::activated, this, [this] { cardTypeAction(); });
    connect(_orientationMatrix, &QButtonGroup::idClicked, this, [this] { cardTypeAction(); });
    connect(_labelWidthField, &QLineEdit::editingFinished, this, [this] { labelSizeAction(); });
    connect(_labelHeightField, &QLineEdit::editingFinished, this, [this] { labelSizeAction(); });
}

// Leaves the label grid shown and the corner radius group hidden. The first setDimensionInfo
// relies on this: it passes -1 as the old type, which counts as a type with a grid and no corner
// radius, and toggleControlsForNewCardType changes only what differs from that.
void RBPaperSizeController::awakeFromNib()
{
    showCornerRadius(false);
    if (_controller)
        _controller->paperSizeNibLoaded();
}

QRadioButton* RBPaperSizeController::orientationColumn(int column) const
{
    // The cast holds because buildInterface puts only radio buttons into this group.
    return static_cast<QRadioButton*>(_orientationMatrix->button(column));
}

void RBPaperSizeController::setOrientationColumn(int column)
{
    if (QAbstractButton* button = _orientationMatrix->button(column))
        button->setChecked(true);
}

int RBPaperSizeController::orientationColumnSelected() const
{
    // With no button checked the id is -1, which counts as column 0.
    return _orientationMatrix->checkedId() == 1 ? 1 : 0;
}

// Points per unit: multiply to store a field's value, divide to show it. At 72 points an inch, 4
// inches are stored as 288. An unknown item, such as -1, counts as inches.
double RBPaperSizeController::unitFactor(int unitItem) const
{
    switch (unitItem) {
    case 1:
        return rblayout::pointsPerMillimetre;
    case 2:
        return 1;
    default:
        return rblayout::pointsPerInch;
    }
}

QList<RBPaperSizeController::LengthField> RBPaperSizeController::lengthFields()
{
    return {
        { _labelWidthField, "labelWidth", &_origLabelWidth },
        { _labelHeightField, "labelHeight", &_origLabelHeight },
        { _topMarginField, "topMargin", &_origTopMargin },
        { _leftMarginField, "leftMargin", &_origLeftMargin },
        { _hSpaceField, "hLabelSpace", &_origHLabelSpace },
        { _vSpaceField, "vLabelSpace", &_origVLabelSpace },
        { _cornerRadiusField, "cornerRadius", &_origCornerRadius },
    };
}

// ---- The record ----

void RBPaperSizeController::setDimensionInfo(const QVariantMap& record)
{
    // The old type tells which groups the controls show now, so it must be read before the record
    // is replaced.
    const qint64 old = _hasRecord ? rblayout::integerValue(_dimensionInfo, QStringLiteral("labelType")) : -1;
    _dimensionInfo = record;
    _hasRecord = true;
    const QString category = _dimensionInfo.value(QStringLiteral("category")).toString();
    // Envelopes and letterheads are a single label covering the page, so a grid or margins left in
    // the record are reset.
    if (category == QLatin1String("Envelopes") || category == QLatin1String("Letterhead")) {
        _dimensionInfo.insert(QStringLiteral("numRows"), qint64(1));
        _dimensionInfo.insert(QStringLiteral("numColumns"), qint64(1));
        for (const char* key : { "topMargin", "leftMargin", "hLabelSpace", "vLabelSpace", "cornerRadius",
                 "innerDiameter", "outerDiameter" })
            _dimensionInfo.insert(QLatin1String(key), 0.0);
    }
    // One index serves both pop-ups, as each has its American choice at 0 and its metric one at 1:
    // a paper size starting with "Letter" selects US Letter and inches, any other A4 and
    // millimetres.
    const int system
        = _dimensionInfo.value(QStringLiteral("paperSize")).toString().startsWith(QLatin1String("Letter"))
        ? 0
        : 1;
    _paperSizePopup->setCurrentIndex(system);
    _unitsPopup->setCurrentIndex(system);

    qint64 t = rblayout::integerValue(_dimensionInfo, QStringLiteral("labelType"));
    // A record without a type gets one from its category, so an untyped letterhead becomes 7, the
    // upright one.
    if (t == 0) {
        t = category == QLatin1String("Envelopes")     ? 5
            : category == QLatin1String("Letterhead")  ? 7
            : category == QLatin1String("Disc Labels") ? 17
                                                       : 1;
    }
    const bool column0 = t == 1 || t == 3 || t == 5 || t == 8 || t == 9 || t == 11 || t == 13 || t == 18;
    setOrientationColumn(column0 ? 0 : 1);
    // Nothing may be saved here: the fields still hold the previous record's text, and its rows
    // and columns would land in the new one. It also has to come before the toggle, whose
    // labelSizeAction reads the width and height from the fields.
    updateDimensionFields(false);
    toggleControlsForNewCardType(t, old);
    _cardTypePopup->setCurrentIndex(popupIndexForCardType(t));
}

QVariantMap RBPaperSizeController::dimensionInfo()
{
    // Text still in the fields counts too, so reading the record also updates it.
    saveDimensions();
    return _dimensionInfo;
}

// The code follows from the pop-up and the orientation together: Rounded Labels with Vertical
// gives 4. For Letterhead the horizontal column gives the higher code, 8, in step with the places
// that turn the page for 8.
qint64 RBPaperSizeController::cardType() const
{
    const bool column0 = orientationColumnSelected() == 0;
    switch (_cardTypePopup->currentIndex()) {
    case 0:
        return column0 ? 1 : 2;
    case 1:
        return column0 ? 3 : 4;
    case 2:
        return column0 ? 5 : 6;
    case 3:
        return column0 ? 8 : 7;
    default:
        return 1;
    }
}

// Both orientations of a kind share an item, as the radio buttons carry the orientation. Codes
// without a case of their own, such as 17, show as Labels.
int RBPaperSizeController::popupIndexForCardType(qint64 t)
{
    switch (t) {
    case 3:
    case 4:
    case 9:
    case 10:
        return 1;
    case 5:
    case 6:
        return 2;
    case 7:
    case 8:
    case 11:
    case 12:
        return 3;
    case 13:
    case 14:
        return 4;
    default:
        return 0;
    }
}

// The size in points, upright, with the shorter side as the width; callers turn it for code 5. An
// index outside the table gives the first entry.
QSizeF RBPaperSizeController::envelopeSize(int index)
{
    if (index < 0 || index >= rbenvelopes::envelopeSizeCount)
        index = 0;
    const rbenvelopes::EnvelopeSize& e = rbenvelopes::envelopeSizes[index];
    const double factor = e.inches ? rblayout::pointsPerInch : rblayout::pointsPerCentimetre;
    return QSizeF(e.shorterSide * factor, e.longerSide * factor);
}

QString RBPaperSizeController::envelopeTitle(int index)
{
    if (index < 0 || index >= rbenvelopes::envelopeSizeCount)
        index = 0;
    return QLatin1String(rbenvelopes::envelopeSizes[index].title);
}

void RBPaperSizeController::updateDimensionFields(bool saveFirst)
{
    if (saveFirst)
        saveDimensions();
    // This must follow the save, which still needs the old unit to read the text in the fields.
    _shownUnit = _unitsPopup->currentIndex();
    const double f = unitFactor(_shownUnit);
    _cardTypePopup->setCurrentIndex(
        popupIndexForCardType(rblayout::integerValue(_dimensionInfo, QStringLiteral("labelType"))));
    // The remembered value is read back from the text, not taken from the record, so that rounding
    // does not look like an edit. An A4 width of 595.2755907 points shows as 8.2677 inches; unless
    // the field changes, saveDimensions leaves the stored length alone instead of writing 8.2677 *
    // 72 = 595.2744.
    for (const LengthField& l : lengthFields()) {
        l.field->setText(lengthText(rblayout::realValue(_dimensionInfo, QLatin1String(l.key)) / f));
        *l.shown = fieldValue(l.field);
    }
    _rowsField->setText(QString::number(rblayout::integerValue(_dimensionInfo, QStringLiteral("numRows"))));
    _columnsField->setText(
        QString::number(rblayout::integerValue(_dimensionInfo, QStringLiteral("numColumns"))));
}

void RBPaperSizeController::saveDimensions()
{
    // The fields hold text in the unit they were filled in, which a change of
    // the unit pop-up has not yet reached.
    const double f = unitFactor(_shownUnit);
    const qint64 t = cardType();
    _dimensionInfo.insert(QStringLiteral("labelType"), t);
    if (isLetterheadCode(t))
        _dimensionInfo.insert(QStringLiteral("category"), QStringLiteral("Letterhead"));
    else if (isEnvelopeCode(t))
        _dimensionInfo.insert(QStringLiteral("category"), QStringLiteral("Envelopes"));
    else if (t >= 1 && t <= 4)
        _dimensionInfo.insert(QStringLiteral("category"), QStringLiteral("Address Labels"));
    for (const LengthField& l : lengthFields()) {
        // Both sides of the comparison come from text through fieldValue, so an untouched field
        // gives exactly the same number and plain inequality is enough.
        const double value = fieldValue(l.field);
        if (value != *l.shown)
            _dimensionInfo.insert(QLatin1String(l.key), value * f);
        *l.shown = value;
    }
    // Rows and columns are whole numbers without a unit or rounding, so they are written back at
    // every save, changed or not. cardTypeAction has to allow for that.
    _dimensionInfo.insert(QStringLiteral("numRows"), rbvalues::integerValue(_rowsField->text()));
    _dimensionInfo.insert(QStringLiteral("numColumns"), rbvalues::integerValue(_columnsField->text()));
}

// ---- Controls ----

void RBPaperSizeController::fillPaperSizePopup(const QStringList& titles, bool withCustom)
{
    _paperSizePopup->clear();
    _paperSizePopup->addItems(titles);
    if (withCustom) {
        // The separator takes an index of its own: after two titles it is item 2 and Custom is
        // item 3. labelSizeAction counts on this when it selects n + 1.
        _paperSizePopup->insertSeparator(_paperSizePopup->count());
        _paperSizePopup->addItem(layoutSheetString(QStringLiteral("Custom")));
    }
}

// Compares the old type with the new one and moves only the groups whose visibility changes, then
// refits the paper size pop-up when the kind changes. From 1 to 2 no group moves; from 1 to 3 only
// the corner radius appears.
void RBPaperSizeController::toggleControlsForNewCardType(qint64 t, qint64 old)
{
    if (inE(old) != inE(t)) {
        if (inR(old) == inR(t)) {
            showNonEnvelopeControls(!inE(t));
        } else if (!inE(t)) {
            // The grid comes first because each call sets the height of the view: the corner
            // radius group, which lies lower, must have the last word or it would be cut off.
            showNonEnvelopeControls(true);
            showCornerRadius(inR(t));
        } else {
            // From 3 to 5, say, both groups go. The corner radius group is moved away directly, as
            // showCornerRadius would first set the height for a visible grid; the next call sets
            // the final height.
            moveGroup(_cornerRadiusControls, false);
            showNonEnvelopeControls(false);
        }
    } else if (inR(old) != inR(t)) {
        showCornerRadius(inR(t));
    }
    // Stored before labelSizeAction runs, since that method and paperSizePopupAction take the type
    // from the record, not from the controls.
    _dimensionInfo.insert(QStringLiteral("labelType"), t);

    if (isEnvelopeCode(t)) {
        if (!isEnvelopeCode(old)) {
            QStringList titles;
            for (int i = 0; i < envelopeCount; ++i)
                titles.append(envelopeTitle(i));
            fillPaperSizePopup(titles, true);
            _labelLayoutText->setText(layoutSheetString(QStringLiteral("Envelope size")));
        }
        labelSizeAction();
    } else if (isLetterheadCode(t)) {
        if (!isLetterheadCode(old)) {
            fillPaperSizePopup(
                { layoutSheetString(QStringLiteral("US Letter")), QStringLiteral("A4") }, true);
            _labelLayoutText->setText(layoutSheetString(QStringLiteral("Letterhead size")));
        }
        labelSizeAction();
    } else if (isEnvelopeCode(old) || isLetterheadCode(old)) {
        fillPaperSizePopup({ layoutSheetString(QStringLiteral("US Letter")), QStringLiteral("A4") }, false);
        _labelLayoutText->setText(layoutSheetString(QStringLiteral("Label layout")));
    }
}

void RBPaperSizeController::setHoldingHeight(int height)
{
    // The top edge stays where it is.
    const QRect frame = _mainView->geometry();
    _mainView->setGeometry(frame.x(), frame.y(), frame.width(), height);
    _mainView->update();
}

// A hidden group is also moved to hiddenGroupPosition, so its place has to be set again when it
// returns; x, width and height stay as they were.
void RBPaperSizeController::moveGroup(QWidget* group, bool shown)
{
    const QRect frame = group->geometry();
    const int y = shown ? (group == _cornerRadiusControls ? heightWithLabelGrid : heightWithoutGroups)
                        : hiddenGroupPosition;
    group->setGeometry(frame.x(), y, frame.width(), frame.height());
    group->setVisible(shown);
}

void RBPaperSizeController::showGroup(QWidget* group, bool show, int heightShown, int heightHidden)
{
    // Growing makes room before the group appears; shrinking hides it first.
    if (show) {
        setHoldingHeight(heightShown);
        moveGroup(group, true);
    } else {
        moveGroup(group, false);
        setHoldingHeight(heightHidden);
    }
}

// Both heights assume that the label grid is visible above this group, so call it only for types
// with a grid.
void RBPaperSizeController::showCornerRadius(bool show)
{
    showGroup(_cornerRadiusControls, show, heightWithCornerRadius, heightWithLabelGrid);
}

void RBPaperSizeController::showNonEnvelopeControls(bool show)
{
    showGroup(_nonEnvelopeControls, show, heightWithLabelGrid, heightWithoutGroups);
}

// ---- Actions ----

void RBPaperSizeController::paperSizePopupAction(int a)
{
    const qint64 t = rblayout::integerValue(_dimensionInfo, QStringLiteral("labelType"));
    // For labels the two items choose just the paper. For letterheads the Custom item, 3, matches
    // neither branch, so the record stays as it is until a size is typed.
    if (t <= 4 || (isLetterheadCode(t) && a <= 1)) {
        QSizeF size = a == 0 ? letterSize : a4Size;
        if (t == 8)
            size.transpose();
        _dimensionInfo.insert(
            QStringLiteral("paperSize"), a == 0 ? QStringLiteral("Letter") : QStringLiteral("A4"));
        _dimensionInfo.insert(QStringLiteral("pageWidth"), size.width());
        _dimensionInfo.insert(QStringLiteral("pageHeight"), size.height());
        if (isLetterheadCode(t)) {
            _dimensionInfo.insert(QStringLiteral("labelWidth"), size.width());
            _dimensionInfo.insert(QStringLiteral("labelHeight"), size.height());
            updateDimensionFields(true);
        }
    } else if (isEnvelopeCode(t) && a <= envelopeCount - 1) {
        QSizeF size = envelopeSize(a);
        if (t == 5)
            size.transpose();
        // An envelope's paper size records only its family of units, not its page: one measured in
        // centimetres stores "A4", from which setDimensionInfo later selects millimetres.
        _dimensionInfo.insert(QStringLiteral("paperSize"),
            rbenvelopes::envelopeSizes[a].inches ? QStringLiteral("Letter") : QStringLiteral("A4"));
        for (const char* key : { "pageWidth", "labelWidth" })
            _dimensionInfo.insert(QLatin1String(key), size.width());
        for (const char* key : { "pageHeight", "labelHeight" })
            _dimensionInfo.insert(QLatin1String(key), size.height());
        updateDimensionFields(true);
    }
}

void RBPaperSizeController::unitPopupAction()
{
    // The save reads the fields in the old unit before they are refilled in the new one: 4 inches
    // are kept as 288 points and then show as 101.6 millimetres.
    updateDimensionFields(true);
}

void RBPaperSizeController::cardTypeAction()
{
    const qint64 t = cardType();
    // Read before saveDimensions below, which already writes the new type into the record.
    const qint64 old = rblayout::integerValue(_dimensionInfo, QStringLiteral("labelType"));
    if (t == old)
        return;
    // Only a change of orientation swaps the sides; going from 1 to 3 or 5 keeps them. Saving
    // first puts text just typed into the record, so that it is swapped as well. A page of 612 by
    // 792 with 10 rows and 3 columns becomes 792 by 612 with 3 rows and 10 columns.
    if ((inB(t) && inA(old)) || (inB(old) && inA(t))) {
        saveDimensions();
        auto swapReals = [this](const char* a, const char* b) {
            const double first = rblayout::realValue(_dimensionInfo, QLatin1String(a));
            _dimensionInfo.insert(QLatin1String(a), rblayout::realValue(_dimensionInfo, QLatin1String(b)));
            _dimensionInfo.insert(QLatin1String(b), first);
        };
        swapReals("pageWidth", "pageHeight");
        swapReals("labelWidth", "labelHeight");
        swapReals("topMargin", "leftMargin");
        const qint64 rows = rblayout::integerValue(_dimensionInfo, QStringLiteral("numRows"));
        _dimensionInfo.insert(
            QStringLiteral("numRows"), rblayout::integerValue(_dimensionInfo, QStringLiteral("numColumns")));
        _dimensionInfo.insert(QStringLiteral("numColumns"), rows);
        // The record already holds the kind shown; refilling keeps the pop-up on it.
        _dimensionInfo.insert(QStringLiteral("labelType"), t);
        // Saving first would undo part of the swap: the fields still show the old rows and
        // columns, and saveDimensions writes those back every time.
        updateDimensionFields(false);
    }
    toggleControlsForNewCardType(t, old);
}

void RBPaperSizeController::labelSizeAction()
{
    const qint64 t = rblayout::integerValue(_dimensionInfo, QStringLiteral("labelType"));
    // On a label sheet the label's size says nothing about the paper.
    if (!isEnvelopeCode(t) && !isLetterheadCode(t))
        return;
    const int n = isEnvelopeCode(t) ? envelopeCount : 2;
    const double f = unitFactor(_shownUnit);
    const QSizeF typed(fieldValue(_labelWidthField) * f, fieldValue(_labelHeightField) * f);
    for (int i = 0; i < n; ++i) {
        QSizeF standard = isEnvelopeCode(t) ? envelopeSize(i) : (i == 0 ? letterSize : a4Size);
        // The table sizes are upright, so they are turned for the two horizontal types before the
        // comparison.
        if (t == 5 || t == 8)
            standard.transpose();
        if (sameSize(standard, typed)) {
            // Selecting the item in code sends no activated signal, so the action is called here.
            // It refills the fields with setText, which does not send editingFinished, and so does
            // not lead back here.
            _paperSizePopup->setCurrentIndex(i);
            paperSizePopupAction(i);
            return;
        }
    }
    // No standard size fits: item n is the separator, n + 1 is Custom. The page takes the typed
    // size at once; an edited label size reaches the record with the next saveDimensions.
    _paperSizePopup->setCurrentIndex(n + 1);
    _dimensionInfo.insert(QStringLiteral("pageWidth"), typed.width());
    _dimensionInfo.insert(QStringLiteral("pageHeight"), typed.height());
}
