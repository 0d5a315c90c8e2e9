// An indeterminate progress indicator drawn in table and outline cells: a
// small spinner whose spokes follow the phase of the animation it belongs to.
// A cell whose value is not true counts as stopped.
#pragma once

#include <QImage>
#include <QPointer>
#include <QStyledItemDelegate>

class QKProgressIndicatorCellAnimation;

class QKProgressIndicatorCell : public QStyledItemDelegate {
public:
    explicit QKProgressIndicatorCell(QKProgressIndicatorCellAnimation* animation, QObject* parent = nullptr);

    bool isDisplayedWhenStopped() const { return _displayedWhenStopped; }
    void setDisplayedWhenStopped(bool displayed) { _displayedWhenStopped = displayed; }

    // One frame of the spinner, 16 points square; twelve frames make a turn.
    static QImage spinnerImage(int frame);

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QPointer<QKProgressIndicatorCellAnimation> _animation;
    bool _displayedWhenStopped = true;
};
