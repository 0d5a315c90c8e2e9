// One item of a toolbar: a button with label, tool tip, image, action and
// tag, or a view of its own with size limits.
#pragma once

#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

namespace platform {

extern const QString ToolbarSeparatorItemIdentifier; // "NSToolbarSeparatorItem"
extern const QString ToolbarSpaceItemIdentifier; // "NSToolbarSpaceItem"
extern const QString ToolbarFlexibleSpaceItemIdentifier; // "NSToolbarFlexibleSpaceItem"
extern const QString ToolbarCustomizeToolbarItemIdentifier; // "NSToolbarCustomizeToolbarItem"

class ToolbarItem {
public:
    explicit ToolbarItem(QString identifier)
        : _identifier(std::move(identifier))
    {
    }
    // Items of their own kind carry their own control and validation.
    virtual ~ToolbarItem() = default;

    const QString& itemIdentifier() const { return _identifier; }
    const QString& label() const { return _label; }
    void setLabel(const QString& label)
    {
        _label = label;
        if (_caption)
            _caption->setText(label);
    }
    // The palette's name of the item; its label unless set.
    const QString& paletteLabel() const { return _paletteLabel.isEmpty() ? _label : _paletteLabel; }
    void setPaletteLabel(const QString& label) { _paletteLabel = label; }
    const QString& toolTip() const { return _toolTip; }
    void setToolTip(const QString& toolTip) { _toolTip = toolTip; }
    const QIcon& image() const { return _image; }
    void setImage(const QIcon& image) { _image = image; }
    // The selector sent along the responder chain.
    const QString& action() const { return _action; }
    void setAction(const QString& action) { _action = action; }
    qint64 tag() const { return _tag; }
    void setTag(qint64 tag) { _tag = tag; }

    // A view shown in place of a button; the toolbar takes it into its tree.
    QWidget* view() const { return _view; }
    void setView(QWidget* view) { _view = view; }
    QSize minSize() const { return _minSize; }
    void setMinSize(QSize size) { _minSize = size; }
    QSize maxSize() const { return _maxSize; }
    void setMaxSize(QSize size) { _maxSize = size; }
    // The text under a view, kept by the toolbar that shows the item.
    void setCaption(QLabel* caption) { _caption = caption; }
    QLabel* caption() const { return _caption; }

private:
    QString _identifier;
    QString _label;
    QString _paletteLabel;
    QString _toolTip;
    QIcon _image;
    QString _action;
    qint64 _tag = 0;
    QPointer<QWidget> _view;
    QPointer<QLabel> _caption;
    QSize _minSize;
    QSize _maxSize;
};

} // namespace platform
