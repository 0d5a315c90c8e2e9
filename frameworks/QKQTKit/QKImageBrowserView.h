// An image note's picture at the note's magnification, in a scroll area.
#pragma once

#include "frameworks/QKQTKit/QKBrowserView.h"

#include <QImage>

class QLabel;

class QKImageBrowserView : public QKBrowserView {
    Q_OBJECT
public:
    explicit QKImageBrowserView(QWidget* parent = nullptr);
    ~QKImageBrowserView() override;

    const QImage& image() const { return _image; }

protected:
    void reload() override;

private:
    QLabel* _picture;
    QImage _image;
};
