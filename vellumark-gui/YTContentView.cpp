// Layout of a content view of the browser.
#include "vellumark-gui/YTContentView.h"

YTContentView::YTContentView(QWidget* parent)
    : QWidget(parent)
{
}

void YTContentView::setMainView(QWidget* view)
{
    _mainView = view;
    layOut();
}

void YTContentView::setSearchField(QWidget* field)
{
    _searchField = field;
    layOut();
}

void YTContentView::setMainViewBottomExtension(int points)
{
    _bottomExtension = points;
    layOut();
}

// Records where the child stands at the view's present size, so place the child and size the view
// before calling this. Distances run to the child's top left corner, even for right and bottom
// anchors: in a view 300 wide, a child at x 280 is held 20 from the right and moves to x 380 when
// the view is 400 wide.
void YTContentView::anchor(QWidget* child, Anchor anchor)
{
    const QPoint at = child->pos();
    QPoint distance;
    switch (anchor) {
    case Anchor::TopLeft:
        distance = at;
        break;
    case Anchor::TopRight:
        distance = QPoint(width() - at.x(), at.y());
        break;
    case Anchor::BottomLeft:
        distance = QPoint(at.x(), height() - at.y());
        break;
    case Anchor::BottomRight:
        distance = QPoint(width() - at.x(), height() - at.y());
        break;
    case Anchor::Bottom:
        distance = QPoint(0, height() - at.y());
        break;
    }
    // Anchoring a child again replaces its entry, so two entries never compete to move it.
    for (Anchored& held : _anchored) {
        if (held.widget == child) {
            held = { child, anchor, distance };
            return;
        }
    }
    _anchored.append({ child, anchor, distance });
}

void YTContentView::layOut()
{
    // With a height of 400 and no extension, the main view gets 400 - 26 - 26 = 348, or 322 below
    // a search row. Nothing here watches the field's visibility, so call layOut after showing or
    // hiding it.
    int top = topRowHeight;
    if (_searchField && !_searchField->isHidden()) {
        _searchField->setGeometry(6, top, std::max(0, width() - 12), searchRowHeight - 4);
        top += searchRowHeight;
    }
    if (_mainView)
        _mainView->setGeometry(
            0, top, width(), std::max(0, height() - top - bottomRowHeight + _bottomExtension));
    for (const Anchored& held : std::as_const(_anchored)) {
        // A destroyed child leaves a null pointer in its entry, which is passed over.
        if (!held.widget)
            continue;
        QPoint at;
        switch (held.anchor) {
        case Anchor::TopLeft:
            at = held.distance;
            break;
        case Anchor::TopRight:
            at = QPoint(width() - held.distance.x(), held.distance.y());
            break;
        case Anchor::BottomLeft:
            at = QPoint(held.distance.x(), height() - held.distance.y());
            break;
        case Anchor::BottomRight:
            at = QPoint(width() - held.distance.x(), height() - held.distance.y());
            break;
        case Anchor::Bottom:
            // The current x is read back, so whatever the caller has set survives the layout.
            at = QPoint(held.widget->x(), height() - held.distance.y());
            break;
        }
        held.widget->move(at);
    }
}

void YTContentView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}
