// A row of covers around the selected one.
#include "frameworks/QKAppKit/QKCoverFlowView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTransform>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 cacheBytes = 32 * 1024 * 1024;

} // namespace

QKCoverFlowView::QKCoverFlowView(QWidget* parent)
    : QWidget(parent)
    , _cache(cacheBytes)
    , _loader(std::make_unique<platform::ThumbnailLoader>(
          [this](const QString& uid, qint64 version, const QSize&, const QImage& image) {
              // Finished pictures come back here; the requested size is dropped because the cache
              // is keyed by identifier and version alone.
              arrived(uid, version, image);
          },
          1))
{
    setFocusPolicy(Qt::StrongFocus);
}

QKCoverFlowView::~QKCoverFlowView()
{
    // The loader's callback uses this view and its cache, so the loader goes first, while both
    // still exist.
    _loader.reset();
}

void QKCoverFlowView::setDataSource(QKCoverFlowViewDataSource* dataSource)
{
    _dataSource = dataSource;
    reloadData();
}

void QKCoverFlowView::reloadData()
{
    _count = _dataSource ? std::max<qsizetype>(0, _dataSource->numberOfItemsInCoverFlowView(this)) : 0;
    // Only the item descriptions are dropped. Cached pictures stay, and an item that returns with
    // the same identifier and version can use its picture again.
    _items.clear();
    // Keeps the selection where it can: with 5 items a former 7 becomes 4, and -1 from an empty
    // view becomes 0.
    _selectedIndex = _count == 0 ? -1 : std::clamp<qsizetype>(_selectedIndex, 0, _count - 1);
    update();
}

void QKCoverFlowView::setSelectedIndex(qsizetype index)
{
    if (_count == 0)
        return;
    // Clamping here lets the mouse, key and wheel handlers step past either end without checks of
    // their own.
    _selectedIndex = std::clamp<qsizetype>(index, 0, _count - 1);
    update();
}

platform::ImageBrowserItem QKCoverFlowView::item(qsizetype index)
{
    // Each item is asked for once and remembered until reloadData, so repainting does not query
    // the data source again.
    if (const auto found = _items.constFind(index); found != _items.constEnd())
        return *found;
    const platform::ImageBrowserItem made
        = _dataSource ? _dataSource->coverFlowViewItemAtIndex(this, index) : platform::ImageBrowserItem();
    _items.insert(index, made);
    return made;
}

void QKCoverFlowView::arrived(const QString& uid, qint64 version, const QImage& image)
{
    if (!image.isNull())
        _cache.insert(uid, version, image);
    update();
}

QRectF QKCoverFlowView::coverFrame(qsizetype index) const
{
    // In a 600 by 300 view the side is min(210, 200) = 200 and the step about 66.7. The middle
    // cover starts at x = 200. The next one to the right starts at 200 + 66.7 + 120 = 386.7, the
    // extra 0.6 of a side setting the selected cover apart from its neighbours.
    const double side = std::min(height() * 0.7, width() / 3.0);
    const qsizetype offset = index - _selectedIndex;
    const double step = side / 3;
    double x = (width() - side) / 2 + double(offset) * step;
    if (offset != 0)
        x += offset > 0 ? side * 0.6 : -side * 0.6;
    return QRectF(x, (height() - side) / 2, side, side);
}

void QKCoverFlowView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (_selectedIndex < 0)
        return;
    const QSize pixels(int(coverFrame(_selectedIndex).width()), int(coverFrame(_selectedIndex).height()));
    QSet<QString> wanted;
    const qsizetype first = std::max<qsizetype>(0, _selectedIndex - sideCount);
    const qsizetype last = std::min<qsizetype>(_count - 1, _selectedIndex + sideCount);
    // The far ones first, so that nearer covers lie over them.
    QList<qsizetype> order;
    // With item 10 of 21 selected the order is 6, 7, 8, 9, then 14, 13, 12, 11, and last 10.
    for (qsizetype i = first; i < _selectedIndex; ++i)
        order.append(i);
    for (qsizetype i = last; i > _selectedIndex; --i)
        order.append(i);
    order.append(_selectedIndex);
    for (qsizetype index : order) {
        const platform::ImageBrowserItem shown = item(index);
        wanted.insert(shown.imageUID);
        const QImage image = _cache.image(shown.imageUID, shown.imageVersion);
        const QRectF frame = coverFrame(index);
        if (image.isNull()) {
            // Every repaint comes through here, so a picture already on its way is not requested
            // twice. The distance from the selection goes along with the request.
            if (!_loader->isPending(shown.imageUID))
                _loader->request(shown, pixels, std::abs(index - _selectedIndex));
            painter.fillRect(frame, QColor(60, 60, 60));
            continue;
        }
        QRectF target(QPointF(), QSizeF(image.size()).scaled(frame.size(), Qt::KeepAspectRatio));
        // Covers of different shapes stand on a common lower edge, centred across their frames.
        target.moveBottomLeft(QPointF(frame.left() + (frame.width() - target.width()) / 2, frame.bottom()));
        painter.save();
        if (index != _selectedIndex) {
            // Turned away from the middle.
            QTransform turn;
            // Moving the centre to the origin, rotating, and moving back turns the cover about its
            // own vertical axis. Without the two moves it would swing about the widget's left
            // edge.
            turn.translate(target.center().x(), target.center().y());
            turn.rotate(index < _selectedIndex ? 50 : -50, Qt::YAxis);
            turn.translate(-target.center().x(), -target.center().y());
            painter.setTransform(turn);
        }
        painter.drawImage(target, image);
        painter.restore();
    }
    // Must follow the loop, when the set holds every cover in view; requests for covers that have
    // moved out of range are dropped.
    _loader->cancelAllExcept(wanted);
    if (const platform::ImageBrowserItem selected = item(_selectedIndex); !selected.imageTitle.isEmpty()) {
        painter.setPen(Qt::white);
        painter.drawText(QRectF(0, coverFrame(_selectedIndex).bottom() + 4, width(), 20), Qt::AlignHCenter,
            selected.imageTitle);
    }
}

void QKCoverFlowView::mousePressEvent(QMouseEvent* event)
{
    // A click beside the middle cover steps towards that side.
    const QRectF middle = coverFrame(_selectedIndex);
    if (event->position().x() < middle.left())
        setSelectedIndex(_selectedIndex - 1);
    else if (event->position().x() > middle.right())
        setSelectedIndex(_selectedIndex + 1);
}

void QKCoverFlowView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Left)
        setSelectedIndex(_selectedIndex - 1);
    else if (event->key() == Qt::Key_Right)
        setSelectedIndex(_selectedIndex + 1);
    else
        QWidget::keyPressEvent(event);
}

void QKCoverFlowView::wheelEvent(QWheelEvent* event)
{
    // One wheel notch is 120 units. Turning up by two gives 240 / 120 = 2 and moves the selection
    // two items back.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        setSelectedIndex(_selectedIndex - steps);
}
