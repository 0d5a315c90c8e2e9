// A button drawn from three images (left cap, stretched middle, right cap),
// with a second set of three for the pressed look, an optional icon and its
// title over them; the tag nudges title and icon.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QImage>
#include <QString>

#include <array>

class RBCompImageButton : public QAbstractButton {
public:
    explicit RBCompImageButton(QWidget* parent = nullptr);

    // Six image names separated by "|": normal left, middle, right, then
    // pressed left, middle, right. Any other count is ignored.
    void setComponentImageString(const QString& names);
    const QString& componentImageString() const { return _componentImageString; }
    void setTitleColor(const QColor& color);
    // The width of the title in the button's font.
    double titleWidth() const;
    void setTag(int tag) { _tag = tag; }
    int tag() const { return _tag; }
    // The title's and the icon's downward offsets by the tag: with both a title
    // and an icon the title takes the units and the icon the tens (hundreds move it up).
    static void offsetsForTag(int tag, bool titleAndIcon, int* titleOffset, int* iconOffset);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _componentImageString;
    std::array<QImage, 6> _images;
    QColor _titleColor;
    int _tag = 0;
};
