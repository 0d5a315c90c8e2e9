// A pop-up button drawn as an image (another image while pressed) with the
// title of the selected item, or of the first item for a pull-down, inside
// the image's title insets. Its items live in its menu.
#pragma once

#include <QAbstractButton>
#include <QImage>

#include <functional>

class QMenu;

class QKPopUpImageButton : public QAbstractButton {
public:
    QKPopUpImageButton(const QRect& frame, bool pullsDown, QWidget* parent = nullptr);

    void setPopupImage(const QImage& image);
    void setAlternatePopupImage(const QImage& image);
    // The title's insets from the left, top, right and bottom edges.
    void setTitleRectOffsets(double left, double top, double right, double bottom);
    QRectF titleRect() const;

    QMenu* menu() const { return _menu; }
    void addItemWithTitle(const QString& title);
    void insertItemWithTitle(const QString& title, qint64 index);
    void addSeparatorItem();
    void removeItemAtIndex(qint64 index);
    void removeAllItems();
    qint64 numberOfItems() const;
    QString itemTitleAtIndex(qint64 index) const;
    void selectItemAtIndex(qint64 index);
    qint64 indexOfSelectedItem() const { return _selectedIndex; }
    QString titleOfSelectedItem() const;

    // Told the index of the item chosen, after it is selected.
    using Action = std::function<void(qint64 index)>;
    void setAction(Action action) { _action = std::move(action); }
    // As if that item were chosen from the menu.
    void performClickOnItem(qint64 index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    QSize sizeHint() const override;

private:
    bool _pullsDown;
    QImage _image;
    QImage _alternateImage;
    double _titleInsets[4] = { 0, 0, 0, 0 };
    QMenu* _menu;
    qint64 _selectedIndex = -1;
    Action _action;
};
