// The design's background as the editor changes it: its colour with its draw
// and print flags, a picture with its scaling and transparency, and the
// background placeholder. Every change is one named undo step of the document.
#include "labelora/canvas/RBEditController.h"

#include "labelora/canvas/RBEditSheets.h"
#include "labelora/canvas/RBGraphicView.h"
#include "labelora/inspector/HUDWindowController.h"
#include "labelora/inspector/RBPageView.h"
#include "labelora/inspector/RBZoomScrollView.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBImage.h"

#include "platform/appkit/ColorWell.h"
#include "platform/appkit/Sheet.h"

#include "platform/foundation/Dates.h"
#include "platform/foundation/FileOperations.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UndoManager.h"
#include "platform/graphics/ImageFileTypes.h"
#include "platform/imaging/FilterImage.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileDialog>
#include <QImage>
#include <QImageWriter>


namespace {

// The picture's JPEG at quality 0.8 under a name used never before.
QString writeBackgroundJPEG(const QImage& image)
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(80);
    // An empty return is how failure reaches useSelectedImageAsBackgroundAction, which then stops
    // before it touches the document.
    if (image.isNull() || !writer.write(image))
        return {};
    // The name is the current UTC time in seconds with six decimals, so calls in different
    // microseconds get different names.
    const QString stem = RBDocument::autoRecoverFolder()
        + QString::number(platform::referenceSecondsFromDate(QDateTime::currentDateTimeUtc()), 'f', 6);
    // A write that fails moves on to the next name: the bare stem, then stem-1 up to stem-99.
    // After a hundred failures the path returned is empty.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = attempt == 0 ? stem : stem + QStringLiteral("-%1").arg(attempt);
        if (platform::writeNewFile(path, jpeg))
            return path;
    }
    return {};
}

} // namespace

// Only a vertical label is converted; a horizontal one has the same position in the document and
// on the sheet. backgroundPlaceholderForSheet converts on the way in and
// placeholderSheetDidDismiss on the way back, and both are needed, or the sheet and the document
// would disagree about where a vertical label sits.
qint64 RBEditController::sheetPositionForLabelPosition(qint64 position, bool vertical)
{
    return vertical ? RBGraphicView::sheetPositionForVerticalLabel(position) : position;
}

qint64 RBEditController::labelPositionForSheetPosition(qint64 position, bool vertical)
{
    return vertical ? RBGraphicView::storedPositionForVerticalLabel(position) : position;
}

// The controller owns the set through _editSheets. A later call may replace a set that is no
// longer intact, so callers fetch the pointer each time instead of keeping it.
RBEditSheets* RBEditController::editSheets()
{
    // Sheets that went with the window they were shown on are made afresh.
    if (!_editSheets || !_editSheets->isIntact())
        _editSheets = std::make_unique<RBEditSheets>(*this);
    return _editSheets.get();
}

void RBEditController::backgroundColorSheetAction()
{
    const RBDocument* doc = document();
    if (!doc)
        return;
    // The same sheets are shown again and again, so their controls are filled from the document
    // before each showing.
    RBEditSheets* sheets = editSheets();
    sheets->_backgroundColor->setColor(doc->backgroundColor());
    sheets->_backgroundColorCheckbox->setChecked(doc->drawBackgroundColor());
    sheets->_printBackgroundCheckbox->setChecked(doc->printBackgroundColor());
    // No completion handler is needed, because backgroundColorSettingsAction writes each change to
    // the document as the control is used.
    platform::Sheet::beginSheet(sheets->_backgroundColorSheet, _scrollView->window(), {});
}

void RBEditController::backgroundColorSettingsAction(BackgroundControl control, const QVariant& value)
{
    // Close is handled before the document is looked up, so the sheet can be ended without one. It
    // reads _editSheets directly, since editSheets() could build a new set merely to close it.
    if (control == BackgroundControl::Close) {
        if (_editSheets && _editSheets->isIntact())
            platform::Sheet::endSheet(_editSheets->_backgroundColorSheet, platform::ModalResponseOK);
        return;
    }
    RBDocument* doc = document();
    if (!doc)
        return;
    // The type expected in value depends on the control: a ColorRef for the well, a bool for
    // either checkbox.
    switch (control) {
    case BackgroundControl::ColorWell:
        doc->setBackgroundColor(value.value<platform::ColorRef>());
        nameUndoAction(QStringLiteral("Background Color"));
        break;
    case BackgroundControl::DrawCheckbox:
        doc->setDrawBackgroundColor(value.toBool());
        nameUndoAction(QStringLiteral("Draw Background Color"));
        break;
    case BackgroundControl::PrintCheckbox:
        doc->setPrintBackgroundColor(value.toBool());
        nameUndoAction(QStringLiteral("Print Background Color"));
        break;
    // Controls that belong to the picture sheet change nothing here and skip the page refresh.
    default:
        return;
    }
    updatePageColor();
}

void RBEditController::updatePageColor()
{
    const RBDocument* doc = document();
    // The page takes the colour only when the draw flag is on and a colour is set. With a red
    // background and the flag off it is white; the print flag has no effect on it.
    const bool drawn = doc && doc->drawBackgroundColor() && doc->backgroundColor();
    _pageView->setPageColor(drawn ? doc->backgroundColor()->toQColor() : QColor(Qt::white));
}

// A placeholder gives way to a picture, and so does its colour.
void RBEditController::removeBackgroundPlaceholderForPicture()
{
    RBDocument* doc = document();
    // Without a placeholder nothing is changed, so a background colour the user has chosen to draw
    // stays drawn when a picture is set.
    if (!doc || !doc->hasBackgroundPlaceholder())
        return;
    doc->setHasBackgroundPlaceholder(false);
    doc->setDrawBackgroundColor(false);
}

void RBEditController::chooseBackgroundImageAction()
{
    const RBDocument* doc = document();
    if (!doc)
        return;
    RBEditSheets* sheets = editSheets();
    sheets->_backgroundImageScalingPopup->setCurrentIndex(int(doc->backgroundImageScaling()));
    sheets->setTransparencySliderValue(1 - doc->backgroundImageTransparency());
    auto* panel = new QFileDialog;
    panel->setObjectName(QStringLiteral("BackgroundImageOpenPanel"));
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setAcceptMode(QFileDialog::AcceptOpen);
    QStringList patterns;
    for (const QString& type : platform::imageFileTypes())
        patterns.append(QStringLiteral("*.") + type);
    // The dialog reads its patterns from between the parentheses, separated by spaces: the types
    // png and gif give (*.png *.gif).
    panel->setNameFilter(QStringLiteral("(%1)").arg(patterns.join(QLatin1Char(' '))));
    // The sheet ends some time after this method has returned, and by then the panel or the editor
    // may be gone. The guards turn null in that case, where plain pointers would dangle.
    QPointer<QFileDialog> guard(panel);
    QPointer<RBEditController> editor(this);
    platform::Sheet::beginSheet(panel, _scrollView->window(), [guard, editor](qint64 code) {
        if (!guard)
            return;
        // The paths are copied out before the panel is handed over for deletion. The panel was
        // created without a parent and is let go here whatever the result, even if the editor no
        // longer exists.
        const QStringList paths = guard->selectedFiles();
        guard->deleteLater();
        if (editor)
            editor->openPanelDidEnd(code, paths);
    });
}

void RBEditController::openPanelDidEnd(qint64 returnCode, const QStringList& paths)
{
    RBDocument* doc = document();
    // A result other than 1, or no chosen file, leaves the document as it was.
    if (!doc || returnCode != 1 || paths.isEmpty())
        return;
    doc->setBackgroundImagePath(paths.first(), true);
    removeBackgroundPlaceholderForPicture();
    nameUndoAction(QStringLiteral("Set Background Image"));
    doc->updateChangeCount(platform::ChangeDone);
    // After the open panel's sheet has ended.
    platform::RunLoop::mainRunLoop().performOnNextTurn(this, [this] { backgroundImageSheetAction(); });
}

// Only the first selected graphic is used. The result is false, with the document unchanged, when
// there is no document, no selection, or the picture could not be written.
bool RBEditController::useSelectedImageAsBackgroundAction(bool fromSender)
{
    RBDocument* doc = document();
    const QList<RBGraphicRef> selection
        = _selectedGraphicView ? _selectedGraphicView->selectedGraphics(false) : QList<RBGraphicRef> {};
    if (!doc || selection.isEmpty())
        return false;
    RBGraphic& graphic = *selection.first();
    QString path;
    // The document refers to its background by path, so a transformed picture must first be
    // rendered to a file of its own. A null result means the graphic's existing file is used
    // directly.
    if (const platform::FilterImage effects = graphic.transformedCImage(true); !effects.isNull()) {
        path = writeBackgroundJPEG(effects.renderExtent());
        if (path.isEmpty())
            return false;
    } else {
        path = graphic.imageFilePathOfType(0);
    }
    doc->setBackgroundImagePath(path, true);
    removeBackgroundPlaceholderForPicture();
    // With a sender the settings sheet follows and the user picks the scaling there, starting from
    // the document's present value. Without one no sheet opens, so the scaling is set here.
    if (!fromSender)
        doc->setBackgroundImageScaling(3);
    nameUndoAction(QStringLiteral("Set Background Image"));
    doc->updateChangeCount(platform::ChangeDone);
    // The sheet comes last because it reads its starting values from the document.
    if (fromSender)
        backgroundImageSheetAction();
    return true;
}

void RBEditController::backgroundImageSheetAction()
{
    const RBDocument* doc = document();
    if (!doc)
        return;
    _backgroundImageScaling = doc->backgroundImageScaling();
    // The document stores transparency while the slider runs the other way: a stored 0.25 puts the
    // slider at 0.75.
    _backgroundImageTransparencySlider = 1 - doc->backgroundImageTransparency();
    // The count goes up at each showing, and Close does not lower it.
    ++_backgroundImageSheetShown;
    RBEditSheets* sheets = editSheets();
    sheets->_backgroundImageScalingPopup->setCurrentIndex(int(_backgroundImageScaling));
    sheets->setTransparencySliderValue(_backgroundImageTransparencySlider);
    platform::Sheet::beginSheet(sheets->_backgroundImageSheet, _scrollView->window(), {});
}

void RBEditController::backgroundImageSettingsAction(BackgroundControl control, const QVariant& value)
{
    if (control == BackgroundControl::Close) {
        if (_editSheets && _editSheets->isIntact())
            platform::Sheet::endSheet(_editSheets->_backgroundImageSheet, platform::ModalResponseOK);
        return;
    }
    RBDocument* doc = document();
    if (!doc)
        return;
    if (control == BackgroundControl::ScalingPopup) {
        _backgroundImageScaling = value.toLongLong();
        doc->setBackgroundImageScaling(_backgroundImageScaling);
        nameUndoAction(QStringLiteral("Background Image Scaling"));
    } else if (control == BackgroundControl::TransparencySlider) {
        _backgroundImageTransparencySlider = value.toDouble();
        // The inverse of the conversion in backgroundImageSheetAction: a slider at 0.75 is stored
        // as 0.25, and shows as 0.75 when the sheet opens again.
        doc->setBackgroundImageTransparency(1 - _backgroundImageTransparencySlider);
        nameUndoAction(QStringLiteral("Background Image Transparency"));
    } else {
        // Any other control returns before the change count, so the document is not marked as
        // changed for nothing.
        return;
    }
    doc->updateChangeCount(platform::ChangeDone);
}

void RBEditController::clearBackgroundImageAction()
{
    RBDocument* doc = document();
    if (!doc)
        return;
    doc->setBackgroundImagePath(QString(), true);
    // Clearing the picture also drops a placeholder, if there is one, together with its drawn
    // colour.
    removeBackgroundPlaceholderForPicture();
    nameUndoAction(QStringLiteral("Clear Background Image"));
    doc->updateChangeCount(platform::ChangeDone);
}

void RBEditController::clearBackgroundPlaceholderAction()
{
    RBDocument* doc = document();
    if (!doc)
        return;
    // These resets do not depend on a placeholder being present: the colour goes back to white,
    // undrawn, and the picture is removed as well.
    doc->setHasBackgroundPlaceholder(false);
    doc->setDrawBackgroundColor(false);
    doc->setBackgroundColor(platform::Color::whiteColor());
    doc->setBackgroundImagePath(QString(), true);
    nameUndoAction(QStringLiteral("Clear Background Placeholder"));
}

RBPlaceholderStyle RBEditController::backgroundPlaceholderForSheet() const
{
    const RBDocument* doc = document();
    if (!doc)
        return {};
    // The style is a local copy, so converting its label position leaves the document's own value
    // alone.
    RBPlaceholderStyle style = doc->placeholderStyle();
    style.labelPosition = sheetPositionForLabelPosition(style.labelPosition, style.labelIsVertical);
    return style;
}

void RBEditController::placeholderSheetDidDismiss(const RBPlaceholderStyle& sheet, bool save)
{
    RBDocument* doc = document();
    // A dismissal without saving skips the document but still refreshes the inspector below.
    if (doc && save) {
        doc->setHasBackgroundPlaceholder(true);
        doc->setPlaceholderColor(sheet.color);
        doc->setPlaceholderLabel(sheet.label);
        doc->setPlaceholderLabelColor(sheet.labelColor);
        doc->setPlaceholderPatternIndex(sheet.patternIndex);
        // The position and the vertical flag must come from the same sheet, as the flag decides
        // whether the position is converted.
        doc->setPlaceholderLabelPosition(labelPositionForSheetPosition(sheet.labelPosition, sheet.labelIsVertical));
        doc->setPlaceholderLabelIsVertical(sheet.labelIsVertical);
        nameUndoAction(QStringLiteral("Define Background Placeholder"));
    }
    if (RBSmartInspectorController)
        RBSmartInspectorController->updateFromGraphicView(_selectedGraphicView);
}

void RBEditController::defineBackgroundPlaceholderAction()
{
    const RBDocument* doc = document();
    // While _placeholderSheet is held a sheet is still up, and a second request is ignored. This
    // check has to precede setAside(), whose matching restore() runs only when a sheet is
    // dismissed.
    if (!doc || _placeholderSheet)
        return;
    _origInspector.setAside();
    _placeholderSheet = std::make_unique<RBPlaceholderSettings>(true);
    _placeholderSheet->setDelegate(this);
    // Without a placeholder in the document the new sheet keeps the values it was constructed
    // with.
    if (doc->hasBackgroundPlaceholder()) {
        const RBPlaceholderStyle style = backgroundPlaceholderForSheet();
        _placeholderSheet->setPromptString(style.label);
        _placeholderSheet->setPromptLocation(style.labelPosition);
        _placeholderSheet->setPromptIsVertical(style.labelIsVertical);
        _placeholderSheet->setColor(style.color);
        _placeholderSheet->setPatternIndex(style.patternIndex);
        _placeholderSheet->setLabelColor(style.labelColor);
    }
    _placeholderSheet->beginSheet(_windowController ? _windowController->window() : nullptr);
}

void RBEditController::placeholderSheet(RBPlaceholderSettings* sheet, bool didDismissWithSave)
{
    RBPlaceholderStyle shown;
    if (sheet) {
        // The values are matched by position, so their order has to follow that of
        // RBPlaceholderStyle.
        shown = { sheet->promptString(), sheet->promptLocation(), sheet->promptIsVertical(), sheet->color(),
            sheet->patternIndex(), sheet->labelColor() };
    }
    _origInspector.restore();
    // Without a sheet the style holds only defaults, so a save is then treated as a cancel.
    placeholderSheetDidDismiss(shown, didDismissWithSave && sheet);
    // The sheet is released once its own call has returned.
    if (_placeholderSheet.get() == sheet)
        _placeholderSheet.release()->deleteLater();
}
