// A table cell that draws its row's background and the cell's image, placed
// by its alignment, and no text. The base of the cells that act on a click.
#pragma once

#include "platform/appkit/BackgroundCell.h"
#include <QEvent>

namespace platform {

class ImageCell : public BackgroundCell {
public:
    explicit ImageCell(QObject* parent = nullptr);

    Qt::Alignment imageAlignment() const { return _imageAlignment; }
    void setImageAlignment(Qt::Alignment alignment) { _imageAlignment = alignment; }

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    // The cell edits by clicks, never in an editor.
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        return nullptr;
    }

    // Where the image of the cell goes within the frame.
    QRect imageRect(const QRect& frame, const QSize& imageSize) const;

protected:
    // A left press or release inside the cell's frame.
    static bool isLeftClickInside(const QEvent* event, const QStyleOptionViewItem& option, QEvent::Type type);

private:
    Qt::Alignment _imageAlignment = Qt::AlignLeft | Qt::AlignVCenter;
};

} // namespace platform
