// The preview's per-label text editing, its address menu and the page
// tracking rectangles that show address boxes' pop-up marks.
#include "labelora/output/RBCreateController.h"

#include "labelora/canvas/RBBlankPopUpButtonCell.h"
#include "labelora/canvas/RBTextEditorView.h"
#include "labelora/inspector/RBPageView.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBTextArea.h"
#include "labelora/output/RBContactServer.h"
#include "labelora/output/RBPreviewLabelSlots.h"

#include "platform/appkit/TrackingAreas.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UndoManager.h"
#include "platform/text/TextStorage.h"

#include <QScrollBar>

#include <cmath>

namespace {

// Turns a click in the page preview into either a text editor laid over one label or an address
// menu for one contact, and puts tracking rectangles over the pages to switch the address boxes'
// marks. With text unlocked, mouseDownInPageView records the target box and waits for
// EditedTextSaved; loadTextEditor then builds the editor, and closeTextEditor writes the text
// back. With text locked, the click opens a menu whose choice goes to addressMenuAction. Hit
// testing derives page positions from this gap, so every pageRectForPageNum call here must pass
// the same value.
constexpr double pageGap = 7;

// What a click may open on the graphic: any text box or shape with text, or
// with text locked only address boxes.
std::shared_ptr<RBTextArea> clickableText(const RBGraphicRef& graphic, bool locked)
{
    if (!graphic || !(graphic->isTextBox() || graphic->isShapeWithText()))
        return nullptr;
    auto text = std::dynamic_pointer_cast<RBTextArea>(graphic);
    // With text locked, a shape with text fails this test, and so does a text box whose type is 0.
    if (!text || (locked && !(graphic->isTextBox() && text->textBoxType() > 0)))
        return nullptr;
    return text;
}

} // namespace

// Narrows the point down from page to label slot to record, then to the frontmost clickable box.
// The result is empty for a click in a gap, beside the pages, on an unused slot or outside the
// clickable boxes.
std::optional<RBCreateController::LabelHit> RBCreateController::labelHitAtPoint(
    const QPointF& point, bool locked) const
{
    const RBDocument* design = document();
    RBContactServer* server = contactServer();
    if (!design || !server || !_pageView || design->numPages() < 1)
        return std::nullopt;
    const QRectF r0 = _pageView->pageRectForPageNum(0, pageGap);
    const double z = zoom();
    const double dx = point.x() - r0.x();
    if (!(r0.height() > 0) || dx < 0 || dx > r0.width())
        return std::nullopt;
    const double step = r0.height() + pageGap;
    // With pages 793 high the step is 800, so a point 1700 below the first page's top gives
    // floor(2.125) = 2, page top 1600 and dy 100. floor makes a point above the first page
    // negative, where plain truncation could make it page 0.
    const qint64 page = qint64(std::floor((point.y() - r0.y()) / step));
    if (page < 0 || page >= _pageView->numPages())
        return std::nullopt;
    const double pageTop = r0.y() + double(page) * step;
    const double dy = point.y() - pageTop;
    // The step includes the gap, so a point in the gap still yields a page number and has to be
    // dropped here.
    if (dy < 0 || dy > r0.height())
        return std::nullopt;

    const RBPreviewLabelSlots labelSlots(design->dimensionInfo());
    const qint64 perSheet = _labelRows * _labelColumns;
    if (perSheet < 1 || labelSlots.count() < 1)
        return std::nullopt;
    const qint64 records = server->numSelectedPeople();
    const qint64 copies = copiesPerRecord();
    // The design's pages repeat through the preview: with two design pages, preview page 5 shows
    // design page 1.
    const RBPage* layers = design->graphicsOnPage(page % design->numPages());
    if (!layers)
        return std::nullopt;
    const QPointF inPage(dx, dy);
    for (qint64 j = 0; j < std::min(perSheet, labelSlots.count()); ++j) {
        // Counts labels from 0 at the start label. With 30 per sheet and start label 4, slots 0 to
        // 2 of the first page give -3 to -1 and are skipped, slot 3 gives 0, and the second page
        // begins at 27.
        const qint64 k = page * perSheet + j - _startLabel + 1;
        if (k < 0 || k >= records * copies)
            continue;
        // Slot origins and graphic bounds are unzoomed and relative to the page, so both are
        // scaled before the comparison with inPage.
        const QPointF origin = labelSlots.origins()[j] * z;
        // The frontmost box: the last layer is drawn on top, and the first
        // graphic of a layer is its front.
        for (qsizetype layer = layers->size() - 1; layer >= 0; --layer) {
            for (const RBGraphicRef& graphic : (*layers)[layer]) {
                std::shared_ptr<RBTextArea> text = clickableText(graphic, locked);
                if (!text)
                    continue;
                const QRectF bounds = graphic->bounds();
                const QRectF rect(origin + bounds.topLeft() * z, bounds.size() * z);
                if (!rect.contains(inPage))
                    continue;
                // Copies of a record follow each other: with 2 copies, label 5 belongs to record
                // 2. Zero copies cannot reach this division, because the range check above then
                // skips every slot. The rectangle is returned in page view coordinates.
                return LabelHit { text, page, k, k / copies, rect.translated(r0.x(), pageTop) };
            }
        }
    }
    return std::nullopt;
}

void RBCreateController::mouseDownInPageView(const QPointF& point)
{
    const WindowController* controller = windowController();
    if (!controller)
        return;
    const bool locked = controller->textIsLocked();
    // This must come before a new target is stored: closeTextEditor writes to
    // _textEditorTargetGraphic, so a later call would put the old text into the newly clicked box.
    closeTextEditor();
    const std::optional<LabelHit> hit = labelHitAtPoint(point, locked);
    if (!hit)
        return;
    const double z = zoom();
    const QRectF r0 = _pageView->pageRectForPageNum(0, pageGap);
    if (!locked) {
        // Kept unzoomed and relative to the first page: at zoom 2, a box 300 to the right of that
        // page's edge is stored as 150.
        _textEditorOffset = (hit->rect.topLeft() - r0.topLeft()) / z;
        _textEditorBounds = hit->rect;
        _textEditorTargetGraphic = hit->graphic;
        hit->graphic->setLabelIndexForNewTextEditor(hit->labelNumber);
        _editedTextObserver.stopObserving();
        // The editor is not made here but in loadTextEditor, once this graphic posts
        // EditedTextSaved. Observing starts before the repaint is requested, so a notification
        // posted while drawing finds its listener.
        _editedTextObserver.observe(EditedTextSaved, hit->graphic.get(),
            [this](const platform::Notification& notification) { loadTextEditor(notification); });
        _pageView->update(hit->rect.toAlignedRect());
        return;
    }
    // A record that is no contact has no addresses to choose from.
    const RBContactServer* server = contactServer();
    const QString contact = server ? server->contactUIDForIndex(hit->record) : QString();
    if (contact.isEmpty())
        return;
    _contactUIDForAddressMenu = contact;
    _textBoxForAddressMenu = hit->graphic;
    displayAddressMenuAtPoint(point);
}

void RBCreateController::loadTextEditor(const platform::Notification& notification)
{
    // One request opens one editor, so later notifications from the same graphic are ignored.
    _editedTextObserver.stopObserving();
    if (!_textEditorTargetGraphic || !_pageView)
        return;
    const QVariant text = notification.userInfo.value(QStringLiteral("EditedText"));
    // The index is handed back to updateEditedText on closing; -1 stands in when the notification
    // carries none.
    _editedTextArrayIndex
        = notification.userInfo.value(QStringLiteral("EditedTextArrayIndex"), -1).toLongLong();
    const double z = zoom();
    // Undoes the zoom for the frame. At zoom 2 with the first page at x 20, an offset of 150 gives
    // 150 + 10 = 160, which the editor's scale turns back into 320, the box's place in the view.
    const QSizeF bounds = _textEditorBounds.size() / z;
    const QRectF r0 = _pageView->pageRectForPageNum(0, pageGap);
    if (_textEditor)
        _textEditor->deleteLater();
    // The editor's frame is in unzoomed units and its scale is the zoom, so
    // it shows the text at the preview's size.
    auto* editor
        = new RBTextEditorView(QRectF(_textEditorOffset + r0.topLeft() / z, bounds), _pageView.data());
    editor->setScale(z);
    editor->setVerticallyResizable(false);
    editor->setAllowsUndo(true);
    // Typing is recorded in the document's own undo manager, which is why closeTextEditor has to
    // take those steps out again.
    if (RBDocument* design = document())
        editor->setUndoManager(design->undoManager());
    if (text.canConvert<platform::AttributedString>()) {
        const auto string = text.value<platform::AttributedString>();
        if (string.length() > 0)
            editor->textStorage()->setAttributedString(string);
    }
    editor->show();
    editor->selectAll();
    editor->setFocus(Qt::OtherFocusReason);
    _textEditor = editor;
}

void RBCreateController::closeTextEditor()
{
    // Done even without an editor, so that a click still waiting for its notification cannot open
    // one later.
    _editedTextObserver.stopObserving();
    if (!_textEditor)
        return;
    QPointer<RBTextEditorView> editor = _textEditor;
    // Cleared before the write-back, so a nested call to this method finds no editor and returns.
    _textEditor = nullptr;
    if (_textEditorTargetGraphic && editor->textStorage())
        _textEditorTargetGraphic->updateEditedText(*editor->textStorage(), _editedTextArrayIndex);
    // The editor's typing goes with it: its undo steps would reach a view that is gone.
    if (platform::UndoManager* undo = editor->undoManager())
        undo->removeAllActions(editor->textStorage());
    // Read before setParent(nullptr), while the geometry is still in the page view's coordinates,
    // as the repaint below needs.
    const QRect exposed = editor->geometry();
    editor->hide();
    editor->setParent(nullptr);
    editor->deleteLater();
    if (_pageView)
        _pageView->update(exposed);
}

void RBCreateController::displayAddressMenuAtPoint(const QPointF& point)
{
    // The contact and box chosen by this click outlive the previous button.
    const QString contact = _contactUIDForAddressMenu;
    const std::shared_ptr<RBTextArea> box = _textBoxForAddressMenu;
    removeTextPopupButton();
    if (!_pageView)
        return;
    _contactUIDForAddressMenu = contact;
    _textBoxForAddressMenu = box;
    // The order of the titles matters: the chosen row goes straight to setAddressIndex, from 0 for
    // the primary address to 4 for the work address. Another title also needs a wider range check
    // in addressMenuAction.
    auto cell = std::make_unique<RBBlankPopUpButtonCell>(QString(), false);
    for (const char* title :
        { "Primary Address", "1st Address", "2nd Address", "Home Address", "Work Address" })
        cell->addItemWithTitle(
            platform::localizedString(QLatin1String(title), QStringLiteral("FieldNameStrings")));
    cell->setCreateController(this);
    // Starts with no row selected; addressMenuAction ignores a negative index.
    cell->selectItemAtIndex(-1);
    auto* button = new RBPopUpButton(QRectF(point, QSizeF(20, 20)), std::move(cell), _pageView.data());
    button->setAction(
        [this](RBPopUpButton* sender) { addressMenuAction(sender->cell().indexOfSelectedItem()); });
    button->show();
    _addressMenuButton = button;
    button->performClick();
}

// A choice out of range, or one without a box or contact, changes no address but still clears the
// contact and refreshes the preview.
void RBCreateController::addressMenuAction(qint64 index)
{
    if (_textBoxForAddressMenu && !_contactUIDForAddressMenu.isEmpty() && index >= 0 && index <= 4) {
        _textBoxForAddressMenu->setAddressIndex(index, _contactUIDForAddressMenu);
        if (RBDocument* design = document())
            design->updateChangeCount(platform::ChangeDone);
    }
    _contactUIDForAddressMenu.clear();
    refreshRenderingView();
}

void RBCreateController::removeTextPopupButton()
{
    if (_addressMenuButton) {
        _addressMenuButton->hide();
        _addressMenuButton->deleteLater();
        _addressMenuButton = nullptr;
    }
    _contactUIDForAddressMenu.clear();
    _textBoxForAddressMenu.reset();
}

// Rebuilds one rectangle per page from the current layout. The old ones are removed first, since
// otherwise they would pile up with each call.
void RBCreateController::updateTrackingRects()
{
    if (!_pageView)
        return;
    if (!_trackingAreas)
        _trackingAreas = new platform::TrackingAreas(
            _pageView.data(), [this](qint64) { mouseEntered(); }, [this](qint64) { mouseExited(); });
    for (const qint64 tag : std::as_const(_trackingRectTags))
        _trackingAreas->removeTrackingRect(tag);
    _trackingRectTags.clear();
    for (qint64 page = 0; page < _pageView->numPages(); ++page)
        _trackingRectTags.append(
            _trackingAreas->addTrackingRect(_pageView->pageRectForPageNum(page, pageGap)));
}

qint64 RBCreateController::trackingRectCount() const
{
    return _trackingAreas ? _trackingAreas->count() : 0;
}

// Switches the mark on the address boxes of every design page, not just the page under the mouse.
// While the window is inactive the marks stay as they are.
void RBCreateController::setAddressPopupMarks(bool draw)
{
    const WindowController* controller = windowController();
    const QWidget* window = controller ? controller->sheetParentWindow() : nullptr;
    RBDocument* design = document();
    if (!design || !window || !window->isActiveWindow())
        return;
    for (const RBPage& page : design->graphicsArray())
        for (const RBLayer& layer : page)
            for (const RBGraphicRef& graphic : layer)
                if (auto* text = dynamic_cast<RBTextArea*>(graphic.get());
                    text && graphic->isTextBox() && text->textBoxType() > 0)
                    text->setDrawAddressPopup(draw);
    if (_scrollView && _pageView)
        _pageView->update(_pageView->visibleRegion().boundingRect());
}

void RBCreateController::mouseEntered()
{
    setAddressPopupMarks(true);
}

void RBCreateController::mouseExited()
{
    setAddressPopupMarks(false);
}
