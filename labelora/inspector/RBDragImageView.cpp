#include "labelora/inspector/RBDragImageView.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPixmap>

RBDragImageView::RBDragImageView(QWidget* parent)
    : QLabel(parent)
{
    setAcceptDrops(true);
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::StyledPanel);
    setMinimumSize(96, 64);
}

void RBDragImageView::setImage(platform::ImageRef image)
{
    _image = std::move(image);
    if (!_image) {
        clear();
        return;
    }
    const QImage bitmap = _image->bitmap();
    setPixmap(QPixmap::fromImage(bitmap).scaled(size() - QSize(8, 8), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void RBDragImageView::takeDroppedFile(const QString& path)
{
    setImage(platform::Image::imageWithContentsOfFile(path));
    if (_action)
        _action();
}

void RBDragImageView::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls() && event->mimeData()->urls().first().isLocalFile())
        event->acceptProposedAction();
}

void RBDragImageView::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    takeDroppedFile(urls.first().toLocalFile());
}
