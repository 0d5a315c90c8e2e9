// RBDocument's document-wide settings: the paper layout record and the sizes
// derived from it, the page setup and its orientation rules, the background
// and its placeholder, and the project, envelope, imported-text and
// activity-report options.
#include "labelora/model/RBDocument.h"

#include "labelora/model/RBValueForms.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ImageResources.h"

#include <QBuffer>

using platform::Color;
using platform::ColorRef;

namespace {

// How a label type wants the page turned (expected orientation, vertical flag
// and whether the record's dimensions are swapped); nullopt keeps the old one.
struct OrientationRule {
    std::optional<platform::PaperOrientation> expected;
    bool vertical = false;
    bool swapsDimensions = false;
};

// The third field reaches chooseBlankLayout negated. Type 2, for example, expects landscape:
// turned to portrait, it has its dimensions swapped and gets false as the fourth argument, while
// type 8 swaps too but passes true.
OrientationRule orientationRuleForLabelType(qint64 labelType)
{
    using platform::PaperOrientation;
    switch (labelType) {
    case 2:
    case 4:
    case 10:
    case 12:
    case 14:
        return { PaperOrientation::Landscape, true, true };
    case 6:
        return { PaperOrientation::Portrait, true, true };
    case 8:
        return { PaperOrientation::Landscape, false, true };
    case 18:
    case 5:
        return { PaperOrientation::Landscape, false, false };
    // With no fixed expectation the old orientation stands in, so for these types an actual turn,
    // in either direction, triggers the new layout. The types above react only when the new page
    // differs from their own orientation, even if the page was not turned at all.
    case 7:
        return { std::nullopt, true, false };
    case 17:
        return { std::nullopt, true, true };
    default:
        return { std::nullopt, false, false };
    }
}

} // namespace

// Fields are written directly rather than through the setters, so the starting values leave no
// undo steps and no change mark behind.
void RBDocument::initializeSettings()
{
    const QSizeF paper = platform::PrintInfo::sharedPrintInfo()->paperSize();
    // The keys here are the ones that dimensionValue, documentSize and setPrintInfo look up by
    // name, so a renamed key must change in those places too. The grid fills a Letter sheet in
    // points: 54 + 2 * 252 + 54 = 612 across and 36 + 5 * 144 + 36 = 792 down.
    _dimensionInfo = {
        { QStringLiteral("documentType"), qint64(1) },
        { QStringLiteral("paperManufacturer"), QStringLiteral("QUOM") },
        { QStringLiteral("paperCode"), QStringLiteral("0") },
        { QStringLiteral("paperSize"), QStringLiteral("Letter") },
        { QStringLiteral("pageWidth"), paper.width() },
        { QStringLiteral("pageHeight"), paper.height() },
        { QStringLiteral("labelType"), qint64(1) },
        { QStringLiteral("startLabel"), qint64(1) },
        { QStringLiteral("labelDirection"), qint64(1) },
        { QStringLiteral("labelWidth"), 252.0 },
        { QStringLiteral("labelHeight"), 144.0 },
        { QStringLiteral("numRows"), qint64(5) },
        { QStringLiteral("numColumns"), qint64(2) },
        { QStringLiteral("topMargin"), 36.0 },
        { QStringLiteral("leftMargin"), 54.0 },
        { QStringLiteral("hLabelSpace"), 0.0 },
        { QStringLiteral("vLabelSpace"), 0.0 },
        { QStringLiteral("cornerRadius"), 0.0 },
        { QStringLiteral("innerDiameter"), 0.0 },
        { QStringLiteral("outerDiameter"), 0.0 },
    };
    _backgroundColor = Color::redColor();
    const platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    // The cast keeps the low eight bits, the same narrowing that setDrawAuxiliaryInfo applies
    // before it writes this default back.
    _drawAuxiliaryInfo = static_cast<quint8>(defaults.integerForKey(QStringLiteral("Draw Auxiliary Info")));
    _calendarColorTextType = defaults.integerForKey(QStringLiteral("CalendarColorTextType"));
    _activityHeaderFont
        = { platform::localizedString(QStringLiteral("Helvetica-Bold"), QStringLiteral("Misc")), 10 };
    _activityHeaderColor = Color::grayColor();
}

// Layout record and sizes.

void RBDocument::setDimensionInfo(const QVariantMap& layout)
{
    registerUndo([old = _dimensionInfo](RBDocument& d) { d.setDimensionInfo(old); });
    _dimensionInfo = layout;
    undoManager()->setActionName(
        platform::localizedString(QStringLiteral("Change Dimensions"), QStringLiteral("UndoStrings")));
    // The windows are told only after the new record is stored, so whatever they read from the
    // document is already the new layout. Controllers of another class fail the cast and are
    // skipped.
    for (platform::WindowController* controller : windowControllers()) {
        if (auto* window = dynamic_cast<RBDocumentWindowDelegate*>(controller))
            window->setupForDocument();
    }
}

// A missing key arrives at realValue as an invalid QVariant, so that helper decides what an absent
// dimension counts as.
double RBDocument::dimensionValue(const QString& key) const
{
    return rbvalues::realValue(_dimensionInfo.value(key));
}

qint64 RBDocument::dimensionType() const
{
    return rbvalues::integerValue(_dimensionInfo.value(QStringLiteral("documentType")));
}

QSizeF RBDocument::documentSize() const
{
    return { rbvalues::floatValue(_dimensionInfo.value(QStringLiteral("pageWidth"))),
        rbvalues::floatValue(_dimensionInfo.value(QStringLiteral("pageHeight"))) };
}

// For document type 1 the design surface is a single label, 252 by 144 with the initial record.
// For the other types it is the whole page, which makes documentSize the one to use when the sheet
// itself is meant.
QSizeF RBDocument::editableDocumentSize() const
{
    if (dimensionType() == 1)
        return { dimensionValue(QStringLiteral("labelWidth")),
            dimensionValue(QStringLiteral("labelHeight")) };
    return { dimensionValue(QStringLiteral("pageWidth")), dimensionValue(QStringLiteral("pageHeight")) };
}

// Page setup.

platform::PrintInfoRef RBDocument::printInfo()
{
    platform::PrintInfoRef current = platform::Document::printInfo();
    if (current == platform::PrintInfo::sharedPrintInfo()) {
        current = current->copy();
        // The base setter is called by name because the override below calls printInfo() itself
        // and would also refresh windows and perhaps lay the design out again.
        platform::Document::setPrintInfo(current);
    }
    return current;
}

// Works through the old and new orientations first and hands the new setup to the base last. Until
// then printInfo() still returns the old setup, also to the window calls made in between.
void RBDocument::setPrintInfo(platform::PrintInfoRef printInfo)
{
    if (!printInfo)
        return;
    // 1. The two orientations.
    const platform::PaperOrientation oldOrientation = this->printInfo()->orientation();
    const platform::PaperOrientation newOrientation = printInfo->orientation();
    // 2. The windows follow.
    for (platform::WindowController* controller : windowControllers()) {
        if (auto* window = dynamic_cast<RBDocumentWindowDelegate*>(controller))
            window->setupForDocument();
    }
    // 3. What the label type expects.
    RBDocumentWindowDelegate* window = windowController();
    // Without a main window, or while ourSetPrintInfo holds the flag down, the design is left
    // alone and the page setup is merely stored.
    if (window && _updateDocumentForPrintInfoChanges) {
        const OrientationRule rule
            = orientationRuleForLabelType(rbvalues::integerValue(_dimensionInfo.value("labelType")));
        const platform::PaperOrientation expected = rule.expected.value_or(oldOrientation);
        // 4. A page turned against it re-lays the design out.
        if (expected != newOrientation) {
            // The swap comes first because chooseBlankLayout is given the same record and should
            // start from the turned dimensions.
            if (rule.swapsDimensions)
                window->swapDimensionsInDict(_dimensionInfo);
            window->chooseBlankLayout(_dimensionInfo, false, 0, !rule.vertical, false);
        }
    }
    // 5. Stored in any case.
    platform::Document::setPrintInfo(std::move(printInfo));
}

// Stores a page setup without touching the design: the flag makes setPrintInfo skip the label type
// check, while the windows are still refreshed. The flag ends up true whatever it was before, so
// calls cannot be nested to keep it down for longer.
void RBDocument::ourSetPrintInfo(platform::PrintInfoRef printInfo)
{
    _updateDocumentForPrintInfoChanges = false;
    setPrintInfo(std::move(printInfo));
    _updateDocumentForPrintInfoChanges = true;
}

// Background and placeholder.

void RBDocument::setBackgroundColor(const ColorRef& color)
{
    registerUndo([old = _backgroundColor](RBDocument& d) { d.setBackgroundColor(old); });
    _backgroundColor = color;
    markChanged();
    if (_drawBackgroundColor)
        postRedrawGraphicViews();
}

void RBDocument::setDrawBackgroundColor(bool draw)
{
    registerUndo([old = _drawBackgroundColor](RBDocument& d) { d.setDrawBackgroundColor(old); });
    _drawBackgroundColor = draw;
    markChanged();
    postRedrawGraphicViews();
}

// Concerns printed output, so unlike its neighbours it posts no redraw.
void RBDocument::setPrintBackgroundColor(bool print)
{
    registerUndo([old = _printBackgroundColor](RBDocument& d) { d.setPrintBackgroundColor(old); });
    _printBackgroundColor = print;
    markChanged();
}

void RBDocument::setBackgroundImageScaling(qint64 scaling)
{
    registerUndo([old = _backgroundImageScaling](RBDocument& d) { d.setBackgroundImageScaling(old); });
    _backgroundImageScaling = scaling;
    markChanged();
    postRedrawGraphicViews();
}

void RBDocument::setBackgroundImageTransparency(double transparency)
{
    registerUndo(
        [old = _backgroundImageTransparency](RBDocument& d) { d.setBackgroundImageTransparency(old); });
    _backgroundImageTransparency = transparency;
    markChanged();
    postRedrawGraphicViews();
}

// Equal values return early and add no empty undo step. That matters to
// setPlaceholderPatternIndex, which ends by calling this with the value it found at the start,
// usually the one still in place.
void RBDocument::setHasBackgroundPlaceholder(bool placeholder)
{
    if (placeholder == _hasBackgroundPlaceholder)
        return;
    registerUndo([old = _hasBackgroundPlaceholder](RBDocument& d) { d.setHasBackgroundPlaceholder(old); });
    _hasBackgroundPlaceholder = placeholder;
}

// The setters for label, position and direction share one pattern: leave early when nothing
// changes, let setUndoably write the field with this setter named for the way back, then mark and
// redraw. A new style field should pass its own setter, or undo would skip the mark and the
// redraw.
void RBDocument::setPlaceholderLabel(const QString& label)
{
    if (_placeholderStyle.hasLabel(label))
        return;
    _placeholderStyle.setUndoably(*this, &RBDocument::registerUndo, &RBPlaceholderStyle::label, label,
        &RBDocument::setPlaceholderLabel);
    markChanged();
    postRedrawGraphicViews();
}

void RBDocument::setPlaceholderLabelPosition(qint64 position)
{
    if (position == _placeholderStyle.labelPosition)
        return;
    _placeholderStyle.setUndoably(*this, &RBDocument::registerUndo, &RBPlaceholderStyle::labelPosition,
        position, &RBDocument::setPlaceholderLabelPosition);
    markChanged();
    postRedrawGraphicViews();
}

void RBDocument::setPlaceholderLabelIsVertical(bool vertical)
{
    if (vertical == _placeholderStyle.labelIsVertical)
        return;
    _placeholderStyle.setUndoably(*this, &RBDocument::registerUndo, &RBPlaceholderStyle::labelIsVertical,
        vertical, &RBDocument::setPlaceholderLabelIsVertical);
    markChanged();
    postRedrawGraphicViews();
}

// There is no equality test here, so passing the current colour again still marks the document and
// redraws.
void RBDocument::setPlaceholderLabelColor(const ColorRef& color)
{
    _placeholderStyle.setUndoably(*this, &RBDocument::registerUndo, &RBPlaceholderStyle::labelColor, color,
        &RBDocument::setPlaceholderLabelColor);
    markChanged();
    postRedrawGraphicViews();
}

// The placeholder colour also drives the real background. A null colour switches background
// drawing off and stores white, so _backgroundColor does not become null by this route.
void RBDocument::setPlaceholderColor(const ColorRef& color)
{
    _placeholderStyle.setUndoably(*this, &RBDocument::registerUndo, &RBPlaceholderStyle::color, color,
        &RBDocument::setPlaceholderColor);
    // The flag goes first because setBackgroundColor looks at it to decide on a redraw. Change
    // mark and redraw come from these two calls, which is why none follow here.
    setDrawBackgroundColor(color != nullptr);
    setBackgroundColor(color ? color : Color::whiteColor());
}

void RBDocument::setPlaceholderPatternIndex(qint64 index)
{
    // Remembered now and put back on the last line, so that the flag comes out unchanged whatever
    // the background setters in between do to it.
    const bool placeholder = _hasBackgroundPlaceholder;
    _placeholderStyle.setUndoably(*this, &RBDocument::registerUndo, &RBPlaceholderStyle::patternIndex, index,
        &RBDocument::setPlaceholderPatternIndex);
    // Index 0 means no pattern and clears the image path. Another index picks a resource by
    // number, so 3 loads PlaceholderPattern3.
    if (index != 0) {
        setBackgroundImageScaling(1);
        const QImage pattern = platform::imageNamed(QStringLiteral("PlaceholderPattern%1").arg(index));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        // The image is encoded in memory and then written as a picture file, because the
        // background takes a path. The tests run in order: a null image is not saved, and a failed
        // save writes no file. Either way the name is empty, a warning is logged and
        // setBackgroundImagePath is not called.
        const QString file = pattern.isNull() || !pattern.save(&buffer, "PNG")
            ? QString()
            : writeAutoRecoverPicture(png, QStringLiteral("png"));
        if (file.isEmpty())
            platform::logWarning(QStringLiteral("The placeholder pattern %1 could not be made.").arg(index));
        else
            setBackgroundImagePath(file, true);
    } else {
        setBackgroundImagePath(QString(), true);
    }
    setHasBackgroundPlaceholder(placeholder);
}

// Project, envelope and print options.

void RBDocument::setProjectDescription(const std::optional<QVariantMap>& description)
{
    _projectDescription = description;
}

// The narrowed value is what gets stored and written to the defaults, so a code of 257 ends up as
// 1 in both. Pass false to change this document alone.
void RBDocument::setDrawAuxiliaryInfo(qint64 code, bool updateUserDefaults)
{
    _drawAuxiliaryInfo = static_cast<quint8>(code);
    if (updateUserDefaults)
        platform::UserDefaults::standardUserDefaults().setInteger(
            _drawAuxiliaryInfo, QStringLiteral("Draw Auxiliary Info"));
}

void RBDocument::setLabelRepeatCount(qint64 count)
{
    _labelRepeatCount = count;
    markChanged();
}

// Imported text.

void RBDocument::setImportTextArray(const std::optional<QStringList>& rows, qint64 numImportColumns)
{
    _importTextArray = rows;
    _numImportColumns = numImportColumns;
}

// The pointer may be null when the count is not wanted. Otherwise the count is written even if
// there is no text.
std::optional<QStringList> RBDocument::importTextArrayAndColumnCount(qint64* numImportColumns) const
{
    if (numImportColumns)
        *numImportColumns = _numImportColumns;
    return _importTextArray;
}

QString RBDocument::stringForImportColumn(qint64 column, qint64 recordIndex) const
{
    // The column check also keeps a column that is too large from reading into the next record,
    // and with a count of 0 it turns every column away.
    if (!_importTextArray || column < 0 || column >= _numImportColumns || recordIndex < 0)
        return {};
    // With 3 columns, column 1 of record 2 is entry 1 + 2 * 3 = 7. A last record that is cut short
    // gives empty strings for its absent columns.
    const qint64 position = column + recordIndex * _numImportColumns;
    return position < _importTextArray->size() ? _importTextArray->at(position) : QString();
}

// Activity report.

void RBDocument::setActivityStartDate(const QDateTime& date)
{
    _activityStartDate = date.isValid() ? QDateTime(date.toLocalTime().date(), QTime(0, 0, 0)) : QDateTime();
    markChanged();
}

// Ends on the last full second of the local day, so that together with the start date the range
// covers whole days. The same day for both gives 00:00:00 to 23:59:59.
void RBDocument::setActivityEndDate(const QDateTime& date)
{
    _activityEndDate = date.isValid() ? QDateTime(date.toLocalTime().date(), QTime(23, 59, 59)) : QDateTime();
    markChanged();
}

void RBDocument::setCalendarsEnabledArray(const std::optional<QVariantList>& calendars)
{
    _calendarsEnabledArray = calendars;
    markChanged();
}

// Changes this document only; the user default that supplied the initial value is not written.
void RBDocument::setCalendarColorTextType(qint64 type)
{
    _calendarColorTextType = type;
    markChanged();
}

void RBDocument::setShowEvents(bool show)
{
    _showEvents = show;
    markChanged();
}

void RBDocument::setInsertActivityDate(bool insert)
{
    _insertActivityDate = insert;
    markChanged();
}

void RBDocument::setInsertActivityBlankLine(bool insert)
{
    _insertActivityBlankLine = insert;
    markChanged();
}

void RBDocument::setActivityHeaderFont(const platform::FontDescriptor& font)
{
    _activityHeaderFont = font;
    markChanged();
}

void RBDocument::setActivityHeaderColor(const ColorRef& color)
{
    _activityHeaderColor = color;
    markChanged();
}

void RBDocument::setActivityHeaderHAlignment(qint64 alignment)
{
    _activityHeaderHAlignment = alignment;
    markChanged();
}

void RBDocument::setActivityHeaderVAlignment(qint64 alignment)
{
    _activityHeaderVAlignment = alignment;
    markChanged();
}

// Pages of the linked text flow.

void RBDocument::setParentPageNum(qint64 number, qint64 page)
{
    if (!_parentPages)
        _parentPages = QList<qint64> { 0 };
    if (page < 0)
        return;
    // At most one entry is added per call, so new pages have to be set in ascending order to land
    // at their own index. On the list [0], page 1 gives 1 < 2 and is appended at index 1; setting
    // page 1 again replaces it.
    if (_parentPages->size() < page + 1)
        _parentPages->append(number);
    else
        (*_parentPages)[page] = number;
}

// Pages without an entry report 0, the same as an untouched page 0. removePagesAfterContainerIndex
// compares neighbours through this, so two such pages count as one flow.
qint64 RBDocument::parentPageNumForPage(qint64 page) const
{
    if (!_parentPages || page < 0 || page >= _parentPages->size())
        return 0;
    return _parentPages->at(page);
}
