// A button drawn by its images alone: one at rest, another while pressed.
#pragma once

#include <QAbstractButton>
#include <QImage>

class QKImageButton : public QAbstractButton {
public:
    explicit QKImageButton(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    const QImage& image() const { return _image; }
    // Shown while the button is held down.
    void setAlternateImage(const QImage& image);
    const QImage& alternateImage() const { return _alternateImage; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage _image;
    QImage _alternateImage;
};
