// A contact card.
#include "frameworks/QKDataModelGUI/LWBlockHolderView.h"

#include "frameworks/QKDataModelGUI/LWBlockContentViewController.h"
#include "frameworks/QKDataModelGUI/LWBlockHolderViewController.h"
#include "frameworks/QKDataModelGUI/LWBlockView.h"
#include "frameworks/QKDataModelGUI/LWTheme.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>

// Holds a card's block views and passes the record, zoom and editing state on to each of them.
// setRecord stores the record and loads it into the blocks; placing them is left to the
// controller, which is asked again after a load and after changes of zoom, banner, width or a
// block's size hint. Without a controller the card still works, with a default theme and no
// placing. A page holder also watches its parent through an event filter and takes over its width.
LWBlockHolderView::LWBlockHolderView(QWidget* parent, bool isPageHolder)
    : QWidget(parent)
    , _isPageHolder(isPageHolder)
{
}

LWBlockHolderView::~LWBlockHolderView() = default;

void LWBlockHolderView::setRecord(const QKRecordRef& record)
{
    _record = record;
    // A null record, or one outside a library, leaves the card's earlier library in place.
    if (record && record->library())
        _library = record->library();
    // The card shows the record it is given.
    loadRecordIntoViews();
}

void LWBlockHolderView::loadRecordIntoViews()
{
    // Comes before the loop so that the loop loads the blocks as the controller leaves them; they
    // are placed last, once their content is in.
    if (_controller)
        _controller->syncAddressBlocks();
    for (LWBlockView* block : _blockViews) {
        if (LWBlockContentViewController* content = block->contentViewController()) {
            content->setRepresentedObject(_record);
            // Such a record cannot lead a block to a library, so the card's own is handed over,
            // before the load that may need it.
            if (!_record || !_record->library())
                content->setLastLibrary(_library);
            content->loadRecordIntoView();
        }
    }
    if (_controller)
        _controller->layoutBlockViews();
}

void LWBlockHolderView::commitEditing()
{
    // A line field hands its text to the record when editing ends; a save
    // while one is still being typed in ends it first.
    auto* field = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (field && isAncestorOf(field))
        emit field->editingFinished();
}

void LWBlockHolderView::setZoomFactor(double zoom)
{
    _zoomFactor = zoom;
    for (LWBlockView* block : _blockViews)
        block->setZoomFactor(zoom);
    if (_controller)
        _controller->layoutBlockViews();
}

// Gives a list since several blocks may share an ID; it is empty if none has it.
QList<LWBlockView*> LWBlockHolderView::blockViewsWithBlockID(int blockID) const
{
    QList<LWBlockView*> found;
    for (LWBlockView* block : _blockViews) {
        if (block->blockID() == blockID)
            found.append(block);
    }
    return found;
}

// The card becomes the block's parent and so its owner. The block is not placed here, so the
// caller has to see to the layout.
void LWBlockHolderView::addBlockView(LWBlockView* blockView)
{
    blockView->setParent(this);
    _blockViews.append(blockView);
    blockView->show();
}

void LWBlockHolderView::insertBlockView(LWBlockView* blockView, qsizetype index)
{
    blockView->setParent(this);
    // An index out of range is pulled to the nearest end: with three blocks, -1 inserts at the
    // front and 9 appends.
    _blockViews.insert(std::clamp<qsizetype>(index, 0, _blockViews.size()), blockView);
    blockView->show();
}

void LWBlockHolderView::removeBlockView(LWBlockView* blockView)
{
    // Deletes only a block found in the list, so a block of another card is left alone.
    if (_blockViews.removeOne(blockView))
        delete blockView;
}

void LWBlockHolderView::removeAllBlockViews()
{
    // The list is emptied before the blocks are deleted, so nothing that runs during the deletion
    // can reach a deleted block through it.
    const QList<LWBlockView*> blocks = std::exchange(_blockViews, {});
    for (LWBlockView* block : blocks)
        delete block;
}

const LWTheme& LWBlockHolderView::theme() const
{
    if (_controller)
        return _controller->theme();
    // One default theme is shared by all cards without a controller and lives until the program
    // ends, so the reference stays valid.
    static const LWTheme defaultTheme;
    return defaultTheme;
}

void LWBlockHolderView::setEditable(bool editable)
{
    _editable = editable;
    for (LWBlockView* block : _blockViews)
        block->setEditable(editable);
}

void LWBlockHolderView::setEnabled(bool enabled)
{
    // QWidget::setEnabled is not virtual, so the blocks are told only when the call is made on
    // this class.
    QWidget::setEnabled(enabled);
    for (LWBlockView* block : _blockViews)
        block->setEnabled(enabled);
}

void LWBlockHolderView::setUsesBanner(bool uses)
{
    _usesBanner = uses;
    // The banner's height changes between 0 and a full band, so the blocks are placed again before
    // the repaint.
    if (_controller)
        _controller->layoutBlockViews();
    update();
}

void LWBlockHolderView::setBannerColor(const platform::ColorRef& color)
{
    _bannerColor = color;
    update();
}

void LWBlockHolderView::setBannerString(const QString& text)
{
    _bannerString = text;
    update();
}

int LWBlockHolderView::bannerHeight() const
{
    // Rounded down to whole pixels: 22 at zoom 1.0, 27 at 1.25 (from 27.5).
    return _usesBanner ? int(std::floor(_zoomFactor * 22.0)) : 0;
}

void LWBlockHolderView::setPersonAddedProperties(const QStringList& added, const QStringList& overwritten)
{
    _addedProperties = QSet<QString>(added.begin(), added.end());
    _overwrittenProperties = QSet<QString>(overwritten.begin(), overwritten.end());
    for (LWBlockView* block : _blockViews) {
        LWBlockView::Mark mark = LWBlockView::Mark::None;
        if (LWBlockContentViewController* content = block->contentViewController()) {
            // Overwritten outranks added, in whatever order the properties come: an added mark
            // gives way to it and is set only where there is no mark yet. A block with neither
            // kind loses any earlier mark.
            for (const QString& property : content->propertiesShown()) {
                if (_overwrittenProperties.contains(property))
                    mark = LWBlockView::Mark::Overwritten;
                else if (_addedProperties.contains(property) && mark == LWBlockView::Mark::None)
                    mark = LWBlockView::Mark::Added;
            }
        }
        block->setMark(mark);
    }
    update();
}

void LWBlockHolderView::scrollPoint(const QPoint& point)
{
    // Only the nearest enclosing scroll area moves, and its scroll bars limit the point to their
    // range; outside a scroll area nothing happens.
    for (QWidget* up = parentWidget(); up; up = up->parentWidget()) {
        if (auto* area = qobject_cast<QAbstractScrollArea*>(up)) {
            area->horizontalScrollBar()->setValue(point.x());
            area->verticalScrollBar()->setValue(point.y());
            return;
        }
    }
}

void LWBlockHolderView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), theme().backgroundColor());
    if (_usesBanner) {
        const QRect band(0, 0, width(), bannerHeight());
        // A banner without a colour of its own is painted light gray.
        painter.fillRect(band, _bannerColor ? _bannerColor->toQColor() : QColor(Qt::lightGray));
        painter.setPen(Qt::white);
        painter.drawText(band, Qt::AlignCenter, _bannerString);
    }
}

void LWBlockHolderView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (_controller)
        _controller->layoutBlockViews();
}

bool LWBlockHolderView::event(QEvent* event)
{
    // At ParentAboutToChange parentWidget() is still the old parent, the last chance to take the
    // filter off it; at ParentChange it is the new one.
    if (event->type() == QEvent::ParentAboutToChange && parentWidget())
        parentWidget()->removeEventFilter(this);
    else if (event->type() == QEvent::ParentChange && _isPageHolder && parentWidget())
        parentWidget()->installEventFilter(this);
    // A block's rows appear or go after it was placed (rows shown on the next
    // pass, a field growing): its size hint changed, so the blocks are placed again.
    else if (event->type() == QEvent::LayoutRequest && _controller)
        _controller->layoutBlockViews();
    return QWidget::event(event);
}

bool LWBlockHolderView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        const int viewWidth = parentWidget()->width();
        // Only the width follows the parent, the height is kept. If the width already fits,
        // nothing is resized.
        if (width() != viewWidth)
            resize(viewWidth, height()); // lays the blocks out again
    }
    return QWidget::eventFilter(watched, event);
}
