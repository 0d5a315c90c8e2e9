// A button drawn from three images (left cap, stretched middle, right cap),
// with a second set of three for the pressed look, and its title over them.
#pragma once

#include <QAbstractButton>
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
    // The width of the title in the button's font.
    double titleWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString _componentImageString;
    std::array<QImage, 6> _images;
};
