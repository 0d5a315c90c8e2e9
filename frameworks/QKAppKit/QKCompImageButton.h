// A dark rounded button whose title is drawn in a colour of its own (white
// on the cover-flow window).
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPushButton>

class QKCompImageButton : public QPushButton {
public:
    explicit QKCompImageButton(const QString& title = {}, QWidget* parent = nullptr);

    void setTitleColor(const QColor& color);
    QColor titleColor() const { return _titleColor; }
    // Six image names separated by "|": left, middle and right pieces of the
    // frame, then the same when pressed. The button draws itself from them;
    // names it cannot find leave its own rounded look.
    void setComponentImageString(const QString& names);
    QString componentImageString() const { return _componentImageString; }
    // What the button looks like without its images: the dark rounded look,
    // or a light strip like a table header's.
    enum class Look { Rounded, HeaderStrip };
    void setLook(Look look);
    Look look() const { return _look; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _titleColor = Qt::black;
    QString _componentImageString;
    Look _look = Look::Rounded;
    QList<QImage> _components;
};
