// Where a drag would land in an item view, drawn over its viewport: a frame
// around what takes the drop as a whole, or a line between two rows.
#pragma once

#include <QRect>

#include <optional>

class QPainter;
class QWidget;

namespace platform {

class DropHighlight {
public:
    void showFrame(QWidget* viewport, const QRect& frame);
    void showLine(QWidget* viewport, int y);
    void clear(QWidget* viewport);

    bool isShown() const { return _frame.isValid() || _line.has_value(); }
    QRect frame() const { return _frame; }
    std::optional<int> line() const { return _line; }

    // Paints over what the view drew, in the viewport's coordinates.
    void paint(QPainter& painter, const QWidget& viewport) const;

private:
    void update(QWidget* viewport);

    QRect _frame;
    std::optional<int> _line;
};

} // namespace platform
