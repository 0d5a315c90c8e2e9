// The organizer's image-and-text cell: it may draw the containment indicator
// (a pale yellow rounded highlight over the whole cell, for groups holding
// the selected people) and a second image at its right edge (the read-only
// badge), which takes its room from the text.
#pragma once

#include "frameworks/QKAppKit/QKImageTextCell.h"

#include <QImage>

class LWImageAndTextCell : public QKImageTextCell {
public:
    static constexpr double indicatorRadius = 8.0;
    static QColor indicatorColor() { return QColor::fromRgbF(1.0f, 1.0f, 0.4f); }

    explicit LWImageAndTextCell(QObject* parent = nullptr);

    // Per row, the cell's caller decides; these hold for the next drawing.
    void setAuxiliaryImage(const QImage& image) { _auxiliaryImage = image; }
    const QImage& auxiliaryImage() const { return _auxiliaryImage; }
    void setDrawsContainmentIndicator(bool draws) { _drawIndicator = draws; }
    bool drawsContainmentIndicator() const { return _drawIndicator; }

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    bool _drawIndicator = false;
    QImage _auxiliaryImage;
};
