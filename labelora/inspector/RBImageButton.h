// An image button with a normal and a pressed image, taken from named images.
#pragma once

#include <QAbstractButton>
#include <QImage>
#include <QString>

class RBImageButton : public QAbstractButton {
public:
    explicit RBImageButton(QWidget* parent = nullptr);

    // "normal|pressed"; with one name the pressed image is the normal one
    // darkened by a half-transparent black fill.
    void setComponentImageString(const QString& names);
    const QString& componentImageString() const { return _componentImageString; }
    QImage image() const { return _image; }
    QImage pressedImage() const { return _pressedImage; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _componentImageString;
    QImage _image;
    QImage _pressedImage;
};
