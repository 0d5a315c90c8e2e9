// The view of page sheets behind the canvases or the preview: pages of one
// size laid out in a grid of columns, centred, first page at the top left,
// drawn as white sheets with a soft shadow on a slate-blue ground, optionally
// divided into sub-pages. It draws no page contents: after each drawing pass
// its owner draws into the rectangle that pass covered.
#pragma once

#include <QColor>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <functional>

// Posted after each drawing pass; object: the view.
extern const QString RBPageViewDrawRect; // "RBPageViewDrawRect"
// Posted on a mouse-down; object: the view; user info "MouseLocation", a point string in view coordinates.
extern const QString RBPageViewMouseDown; // "RBPageViewMouseDown"
// Posted at the start and end of a live resize; user info "LiveResize", a boolean.
extern const QString RBPageViewToggleLiveResize; // "RBPageViewToggleLiveResize"

class RBPageView : public QWidget {
public:
    static constexpr double minimumMargin = 7;

    explicit RBPageView(QWidget* parent = nullptr);

    // The page size (truncated to whole points), the number of pages and of
    // columns (0 draws nothing); redraws.
    void setPageSize(const QSizeF& size, qint64 numPages, qint64 numColumns);
    QSizeF pageSize() const { return _pageSize; }
    qint64 numPages() const { return _numPages; }
    qint64 numColumns() const { return _numColumns; }
    void setSubPageRows(qint64 rows, qint64 columns);
    // Pages whose width and height are swapped; the grid then uses square cells.
    void setReversePageArray(const QList<qint64>& pages) { _reversePageArray = pages; }
    void setPageColor(const QColor& color);
    QColor pageColor() const { return _pageColor; }

    // The page's rectangle, with at least minimumMargin around the grid.
    QRectF pageRectForPageNum(qint64 pageNum, double pageGap) const;
    // The size the grid needs with that gap.
    QSizeF sizeForPages(double pageGap) const;
    void setPageGap(double gap);
    // The rectangle the last drawing pass covered.
    QRectF updateRect() const { return _updateRect; }

    // Draws the pages' contents into the rectangle of a drawing pass (the preview's pages).
    using DrawRectHandler = std::function<void(QPainter& painter, const QRectF& rect)>;
    void setDrawRectHandler(DrawRectHandler handler) { _drawRectHandler = std::move(handler); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QSizeF cellSize() const;
    void drawPageAtPoint(QPainter& painter, const QPointF& origin, qint64 pageNum);

    QSizeF _pageSize;
    qint64 _numPages = 0;
    qint64 _numColumns = 1;
    double _pageGap = minimumMargin;
    QRectF _updateRect;
    qint64 _subPageRows = 0;
    qint64 _subPageColumns = 0;
    QList<qint64> _reversePageArray;
    QColor _pageColor = Qt::white;
    DrawRectHandler _drawRectHandler;
};
