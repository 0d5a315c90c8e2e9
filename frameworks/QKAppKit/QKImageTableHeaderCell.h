// A table header cell drawn from images: one stretched across the header and
// another while its column is the highlighted one.
#pragma once

#include "platform/appkit/TableView.h"

#include <QImage>

class QKImageTableHeaderCell : public platform::TableHeaderCell {
public:
    QKImageTableHeaderCell() = default;

    void setBackgroundImage(const QImage& image) { _background = image; }
    void setHighlightedBackgroundImage(const QImage& image) { _highlighted = image; }
    const QImage& backgroundImage() const { return _background; }
    const QImage& highlightedBackgroundImage() const { return _highlighted; }

    void drawWithFrame(
        QPainter& painter, const QRectF& frame, const QString& title, bool highlighted) override;
    // The title in the interior; a subclass may draw it narrower.
    virtual void drawInteriorWithFrame(QPainter& painter, const QRectF& frame, const QString& title);

private:
    QImage _background;
    QImage _highlighted;
};
