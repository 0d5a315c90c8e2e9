// A table view whose selected rows are filled with a gradient, the
// source-list one unless other colours are set, and drawn with white text.
// Without gradients selected rows take the highlight colour its delegate
// gives, else the palette's.
#pragma once

#include "platform/appkit/TableView.h"

#include <QColor>
#include <QLinearGradient>

class QKGradientTableView;

// What the table asks of its delegate besides the table calls.
class QKGradientTableViewDelegate {
public:
    virtual ~QKGradientTableViewDelegate() = default;
    // The fill of selected rows while no gradient is drawn; invalid: the palette's.
    virtual QColor highlightColorForTableView(QKGradientTableView* tableView) { return {}; }
};

class QKGradientTableView : public platform::TableView {
    Q_OBJECT
public:
    explicit QKGradientTableView(QWidget* parent = nullptr);

    bool drawsGradientHighlights() const { return _drawsGradientHighlights; }
    void setDrawsGradientHighlights(bool draws);
    // The gradient's top and bottom colours, for the focused table or the
    // unfocused one; invalid colours give back the source-list gradient.
    void setHighlightColors(const QColor& top, const QColor& bottom, bool focused);
    QLinearGradient highlightGradient(const QRectF& rowRect, bool focused) const;
    // The fill of selected rows without gradients.
    QColor highlightColor();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool _drawsGradientHighlights = true;
    QColor _topColor[2]; // unfocused, focused
    QColor _bottomColor[2];
    QColor _paletteHighlight;
};
