// The design editor's notification table: what it follows of the graphics,
// the canvases, text editing and the preferences. Handlers that test the
// document ignore notifications from the canvases of other windows.
#include "labelora/canvas/RBEditController.h"

#include "labelora/canvas/RBGraphicView.h"
#include "labelora/model/LabeloraNotifications.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBTextArea.h"

#include "platform/appkit/Application.h"

#include <QWidget>

const QString RBUnitsTypeChanged = QStringLiteral("RBUnitsTypeChanged");
const QString RBRefreshEditView = QStringLiteral("RBRefreshEditView");
const QString RBUpdateDpiPopup = QStringLiteral("RBUpdateDpiPopup");

namespace {

// The document of the notification's object, told by the notification: the
// canvases post themselves, the graphics and text boxes themselves.
enum class Poster { Canvas, Graphic, TextArea };

// The object arrives untyped and the casts are unchecked, so the poster must name the exact type
// the notification was posted with; a wrong one reads foreign memory. No object means no document.
const RBGraphicOwner* documentOfPoster(Poster poster, const void* object)
{
    if (!object)
        return nullptr;
    switch (poster) {
    case Poster::Canvas:
        return static_cast<const RBGraphicView*>(object)->document();
    case Poster::Graphic:
        return static_cast<const RBGraphic*>(object)->document();
    case Poster::TextArea:
        return static_cast<const RBTextArea*>(object)->document();
    }
    return nullptr;
}

// Names not listed count as posted by a canvas. A new notification from a graphic or a text area
// has to be added here before its handler uses isSameDocument, or documentOfPoster casts it to the
// wrong type.
Poster posterOf(const QString& name)
{
    if (name == RBGraphicView::RBDraggingGraphicNotification)
        return Poster::Graphic;
    if (name == RBTextArea::RBStartEditingText || name == RBTextArea::RBEndEditingTextNotification
        || name == RBTextArea::RBStartEditingMultitextNotification
        || name == RBTextArea::RBEndEditingMultitextNotification)
        return Poster::TextArea;
    return Poster::Canvas;
}

} // namespace

bool RBEditController::isSameDocument(const platform::Notification& notification) const
{
    const RBDocument* doc = document();
    // Without a document of its own the controller matches nothing, so a poster that has no
    // document either is not taken for one of its own.
    return doc
        && documentOfPoster(posterOf(notification.name), notification.object)
        == static_cast<const RBGraphicOwner*>(doc);
}

bool RBEditController::isOwnCanvas(const void* object) const
{
    // Compares addresses only and does not look into the object, so a pointer to anything else
    // simply gives false.
    for (const RBGraphicView* view : _graphicViews)
        if (view == object)
            return true;
    return false;
}

void RBEditController::registerNotifications()
{
    auto& center = platform::NotificationCenter::defaultCenter();
    auto observe = [this, &center](const QString& name, platform::NotificationHandler handler) {
        // No sender is named, so posts from every window arrive and the handlers must filter them.
        // The handlers hold a bare pointer to this controller, so they have to be removed before
        // it is destroyed.
        center.addObserver(this, name, nullptr, std::move(handler));
    };
    observe(RBGraphicViewSelectionDidChangeNotification,
        [this](const platform::Notification& n) { graphicSelectionChanged(n); });
    // The object is the updated window; windowDidUpdate uses it only to compare it with its own.
    observe(platform::WindowDidUpdateNotification,
        [this](const platform::Notification& n) { windowDidUpdate(static_cast<const QWidget*>(n.object)); });
    // Passed by address because startEditingText also accepts null, which then means switching to
    // text mode without an editor.
    observe(
        RBTextArea::RBStartEditingText, [this](const platform::Notification& n) { startEditingText(&n); });
    observe(RBTextArea::RBEndEditingTextNotification,
        [this](const platform::Notification& n) { stopEditingText(n); });
    observe(RBGraphicView::RBStopEditingTextDuringDrag,
        [this](const platform::Notification& n) { stopEditingTextDuringDrag(&n); });
    observe(RBGraphicView::RBDraggingGraphicNotification,
        [this](const platform::Notification& n) { updateHUD(n); });
    observe(RBGraphicView::RBMouseDownInGraphicViewNotification,
        [this](const platform::Notification& n) { mouseDownInGraphicView(n); });
    // This handler gets no notification to test; updateUtilityWindowsForSelection checks for the
    // active window instead.
    observe(RBUpdateUtilityWindowsForSelection, [this](const auto&) { updateUtilityWindowsForSelection(); });
    observe(RBStopBoundsManipulationNotification, [this](const auto&) { centerInspectorWindow(); });
    observe(RBUnitsTypeChanged, [this](const auto&) { changeDisplayUnits(); });
    // Lays the pages out again without the jump to the top that updateView makes.
    observe(RBRefreshEditView, [this](const auto&) { scrollerFrameChanged(); });
    observe(RBUpdateDpiPopup, [this](const auto&) { updateDpiPopup(); });
    observe(RBGraphicView::RBPlaceholderDoubleClicked,
        [this](const platform::Notification& n) { placeholderDoubleClicked(n); });
    observe(RBTextArea::RBStartEditingMultitextNotification,
        [this](const platform::Notification& n) { startEditingMultitextObject(&n); });
    observe(RBTextArea::RBEndEditingMultitextNotification,
        [this](const platform::Notification& n) { stopEditingMultitextObject(&n); });
    // Changes of a graphic and of its multitext bounds share one handler, which receives the
    // notification with its name and can tell them apart.
    observe(RBGraphicDidChange, [this](const platform::Notification& n) { updateGraphicsOnMatchingPages(n); });
    observe(RBMultitextBoundsChangeNotification,
        [this](const platform::Notification& n) { updateGraphicsOnMatchingPages(n); });
    observe(RBGraphicView::RBInsertGraphicNotification,
        [this](const platform::Notification& n) { insertGraphicOnMatchingPages(n); });
    observe(RBGraphicView::RBDeleteGraphicNotification,
        [this](const platform::Notification& n) { deleteGraphicOnMatchingPages(n); });
}

void RBEditController::graphicSelectionChanged(const platform::Notification& notification)
{
    if (!isSameDocument(notification))
        return;
    // The inspectors are not refreshed here; windowDidUpdate does it once when the window next
    // updates, however many selection changes came before.
    _needsUpdate = true;
    invalidateSelectedCursorRects();
}

void RBEditController::mouseDownInGraphicView(const platform::Notification& notification)
{
    // The document alone is not enough, since a canvas of the same document need not be in this
    // controller's list, and only a listed one may become the selected canvas.
    if (!isSameDocument(notification) || !isOwnCanvas(notification.object))
        return;
    // The notification carries its object as const; the test above has shown it to be one of the
    // controller's own canvases, which are not const.
    selectGraphicView(static_cast<RBGraphicView*>(const_cast<void*>(notification.object)));
}

void RBEditController::placeholderDoubleClicked(const platform::Notification& notification)
{
    const QString type = notification.userInfo.value(QStringLiteral("placeholderTypeStr")).toString();
    // Toggled only when the drawer was never made, because toggling one that is already open would
    // close it.
    if (!_drawers[RBEditorDrawer::GraphicsDrawer])
        toggleDrawer(RBEditorDrawer::GraphicsDrawer);
    RBEditorDrawer* drawer = _drawers[RBEditorDrawer::GraphicsDrawer].get();
    // Still null when no factory is set or the factory made nothing.
    if (!drawer)
        return;
    // A placeholder without a type is treated like a photo and gets mode 2; any other type gets
    // mode 3, and the mode is set before the type is selected in it.
    if (type.isEmpty() || type == QStringLiteral("Photo")) {
        drawer->setMode(2);
    } else {
        drawer->setMode(3);
        drawer->selectVellumarkImageType(type);
    }
}
