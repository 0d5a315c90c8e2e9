// The view of page sheets behind the canvases or the preview: pages of one
// size laid out in a grid of columns, centred, first page at the top left,
// drawn in the page colour on a grey ground.
#pragma once

#include <QColor>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

#include <functional>

class RBPageView : public QWidget {
public:
    static constexpr double minimumMargin = 7;

    explicit RBPageView(QWidget* parent = nullptr);

    // The page size (whole points), the number of pages and of columns; redraws.
    void setPageSize(const QSizeF& size, qint64 numPages, qint64 numColumns);
    QSizeF pageSize() const { return _pageSize; }
    qint64 numPages() const { return _numPages; }
    qint64 numColumns() const { return _numColumns; }
    void setPageColor(const QColor& color);
    QColor pageColor() const { return _pageColor; }

    // The page's rectangle, with at least minimumMargin around the grid.
    QRectF pageRectForPageNum(qint64 pageNum, double pageGap) const;
    // The size the grid needs with that gap.
    QSizeF sizeForPages(double pageGap) const;

    // Draws the contents of a page over its sheet (the preview's pages).
    using PageDrawer = std::function<void(QPainter& painter, qint64 pageNum, const QRectF& pageRect)>;
    void setPageDrawer(PageDrawer drawer) { _pageDrawer = std::move(drawer); }
    void setPageGap(double gap);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSizeF _pageSize;
    qint64 _numPages = 0;
    qint64 _numColumns = 1;
    double _pageGap = minimumMargin;
    QColor _pageColor = Qt::white;
    PageDrawer _pageDrawer;
};
