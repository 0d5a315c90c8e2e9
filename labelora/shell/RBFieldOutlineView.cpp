/*
 * Draws the outline of fields and starts its drags, with the controller supplying what the view
 * does not know. A drag first has the controller fill the drag pasteboard, then renders a picture
 * of the first row's field and hands both to the platform. Painting goes through the controller
 * too, which sets up the look of the cell just before each row is drawn. Without a controller,
 * rows are painted plainly and no drag begins.
 */
#include "labelora/shell/RBFieldOutlineView.h"

#include "labelora/model/RBBarcodeImage.h"
#include "labelora/model/RBTextArea.h"
#include "labelora/shell/RBFieldOutlineModel.h"
#include "labelora/shell/RBFieldsController.h"

#include "platform/appkit/Drag.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/text/Font.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

RBFieldOutlineView::RBFieldOutlineView(QWidget* parent)
    : QTreeView(parent)
{
}

QImage RBFieldOutlineView::namePicture(
    const QString& name, const std::optional<platform::FontDescriptor>& font)
{
    const QFont qfont = font ? platform::Font(*font).qfont() : platform::Font::userFontOfSize(0).qfont();
    const QFontMetricsF metrics(qfont);
    // At least one pixel high, and 10 wide even for an empty name, so the picture is never null.
    const QSize size(
        int(std::ceil(metrics.horizontalAdvance(name))) + 10, std::max(1, int(std::ceil(metrics.height()))));
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setFont(qfont);
    painter.setPen(Qt::black);
    // drawText() at a point places the baseline, so the ascent moves the top of the text to the
    // picture's top edge.
    painter.drawText(QPointF(0, metrics.ascent()), name);
    return picture;
}

QImage RBFieldOutlineView::dragImageForRowsWithIndexes(const QModelIndexList& rows) const
{
    const auto* fields = dynamic_cast<const RBFieldOutlineModel*>(model());
    if (rows.isEmpty() || !fields || !_controller)
        return QImage();
    const QVariantMap item = fields->record(rows.first());
    const QString name = item.value(QStringLiteral("fieldName")).toString();
    const QString property = item.value(QStringLiteral("propertyName")).toString();
    const qint64 type = item.value(QStringLiteral("propertyType")).toLongLong();

    QImage picture;
    if (property == QLatin1String("kRBPreformattedAddressProperty")) {
        // No block leaves the picture null, and the result is then a null image.
        if (std::shared_ptr<RBTextArea> block = _controller->textObjForPreformattedFieldStr(name)) {
            const QRectF bounds = block->bounds();
            picture = QImage(QSize(std::max(1, int(std::ceil(bounds.width()))),
                                 std::max(1, int(std::ceil(bounds.height())))),
                QImage::Format_ARGB32_Premultiplied);
            picture.fill(Qt::transparent);
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::Antialiasing);
            // Shifts the block's own origin to the picture's corner: with bounds at (40, 30), that
            // point is drawn at (0, 0).
            painter.translate(-bounds.topLeft());
            platform::GraphicsContext context(painter, platform::GraphicsContext::Destination::Output);
            block->drawInView(nullptr, false);
        }
    } else if (type == 12) {
        picture = RBFieldsController::barcodeImageForPropertyName(property)->imageOfType(0);
    } else {
        picture = namePicture(name, _controller->selectedFont());
    }
    if (picture.isNull())
        return QImage();
    return platform::dissolvedDragImage(picture, 0.5);
}

void RBFieldOutlineView::startDrag(Qt::DropActions)
{
    QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    const QModelIndex pressed = currentIndex();
    // The row under the drag moves to the front, because both writeItems() and the drag image use
    // the first row only. If rows 1, 2 and 3 are selected and 3 is pressed, field 3 is dragged.
    if (pressed.isValid() && rows.contains(pressed)) {
        rows.removeAll(pressed);
        rows.prepend(pressed);
    }
    if (rows.isEmpty() || !_controller)
        return;
    platform::Pasteboard& pasteboard = platform::Pasteboard::dragPasteboard();
    // A refusal, as for a group row, ends the drag before anything is drawn.
    if (!_controller->writeItems(rows, pasteboard))
        return;
    const QImage image = dragImageForRowsWithIndexes(rows);
    const QPointF mouse = viewport()->mapFromGlobal(QCursor::pos());
    const QRect rowRect = visualRect(rows.first());
    // A null image is replaced by a single pixel, so the drag still goes ahead when the field has
    // no picture.
    platform::dragImage(viewport(),
        image.isNull() ? QImage(1, 1, QImage::Format_ARGB32_Premultiplied) : image,
        QPointF(rowRect.topLeft()), mouse, QSizeF(0, 0), pasteboard, true, Qt::CopyAction);
}

void RBFieldOutlineView::drawRow(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Must come before the base call: the rows share one cell, which paints with whatever was set
    // last.
    if (_controller)
        _controller->willDisplayCell(index, selectionModel() && selectionModel()->isSelected(index));
    QTreeView::drawRow(painter, option, index);
}
