// A list cell that draws a small image left of its text (the contact and group
// lists); editing and sizing keep 3 points plus the image's width free on the left.
#pragma once

#include <QImage>
#include <QStyledItemDelegate>

class RBImageTextCell : public QStyledItemDelegate {
public:
    explicit RBImageTextCell(QObject* parent = nullptr);

    void setImage(const QImage& image) { _image = image; }
    const QImage& image() const { return _image; }

    // (x + 2, y + ceil((h - ih) / 2), iw, ih); the zero rectangle without an image.
    QRectF imageFrameForCellFrame(const QRectF& cellFrame) const;
    // The part of the frame the text and the field editor take.
    QRectF textFrameForCellFrame(const QRectF& cellFrame) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    double imageWidth() const;

    QImage _image;
};
