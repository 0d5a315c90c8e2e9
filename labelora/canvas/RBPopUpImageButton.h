// A pop-up button drawn entirely as an image, with an alternate image while
// pressed and an optional title inside given insets. Its menu is filled in
// code; a pull-down shows its first item's title, any other the selected one's.
#pragma once

#include "labelora/canvas/RBPopUpImageButtonCell.h"

#include <QAbstractButton>

class QMenu;

class RBPopUpImageButton : public QAbstractButton {
public:
    explicit RBPopUpImageButton(bool pullsDown = true, QWidget* parent = nullptr);

    RBPopUpImageButtonCell& cell() { return _cell; }
    const RBPopUpImageButtonCell& cell() const { return _cell; }
    QMenu* menu() const { return _menu; }
    void setPopupImage(const QPixmap& image);
    void setAlternatePopupImage(const QPixmap& image);
    void setTitleRectOffsets(const QRectF& offsets);
    // The item shown as the title of a pop-up that does not pull down.
    void selectItemAtIndex(int index);
    // The title drawn: a pull-down's first item, else the selected item.
    QString titleOfSelectedItem() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    QSize sizeHint() const override;

private:
    RBPopUpImageButtonCell _cell;
    QMenu* _menu;
    int _selectedIndex = 0;
};
