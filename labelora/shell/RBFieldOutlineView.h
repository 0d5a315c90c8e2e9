// The fields drawer's outline of merge fields. Its own part is what a drag
// of field rows shows: the first row's field as it will be placed (an
// address block, a barcode, or its name in the selected font) half
// transparent. It asks its controller for the look of each row before
// drawing it, and for the pasteboard contents of a drag.
#pragma once

#include "platform/foundation/FontDescriptor.h"

#include <QImage>
#include <QTreeView>

#include <optional>

class RBFieldsController;

class RBFieldOutlineView : public QTreeView {
public:
    explicit RBFieldOutlineView(QWidget* parent = nullptr);

    // Not owned.
    void setController(RBFieldsController* controller) { _controller = controller; }
    RBFieldsController* controller() const { return _controller; }

    // The drag image of the rows, from the first row only; null without rows.
    QImage dragImageForRowsWithIndexes(const QModelIndexList& rows) const;

    // The name in the font (none: the platform's default text font), 10 points
    // wider than the text and as high.
    static QImage namePicture(const QString& name, const std::optional<platform::FontDescriptor>& font);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void drawRow(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    RBFieldsController* _controller = nullptr;
};
