// Where the inspector goes: under the selection, inside the canvas's scroll
// view and on the screen; and how it shrinks to its badge and back.
#include "labelora/inspector/HUDWindowController.h"

#include "labelora/inspector/HUDContentView.h"
#include "labelora/inspector/HUDPopUpButton.h"
#include "labelora/inspector/HUDWindow.h"
#include "labelora/model/RBGraphic.h"
#include "labelora/model/RBImage.h"

#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/UserDefaults.h"

#include <QWidget>

void HUDWindowController::centerWindowUnderSelectedGraphics()
{
    if (_selectedGraphics.isEmpty() || _freezeWindow || _inspectorMode == StandaloneMode)
        return;
    hudWindow();
    const QRectF frame = _window->frame();
    _window->setFrameOrigin(constrainedWindowRect(frame).topLeft());
}

QRectF HUDWindowController::constrainedWindowRect(const QRectF& rect) const
{
    // 1.
    RBInspectedCanvas* canvas = liveCanvas();
    if (!canvas)
        return rect;
    double x = rect.x();
    double y = rect.y();
    const double w = rect.width();
    const double h = rect.height();
    // 2-3.
    const double gap = double(platform::UserDefaults::standardUserDefaults().integerForKey(RBInspectorWindowGapKey));
    const QRectF S = canvas->scrollViewScreenFrame();
    // 4. Screen frames grow upwards: a rectangle's y is its bottom edge. During
    // a crop the window goes by the picture being cropped.
    const bool hasSelection = !_selectedGraphics.isEmpty();
    QRectF B;
    if (hasSelection) {
        QRectF bounds;
        if (const RBImage* cropped = canvas->croppingImage()) {
            bounds = cropped->shadowDrawingBoundsWithHandles(true);
        } else {
            for (const RBGraphicRef& graphic : _selectedGraphics)
                bounds = bounds.united(graphic->shadowDrawingBoundsWithHandles(true));
        }
        B = canvas->screenFrameOfCanvasRect(bounds);
        x = B.x() + B.width() / 2 - w / 2;
        y = B.y() - h - gap;
    }
    // 5-6. The top edge stays 40 points above the scroll view's bottom and 5 below its top.
    if (S.y() + 40 > y + h)
        y = S.y() + 40 - h;
    if (y + h > S.y() + S.height() - 5)
        y = S.y() + S.height() - 5 - h;
    // 7.
    const double constrainedX = std::min(std::max(x, S.x() + 10), S.x() + S.width() - 26 - w);
    // 8.
    const QRectF V = canvas->visibleScreenFrame();
    // 9. Below the screen: beside the selection, left first, then right.
    if (V.y() > y && hasSelection) {
        const double left = B.x() - w - gap;
        const double right = B.x() + B.width() + gap;
        if (left >= V.x() && left >= S.x() + 10)
            x = left;
        else if (right + w <= V.x() + V.width() - 26)
            x = right;
        else
            x = constrainedX;
        y = V.y() + 8;
    } else {
        x = constrainedX;
        if (V.y() > y)
            y = V.y() + 8;
    }
    // 10.
    if (x < V.x())
        x = V.x() + 8;
    else if (x + w > V.x() + V.width())
        x = V.x() + V.width() - w - 8;
    // 11.
    return QRectF(x, y, w, h);
}

void HUDWindowController::setWindowFrame(const QRectF& frame, bool animate)
{
    _window->setFrame(frame, animate);
    _mainView->update();
}

void HUDWindowController::collapseButtonAction(bool animate)
{
    hudWindow();
    // 1. A stand-alone inspector closes for good.
    if (_inspectorMode == StandaloneMode) {
        platform::UserDefaults::standardUserDefaults().setObject(
            platform::stringFromPoint(_window->frame().topLeft()), RBStandaloneInspectorLocationKey);
        _window->hide();
        RBStandaloneInspectors.removeAll(this);
        if (_closeHandler)
            _closeHandler(this);
        return;
    }
    // 2.
    if (_inspectorMode == OnDemandMode)
        _window->hide();
    // 3-4.
    const QRectF F = _window->frame();
    if (_currTools) {
        _titleBarView->setParent(nullptr);
        _currTools->setParent(nullptr);
        _currTools = nullptr;
    }
    // 5. Through one point larger, so that the badge is redrawn at its own size.
    QRectF frame(F.x() + (F.width() - collapsedWidth) / 2, F.y() + F.height() - collapsedHeight,
        collapsedWidth + 1, collapsedHeight + 1);
    frame = constrainedWindowRect(frame);
    setWindowFrame(frame, animate);
    // 6.
    _window->contentView()->setCollapsed(true);
    _collapsedView->setParent(_mainView);
    _collapsedView->move(0, 0);
    _collapsedView->show();
    // 7.
    frame = constrainedWindowRect(QRectF(frame.topLeft(), QSizeF(collapsedWidth, collapsedHeight)));
    setWindowFrame(frame, animate);
    // 8.
    _currToolsTag = CollapsedToolTag;
}

void HUDWindowController::processDoubleClickInView()
{
    if (_currToolsTag != CollapsedToolTag) {
        collapseButtonAction(true);
        return;
    }
    const qint64 preferred = preferredToolsTag();
    if (preferred != NoToolTag) {
        _toolsPopup->selectItemWithTag(preferred);
        selectToolsWithTag(preferred);
    }
}
