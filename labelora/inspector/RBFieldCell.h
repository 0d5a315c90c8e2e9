// A list cell that can draw a three-piece chip behind its text: the fields
// drawer shows each merge field so. A cell reaching its view's right edge
// ends, chip and text, 13 points short of the scroll view's width.
#pragma once

#include <QImage>
#include <QStyledItemDelegate>

class RBFieldCell : public QStyledItemDelegate {
public:
    explicit RBFieldCell(QObject* parent = nullptr);

    void setImageLeft(const QImage& left, const QImage& middle, const QImage& right);
    void setShowImages(bool show) { _showImages = show; }
    bool showImages() const { return _showImages; }

    // The width the chip and text take in the view (its frame width) inside its
    // scroll view (that frame's width).
    static double narrowedWidth(double width, double viewWidth, double scrollViewWidth);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QImage _imageLeft;
    QImage _imageMiddle;
    QImage _imageRight;
    bool _showImages = false;
};
