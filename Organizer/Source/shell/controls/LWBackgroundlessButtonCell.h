// A button cell that draws no background: only its image, centred, with no
// selection fill or focus ring behind it. A click inside the cell runs the
// action.
#pragma once

#include <QImage>
#include <QStyledItemDelegate>

#include <functional>

class LWBackgroundlessButtonCell : public QStyledItemDelegate {
public:
    explicit LWBackgroundlessButtonCell(QObject* parent = nullptr);

    // Without an image of its own the cell draws the row's decoration.
    void setImage(const QImage& image) { _image = image; }
    const QImage& image() const { return _image; }
    void setAction(std::function<void(const QModelIndex&)> action) { _action = std::move(action); }

    void paint(
        QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

private:
    QImage imageFor(const QModelIndex& index) const;

    QImage _image;
    std::function<void(const QModelIndex&)> _action;
};
