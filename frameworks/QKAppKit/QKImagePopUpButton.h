// A pop-up or pull-down button drawn as an image (another image while its
// menu is shown) with a small arrow; its menu's first item is the title
// item of a pull-down and is never shown.
#pragma once

#include <QImage>
#include <QToolButton>

class QMenu;

class QKImagePopUpButton : public QToolButton {
public:
    explicit QKImagePopUpButton(const QRect& frame, bool pullsDown, QWidget* parent = nullptr);

    void setPopupImage(const QImage& image);
    void setAlternatePopupImage(const QImage& image);
    bool pullsDown() const { return _pullsDown; }
    // The menu shown; for a pull-down its first item is left out.
    void setPopupMenu(QMenu* menu);
    QMenu* popupMenu() const { return _menu; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool _pullsDown;
    QImage _image;
    QImage _alternateImage;
    QMenu* _menu = nullptr;
};
