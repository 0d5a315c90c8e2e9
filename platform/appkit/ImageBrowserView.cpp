// A scrolling grid of thumbnails read off the main thread.
#include "platform/appkit/ImageBrowserView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr qint64 defaultCacheLimit = 64 * 1024 * 1024;
// Points left free on each side of the picture; half of it separates the picture from the first
// line of text.
constexpr double imageInset = 4.0;
// Points the mouse may move along either axis before a press stops counting as a plain click.
constexpr double clickSlop = 4.0;
// Requests beyond this many screens of the visible cells are cancelled.
constexpr int keptScreens = 2;
// Added to the distance of the cells read ahead. Visible cells use index - first alone, so the two
// ranges stay apart while fewer than a million cells show.
constexpr qint64 prefetchPriority = 1'000'000;

} // namespace

ImageBrowserView::ImageBrowserView(QWidget* parent)
    : QAbstractScrollArea(parent)
    , _cache(defaultCacheLimit)
    , _loader(std::make_unique<ThumbnailLoader>(
          [this](const QString& uid, qint64 version, const QSize& pixelSize, const QImage& image) {
              thumbnailArrived(uid, version, pixelSize, image);
          }))
{
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
}

ImageBrowserView::~ImageBrowserView()
{
    // The loader's callback captures this and uses the item maps, the cache and the viewport, so
    // the loader goes first, while all of them still exist.
    _loader.reset();
}

// Reloads at once, so the data source must be able to answer its count during this call; the items
// are asked for later, as painting needs them.
void ImageBrowserView::setDataSource(ImageBrowserDataSource* dataSource)
{
    _dataSource = dataSource;
    reloadData();
}

void ImageBrowserView::setDelegate(ImageBrowserDelegate* delegate)
{
    _delegate = delegate;
}

// Forgets the items but keeps cached pictures and recorded failures. Those are matched by uid and
// version, so an unchanged item needs no second read.
void ImageBrowserView::reloadData()
{
    _itemCount = _dataSource ? std::max<qsizetype>(0, _dataSource->numberOfItemsInImageBrowser(this)) : 0;
    _items.clear();
    _indexOfUID.clear();
    // remove_if keeps the order, so the selection stays ascending, as the binary searches need.
    _selection.erase(std::remove_if(_selection.begin(), _selection.end(),
                         [this](qsizetype index) { return index >= _itemCount; }),
        _selection.end());
    if (_anchor >= _itemCount)
        _anchor = -1;
    // The pressed index may now stand for another item, so the pending click is dropped.
    _pendingSingleSelection = -1;
    updateGeometry();
    viewport()->update();
}

void ImageBrowserView::setCellSize(const QSizeF& size)
{
    // A side of at least 1, with spacing that is never negative, keeps cellStep above zero for the
    // divisions in the grid arithmetic.
    const QSizeF square(std::max(1.0, size.width()), std::max(1.0, size.height()));
    if (square == _cellSize)
        return;
    _cellSize = square;
    updateGeometry();
    viewport()->update();
}

void ImageBrowserView::setIntercellSpacing(const QSizeF& spacing)
{
    _intercellSpacing = spacing.expandedTo(QSizeF(0, 0));
    updateGeometry();
    viewport()->update();
}

void ImageBrowserView::setCellsStyleMask(unsigned mask)
{
    _cellsStyleMask = mask;
    viewport()->update();
}

void ImageBrowserView::setBackgroundColor(const QColor& color)
{
    _backgroundColor = color;
    viewport()->update();
}

void ImageBrowserView::setSelectionIndexes(const QList<qsizetype>& indexes, bool byExtendingSelection)
{
    QList<qsizetype> selection = byExtendingSelection ? _selection : QList<qsizetype>();
    for (qsizetype index : indexes) {
        if (index >= 0 && index < _itemCount)
            selection.append(index);
    }
    // unique removes only neighbouring duplicates, so the sort must come first. The ascending
    // order also serves binary_search here and first() and last() in keyPressEvent.
    std::sort(selection.begin(), selection.end());
    selection.erase(std::unique(selection.begin(), selection.end()), selection.end());
    if (!_allowsMultipleSelection && selection.size() > 1)
        selection = { selection.last() };
    // The delegate is not called for an unchanged selection. A changed one is stored before the
    // call, so a delegate that reads selectionIndexes sees the new state.
    if (selection == _selection)
        return;
    _selection = selection;
    viewport()->update();
    selectionDidChange();
}

QSizeF ImageBrowserView::cellStep() const
{
    return _cellSize + _intercellSpacing;
}

int ImageBrowserView::columnCount() const
{
    // One spacing goes to the left edge, then each column needs a cell and the spacing after it.
    // With the default sizes a viewport 450 wide gives 440 / 110 = 4 columns; a very narrow one
    // still gives 1.
    const double available = viewport()->width() - _intercellSpacing.width();
    return std::max(1, int(std::floor(available / cellStep().width())));
}

QRectF ImageBrowserView::itemFrameAtIndex(qsizetype index) const
{
    if (index < 0 || index >= _itemCount)
        return QRectF();
    const int columns = columnCount();
    const QSizeF step = cellStep();
    // With the default sizes and 4 columns, index 9 is row 2, column 1: x = 10 + 110 = 120 and y =
    // 10 + 220 = 230, less the scroll position.
    const double x = _intercellSpacing.width() + double(index % columns) * step.width();
    const double y
        = _intercellSpacing.height() + double(index / columns) * step.height() - verticalScrollBar()->value();
    return QRectF(QPointF(x, y), _cellSize);
}

qsizetype ImageBrowserView::indexOfItemAtPoint(const QPointF& point) const
{
    const QSizeF step = cellStep();
    const double x = point.x() - _intercellSpacing.width();
    const double y = point.y() + verticalScrollBar()->value() - _intercellSpacing.height();
    // The casts below round toward zero, so a point in the left or top margin would otherwise
    // count as column or row 0.
    if (x < 0 || y < 0)
        return -1;
    const qint64 column = qint64(x / step.width());
    const qint64 row = qint64(y / step.height());
    // Room to the right of the last column belongs to no item; the index arithmetic would turn it
    // into the first item of the next row.
    if (column >= columnCount())
        return -1;
    const qint64 index = row * columnCount() + column;
    // A step includes the spacing, so the frame decides: with the default sizes x = 115 divides to
    // column 0, whose cell ends at 110, and the answer is -1.
    if (index >= _itemCount || !itemFrameAtIndex(index).contains(point))
        return -1;
    return index;
}

std::pair<qsizetype, qsizetype> ImageBrowserView::visibleItemRange() const
{
    // A last index below the first makes the callers' loops run zero times.
    if (_itemCount == 0)
        return { 0, -1 };
    const double step = cellStep().height();
    const double top = verticalScrollBar()->value() - _intercellSpacing.height();
    const qint64 firstRow = std::max<qint64>(0, qint64(std::floor(top / step)));
    const qint64 lastRow
        = std::max<qint64>(firstRow, qint64(std::floor((top + viewport()->height()) / step)));
    // Whole rows are taken and both ends are inclusive. With the default sizes, 4 columns and a
    // viewport 300 high scrolled by 250, top is 240, the rows are 2 to 4 and the items 8 to 19,
    // cut at the last item.
    const qsizetype first = std::min<qsizetype>(_itemCount - 1, firstRow * columnCount());
    const qsizetype last = std::min<qsizetype>(_itemCount - 1, (lastRow + 1) * columnCount() - 1);
    return { first, last };
}

void ImageBrowserView::scrollIndexToVisible(qsizetype index)
{
    const QRectF frame = itemFrameAtIndex(index);
    if (frame.isEmpty())
        return;
    QScrollBar* bar = verticalScrollBar();
    // The frame already includes the scroll position, so its overshoot is the distance to move. A
    // top at -40 with a spacing of 10 scrolls by -50, which leaves the spacing visible above the
    // cell.
    if (frame.top() < 0)
        bar->setValue(bar->value() + int(std::floor(frame.top() - _intercellSpacing.height())));
    else if (frame.bottom() > viewport()->height())
        bar->setValue(bar->value() + int(std::ceil(frame.bottom() - viewport()->height())));
}

void ImageBrowserView::setThumbnailCacheLimit(qint64 bytes)
{
    _cache.setByteLimit(bytes);
}

QImage ImageBrowserView::cachedThumbnailAtIndex(qsizetype index)
{
    if (index < 0 || index >= _itemCount)
        return QImage();
    // May call the data source for an item not fetched since the last reload, but starts no read
    // of its picture.
    const ImageBrowserItem item = itemAtIndex(index);
    return _cache.image(item.imageUID, item.imageVersion);
}

QList<ProbedRow> ImageBrowserView::probedRows() const
{
    QList<ProbedRow> rows;
    const auto [first, last] = visibleItemRange();
    // Item frames are in viewport coordinates; this offset moves them into those of the view
    // itself.
    const QPoint offset = viewport()->pos();
    for (qsizetype index = first; index <= last; ++index) {
        // Only items asked for by a paint: the probe never calls the data source.
        const auto found = _items.constFind(index);
        if (found == _items.constEnd())
            continue;
        rows.append({ found->imageTitle, itemFrameAtIndex(index).toAlignedRect().translated(offset),
            std::binary_search(_selection.begin(), _selection.end(), index) });
    }
    return rows;
}

ImageBrowserItem ImageBrowserView::itemAtIndex(qsizetype index)
{
    if (const auto found = _items.constFind(index); found != _items.constEnd())
        return found.value();
    ImageBrowserItem item
        = _dataSource ? _dataSource->imageBrowserItemAtIndex(this, index) : ImageBrowserItem();
    // Both maps are filled together so that a picture arriving by uid finds its cell. If two items
    // share a uid, the one fetched later holds the entry.
    _items.insert(index, item);
    _indexOfUID.insert(item.imageUID, index);
    return item;
}

// Must run after each change of the item count, cell size, spacing or viewport size, since all of
// them decide the scroll range.
void ImageBrowserView::updateGeometry()
{
    // Rounds up: 9 items in 4 columns give (9 + 3) / 4 = 3 rows. With the default sizes the height
    // is 10 + 3 * 110 = 340, so a viewport 300 high scrolls from 0 to 40.
    const qint64 rows = (_itemCount + columnCount() - 1) / columnCount();
    const double height = _intercellSpacing.height() + double(rows) * cellStep().height();
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, std::max(0, int(std::ceil(height)) - viewport()->height()));
    bar->setPageStep(viewport()->height());
    bar->setSingleStep(std::max(1, int(cellStep().height() / 4)));
}

unsigned ImageBrowserView::shownTextLines(const QRectF& cell) const
{
    // A line of text is shown only while the picture keeps at least half the
    // cell's height; the subtitle goes first, then the title.
    unsigned shown = _cellsStyleMask & (CellsStyleTitled | CellsStyleSubtitled);
    const double line = fontMetrics().height();
    const auto pictureHeight = [&](unsigned lines) {
        const int count = ((lines & CellsStyleTitled) ? 1 : 0) + ((lines & CellsStyleSubtitled) ? 1 : 0);
        return cell.height() - 2 * imageInset - count * line;
    };
    for (const unsigned bit : { unsigned(CellsStyleSubtitled), unsigned(CellsStyleTitled) }) {
        if ((shown & bit) && pictureHeight(shown) < cell.height() / 2)
            shown &= ~bit;
    }
    return shown;
}

QRectF ImageBrowserView::imageFrameInCell(const QRectF& cell) const
{
    const unsigned lines = shownTextLines(cell);
    double textHeight = 0;
    if (lines & CellsStyleTitled)
        textHeight += fontMetrics().height();
    if (lines & CellsStyleSubtitled)
        textHeight += fontMetrics().height();
    QRectF frame = cell.adjusted(imageInset, imageInset, -imageInset, -imageInset - textHeight);
    // In a tiny cell the insets can use up the whole height; the picture still needs a positive
    // size to be scaled into.
    if (frame.height() < 1)
        frame.setHeight(1);
    return frame;
}

QSize ImageBrowserView::thumbnailPixelSize() const
{
    // The result is in device pixels: a 100 by 100 cell without text has a 92 by 92 picture frame,
    // which is read at 184 by 184 when the ratio is 2.
    const QSizeF points = imageFrameInCell(QRectF(QPointF(0, 0), _cellSize)).size();
    const double ratio = devicePixelRatioF();
    return QSize(std::max(1, int(std::ceil(points.width() * ratio))),
        std::max(1, int(std::ceil(points.height() * ratio))));
}

void ImageBrowserView::requestThumbnails()
{
    const auto [first, last] = visibleItemRange();
    if (last < first) {
        _loader->cancelAllExcept({});
        return;
    }
    const QSize pixelSize = thumbnailPixelSize();
    const qsizetype screen = last - first + 1;
    // With items 8 to 19 showing, a screen is 12 items: 20 to 31 and then 7 down to 0 are read
    // ahead, while pending requests are kept from 0 to 43.
    const qsizetype keepFirst = std::max<qsizetype>(0, first - keptScreens * screen);
    const qsizetype keepLast = std::min<qsizetype>(_itemCount - 1, last + keptScreens * screen);
    QSet<QString> wanted;
    auto ask = [&](qsizetype index, qint64 priority) {
        const ImageBrowserItem item = itemAtIndex(index);
        // Entered before the early returns, so that the cancelling at the end spares a read
        // already under way for this item.
        wanted.insert(item.imageUID);
        // A failure counts for its own version only; a new imageVersion is tried again.
        if (const auto failed = _failed.constFind(item.imageUID);
            failed != _failed.constEnd() && failed.value() == item.imageVersion)
            return;
        // Both tests are needed: a picture read for another cell size is still drawn but asked for
        // anew, and _pictureSizes keeps its entry even when the cache has let the picture go.
        if (!_cache.image(item.imageUID, item.imageVersion).isNull()
            && _pictureSizes.value(item.imageUID) == pixelSize)
            return;
        // A pending read for an older version or size is not replaced here. When it arrives, the
        // repaint leads back to this check, which then asks for the current one.
        if (!_loader->isPending(item.imageUID))
            _loader->request(item, pixelSize, priority);
    };
    for (qsizetype index = first; index <= last; ++index)
        ask(index, index - first);
    // The next screen down and the one above are read ahead, after the visible cells.
    for (qsizetype index = last + 1; index <= std::min(_itemCount - 1, last + screen); ++index)
        ask(index, prefetchPriority + index - last);
    for (qsizetype index = first - 1; index >= std::max<qsizetype>(0, first - screen); --index)
        ask(index, prefetchPriority + first - index);
    // Looks only at items already fetched, so the wider band never makes the data source produce
    // more.
    for (qsizetype index = keepFirst; index <= keepLast; ++index) {
        if (const auto found = _items.constFind(index); found != _items.constEnd())
            wanted.insert(found->imageUID);
    }
    _loader->cancelAllExcept(wanted);
}

void ImageBrowserView::thumbnailArrived(
    const QString& uid, qint64 version, const QSize& pixelSize, const QImage& image)
{
    // After a reload the uid may be gone or not fetched yet; the result is then ignored.
    const auto found = _indexOfUID.constFind(uid);
    if (found == _indexOfUID.constEnd())
        return;
    const qsizetype index = found.value();
    if (itemAtIndex(index).imageVersion != version) {
        // The current version was not asked for while the old one was read.
        viewport()->update(itemFrameAtIndex(index).toAlignedRect());
        return;
    }
    // Recording the version as failed keeps the next paints from requesting the same unreadable
    // picture over and over.
    if (image.isNull()) {
        _failed.insert(uid, version);
        _cache.remove(uid);
        return;
    }
    _failed.remove(uid);
    _cache.insert(uid, version, image);
    // Stores the size asked for, not image.size(), because requestThumbnails compares it with the
    // size it would ask for now.
    _pictureSizes.insert(uid, pixelSize);
    viewport()->update(itemFrameAtIndex(index).toAlignedRect());
}

void ImageBrowserView::selectionDidChange()
{
    if (_delegate)
        _delegate->imageBrowserSelectionDidChange(this);
}

void ImageBrowserView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), _backgroundColor);
    const auto [first, last] = visibleItemRange();
    for (qsizetype index = first; index <= last; ++index)
        drawCell(painter, index, itemFrameAtIndex(index));
    // Comes after drawing, so cells show what the cache holds now; a picture that arrives later
    // repaints its own cell.
    requestThumbnails();
}

void ImageBrowserView::drawCell(QPainter& painter, qsizetype index, const QRectF& cell)
{
    const ImageBrowserItem item = itemAtIndex(index);
    if (std::binary_search(_selection.begin(), _selection.end(), index)) {
        QColor highlight = palette().color(QPalette::Highlight);
        highlight.setAlphaF(0.35F);
        QPainterPath path;
        path.addRoundedRect(cell, 6, 6);
        painter.fillPath(path, highlight);
    }
    const QRectF imageFrame = imageFrameInCell(cell);
    const QImage image = _cache.image(item.imageUID, item.imageVersion);
    if (!image.isNull()) {
        // A 200 by 100 image in a 92 by 92 frame is drawn 92 by 46 and centred. A picture read for
        // an earlier cell size is fitted the same way.
        const QSizeF fitted = QSizeF(image.size()).scaled(imageFrame.size(), Qt::KeepAspectRatio);
        QRectF target(QPointF(0, 0), fitted);
        target.moveCenter(imageFrame.center());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Painted before the picture, so an opaque one leaves only a strip of 2 points at the
        // right and bottom.
        if (_cellsStyleMask & CellsStyleShadowed)
            painter.fillRect(target.translated(2, 2), QColor(0, 0, 0, 60));
        painter.drawImage(target, image);
        if (_cellsStyleMask & CellsStyleOutlined) {
            painter.setPen(QColor(0, 0, 0, 90));
            painter.drawRect(target);
        }
    }
    double y = imageFrame.bottom() + imageInset / 2;
    const double lineHeight = fontMetrics().height();
    // The outline may have changed the pen, so the text colour is set after it.
    painter.setPen(palette().color(QPalette::Text));
    const auto drawLine = [&](const QString& text) {
        const QRectF line(cell.left(), y, cell.width(), lineHeight);
        painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop,
            fontMetrics().elidedText(text, Qt::ElideMiddle, int(cell.width())));
        // Moving y only when a line is drawn lets a subtitle without a title take the first line.
        y += lineHeight;
    };
    const unsigned lines = shownTextLines(cell);
    if (lines & CellsStyleTitled)
        drawLine(item.imageTitle);
    if (lines & CellsStyleSubtitled)
        drawLine(item.imageSubtitle);
}

void ImageBrowserView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The width decides the column count and with it the number of rows to scroll through.
    updateGeometry();
}

void ImageBrowserView::scrollContentsBy(int dx, int dy)
{
    // Repaints the whole viewport; the paint computes frames from the new scroll position and
    // requests the pictures that came into view.
    viewport()->update();
}

void ImageBrowserView::mousePressEvent(QMouseEvent* event)
{
    const qsizetype index = indexOfItemAtPoint(event->position());
    _pendingSingleSelection = -1;
    _pressPoint = event->position();
    if (event->button() == Qt::RightButton) {
        if (index < 0)
            return;
        // A right click on a selected item keeps a selection of many; on another item it selects
        // that one before the delegate is told.
        if (!std::binary_search(_selection.begin(), _selection.end(), index))
            setSelectionIndexes({ index });
        if (_delegate)
            _delegate->imageBrowserCellWasRightClickedAtIndex(this, index, event);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers & Qt::ControlModifier) {
        if (index < 0)
            return;
        if (std::binary_search(_selection.begin(), _selection.end(), index)) {
            QList<qsizetype> rest = _selection;
            rest.removeOne(index);
            setSelectionIndexes(rest);
        } else {
            setSelectionIndexes({ index }, true);
        }
        _anchor = index;
    } else if ((modifiers & Qt::ShiftModifier) && index >= 0 && _anchor >= 0 && _allowsMultipleSelection) {
        // With the anchor at 3, a shift-click on 6 adds 3, 4, 5 and 6. The anchor stays at 3, so
        // the next shift-click is measured from there too.
        QList<qsizetype> range;
        for (qsizetype i = std::min(_anchor, index); i <= std::max(_anchor, index); ++i)
            range.append(i);
        setSelectionIndexes(range, true);
    } else if (index < 0) {
        setSelectionIndexes({});
    } else if (std::binary_search(_selection.begin(), _selection.end(), index)) {
        // Keeps a selection of many for a drag; a click without one narrows it on release.
        _pendingSingleSelection = index;
        _anchor = index;
    } else {
        setSelectionIndexes({ index });
        _anchor = index;
    }
}

void ImageBrowserView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF moved = event->position() - _pressPoint;
    // A move of exactly 4 points still counts as a click.
    if (std::abs(moved.x()) > clickSlop || std::abs(moved.y()) > clickSlop)
        _pendingSingleSelection = -1;
}

void ImageBrowserView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && _pendingSingleSelection >= 0)
        setSelectionIndexes({ _pendingSingleSelection });
    _pendingSingleSelection = -1;
}

// Qt sends this in place of the second press, so selecting is left to the first one.
void ImageBrowserView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const qsizetype index = indexOfItemAtPoint(event->position());
    if (index >= 0 && _delegate)
        _delegate->imageBrowserCellWasDoubleClickedAtIndex(this, index);
}

void ImageBrowserView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::SelectAll) && _allowsMultipleSelection) {
        QList<qsizetype> all;
        for (qsizetype i = 0; i < _itemCount; ++i)
            all.append(i);
        setSelectionIndexes(all);
        return;
    }
    qsizetype step = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Right:
        step = 1;
        break;
    case Qt::Key_Up:
        step = -columnCount();
        break;
    case Qt::Key_Down:
        step = columnCount();
        break;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    // std::clamp needs a low bound no greater than the high one, which would be -1 without items.
    if (_itemCount == 0)
        return;
    // With 4 columns and 2, 5 and 9 selected, Down goes from 9 to 13, and Up from 2 to -2, clamped
    // to 0. With nothing selected, -step + step is 0, so any arrow picks the first item.
    const qsizetype from = _selection.isEmpty() ? -step : (step < 0 ? _selection.first() : _selection.last());
    const qsizetype to = std::clamp<qsizetype>(from + step, 0, _itemCount - 1);
    setSelectionIndexes({ to });
    _anchor = to;
    scrollIndexToVisible(to);
}

} // namespace platform
