// The corner above a table's vertical scroller, drawn from one stretched image.
#pragma once

#include <QImage>
#include <QWidget>

class QKImageTableCornerView : public QWidget {
    Q_OBJECT
public:
    explicit QKImageTableCornerView(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    const QImage& image() const { return _image; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage _image;
};
