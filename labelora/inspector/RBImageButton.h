// A button drawn from one background image, normal and pressed, with an
// optional icon and a title whose colour may change while pressed. The images
// are private copies, so darkening one never touches the shared named image.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QString>

class RBImageButton : public QAbstractButton {
public:
    explicit RBImageButton(QWidget* parent = nullptr);

    // "normal|pressed"; with one name the pressed image is the normal one
    // darkened by a half-transparent black fill where it is opaque. Any other
    // count leaves the button without background images.
    void setComponentImageString(const QString& names);
    const QString& componentImageString() const { return _componentImageString; }
    QImage image() const { return normalImage; }
    QImage pressedImage() const { return _pressedImage; }

    void setTitleColor(const QColor& color);
    QColor titleColor() const { return _titleColor; }
    // The title's colour while pressed; none by default.
    void setAlternateTitleColor(const QColor& color) { _alternateTitleColor = color; }
    // The title and the icon move by the tag's remainder of 1000: the title down, the icon up.
    void setTag(int tag) { _tag = tag; }
    int tag() const { return _tag; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _componentImageString;
    QImage normalImage;
    QImage _pressedImage;
    QColor _titleColor;
    QColor _alternateTitleColor;
    bool _alternateTitleColorApplied = false;
    int _tag = 0;
};
