// A scrolling grid of square cells, one per item of its data source, each
// with a thumbnail and, by style, a title and a subtitle. Thumbnails are read
// on worker threads at the cell's pixel size, visible cells first, into a
// cache bounded in bytes; painting draws what is there and never waits.
#pragma once

#include "platform/appkit/ImageBrowserDataSource.h"
#include "platform/appkit/ImageBrowserDelegate.h"
#include "platform/appkit/ProbedRows.h"
#include "platform/appkit/ThumbnailCache.h"
#include "platform/appkit/ThumbnailLoader.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QList>
#include <QRectF>

#include <memory>

namespace platform {

class ImageBrowserView : public QAbstractScrollArea, public ProbedRows {
public:
    enum CellsStyle : unsigned {
        CellsStyleNone = 0,
        CellsStyleShadowed = 1,
        CellsStyleOutlined = 2,
        CellsStyleTitled = 4,
        CellsStyleSubtitled = 8,
    };

    explicit ImageBrowserView(QWidget* parent = nullptr);
    ~ImageBrowserView() override;

    // Neither is owned.
    void setDataSource(ImageBrowserDataSource* dataSource);
    ImageBrowserDataSource* dataSource() const { return _dataSource; }
    void setDelegate(ImageBrowserDelegate* delegate);
    ImageBrowserDelegate* delegate() const { return _delegate; }

    // Asks the data source again for the count and every item; pictures of a
    // changed version are read again, the selection keeps the indexes that remain.
    void reloadData();

    // The side of the square cells, in points.
    void setCellSize(const QSizeF& size);
    QSizeF cellSize() const { return _cellSize; }
    // The room between cells and around the grid.
    void setIntercellSpacing(const QSizeF& spacing);
    QSizeF intercellSpacing() const { return _intercellSpacing; }
    void setCellsStyleMask(unsigned mask);
    unsigned cellsStyleMask() const { return _cellsStyleMask; }
    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const { return _backgroundColor; }
    void setAllowsMultipleSelection(bool allows) { _allowsMultipleSelection = allows; }
    bool allowsMultipleSelection() const { return _allowsMultipleSelection; }

    // In ascending order.
    QList<qsizetype> selectionIndexes() const { return _selection; }
    // Tells the delegate when the selection changes.
    void setSelectionIndexes(const QList<qsizetype>& indexes, bool byExtendingSelection = false);

    qsizetype numberOfItems() const { return _itemCount; }
    // The cell of the item in viewport coordinates (scrolled), or an empty
    // rectangle for an index out of range.
    QRectF itemFrameAtIndex(qsizetype index) const;
    // The item under a point of the viewport, or -1.
    qsizetype indexOfItemAtPoint(const QPointF& point) const;
    void scrollIndexToVisible(qsizetype index);
    // The indexes whose cells show, first to last; empty when none.
    std::pair<qsizetype, qsizetype> visibleItemRange() const;

    // Bytes of decoded thumbnails kept at most (64 MiB unless set).
    void setThumbnailCacheLimit(qint64 bytes);
    const ThumbnailCache& thumbnailCache() const { return _cache; }
    const ThumbnailLoader& thumbnailLoader() const { return *_loader; }
    // The thumbnail of the item as cached now; null when not read yet or unreadable.
    QImage cachedThumbnailAtIndex(qsizetype index);

    // The cells shown now with their titles, for the widget probe.
    QList<ProbedRow> probedRows() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    // Selection and clicks; the command key is Ctrl.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    // The item at the index, asked for once per reload.
    ImageBrowserItem itemAtIndex(qsizetype index);

private:
    int columnCount() const;
    QSizeF cellStep() const;
    // The title and subtitle bits of the style mask that the cell has room for.
    unsigned shownTextLines(const QRectF& cell) const;
    QRectF imageFrameInCell(const QRectF& cell) const;
    void updateGeometry();
    void requestThumbnails();
    QSize thumbnailPixelSize() const;
    void thumbnailArrived(const QString& uid, qint64 version, const QSize& pixelSize, const QImage& image);
    void selectionDidChange();
    void drawCell(QPainter& painter, qsizetype index, const QRectF& cell);

    ImageBrowserDataSource* _dataSource = nullptr;
    ImageBrowserDelegate* _delegate = nullptr;
    qsizetype _itemCount = 0;
    QHash<qsizetype, ImageBrowserItem> _items;
    QHash<QString, qsizetype> _indexOfUID;
    // Item versions whose pictures gave nothing, so they are not read again.
    QHash<QString, qint64> _failed;
    QSizeF _cellSize { 100, 100 };
    QSizeF _intercellSpacing { 10, 10 };
    unsigned _cellsStyleMask = CellsStyleNone;
    QColor _backgroundColor = Qt::white;
    bool _allowsMultipleSelection = true;
    QList<qsizetype> _selection;
    qsizetype _anchor = -1;
    // A plain press on a selected item selects it alone on release, unless the mouse moved.
    qsizetype _pendingSingleSelection = -1;
    QPointF _pressPoint;
    // The pixel size each cached picture was read for.
    QHash<QString, QSize> _pictureSizes;
    ThumbnailCache _cache;
    std::unique_ptr<ThumbnailLoader> _loader;
};

} // namespace platform
