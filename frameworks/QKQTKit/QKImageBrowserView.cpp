// Image notes.
#include "frameworks/QKQTKit/QKImageBrowserView.h"

#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QVBoxLayout>

// Decodes the note's bytes and shows them, scaled, in a label inside a scroll area. reload runs
// for a new file and a new magnification alike, scaling from the freshly decoded picture, so
// repeated zooming does not add up losses.
QKImageBrowserView::QKImageBrowserView(QWidget* parent)
    : QKBrowserView(parent)
    , _picture(new QLabel)
{
    auto* scroller = new QScrollArea(this);
    _picture->setAlignment(Qt::AlignCenter);
    scroller->setWidget(_picture);
    scroller->setWidgetResizable(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroller);
}

QKImageBrowserView::~QKImageBrowserView() = default;

void QKImageBrowserView::reload()
{
    _image = QImage::fromData(contentBytes());
    if (_image.isNull()) {
        _picture->setText(filename().isEmpty() ? QString() : tr("The picture cannot be shown."));
        return;
    }
    // A 40 by 3 picture at scale 0.1 rounds to 4 by 0; expandedTo makes that 4 by 1, so the target
    // size is not empty.
    _picture->setPixmap(
        QPixmap::fromImage(_image.scaled((QSizeF(_image.size()) * scale()).toSize().expandedTo(QSize(1, 1)),
            Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}
