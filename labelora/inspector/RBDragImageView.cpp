/*
 * Holds one picture that changes by a file drop or by being dragged away. A drop goes through
 * takeDroppedFile, which loads the file and hands its path to setImage through _newImageFilePath.
 * A left press arms a drag, the first move starts it, and dragEndedAt empties the well if the
 * pointer ended outside. Both routes finish by calling the action, after the state has been
 * updated, so its receiver sees the new picture and path.
 */
#include "labelora/inspector/RBDragImageView.h"

#include "platform/appkit/Drag.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/appkit/VanishAnimation.h"

#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>

#include <utility>

const QString RBDragImageView::RBIgnoreImageDragType = QStringLiteral("RBIgnoreImageDragType");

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
    // Takes the pending path and empties it in one step, so a later call that is not a drop clears
    // the file path.
    _imageFilePath = std::exchange(_newImageFilePath, QString());
    if (!_image) {
        clear();
        return;
    }
    setPixmap(QPixmap::fromImage(shownPicture()));
}

QImage RBDragImageView::shownPicture() const
{
    if (!_image)
        return {};
    const QImage bitmap = _image->bitmap();
    // Leaves 4 points free on each side: a 96 by 64 well has room for 88 by 56, so a 176 by 56
    // picture shrinks to 88 by 28. Smaller pictures are not enlarged.
    const QSize room = size() - QSize(8, 8);
    if (bitmap.width() <= room.width() && bitmap.height() <= room.height())
        return bitmap;
    return bitmap.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

bool RBDragImageView::takeDroppedFile(const QString& path)
{
    platform::ImageRef picture = platform::Image::imageWithContentsOfFile(path);
    if (!picture || picture->bitmap().isNull())
        return false;
    // Must be set before setImage, which consumes it, and after the load test, so that a rejected
    // file leaves no pending path.
    _newImageFilePath = path;
    setImage(std::move(picture));
    _containsImage = true;
    if (_action)
        _action();
    return true;
}

void RBDragImageView::dragEnterEvent(QDragEnterEvent* event)
{
    // Just the first URL is looked at, and its content is not read until the drop.
    if (event->mimeData()->hasUrls() && event->mimeData()->urls().first().isLocalFile())
        event->acceptProposedAction();
}

void RBDragImageView::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // The checks run left to right: takeDroppedFile changes the well, so it must be reached last,
    // with a local file.
    if (urls.isEmpty() || !urls.first().isLocalFile() || !takeDroppedFile(urls.first().toLocalFile())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void RBDragImageView::mousePressEvent(QMouseEvent* event)
{
    _startDragLocation = event->position();
    _downPending = event->button() == Qt::LeftButton;
}

// One press starts at most one drag.
void RBDragImageView::mouseMoveEvent(QMouseEvent*)
{
    // The pending press is used up even when there is nothing to drag, so a picture set later
    // needs a new press.
    if (std::exchange(_downPending, false) && _image && _containsImage)
        startDrag();
}

void RBDragImageView::startDrag()
{
    const QImage picture = shownPicture();
    platform::Pasteboard& pasteboard = platform::Pasteboard::dragPasteboard();
    pasteboard.declareTypes({ RBIgnoreImageDragType });
    // Centres the drag image as the label centres its pixmap, so the picture lifts off from where
    // it was shown.
    const QPointF corner((width() - picture.width()) / 2.0, (height() - picture.height()) / 2.0);
    platform::dragImage(this, platform::dissolvedDragImage(picture, 0.5), corner, _startDragLocation, {}, pasteboard,
        false, Qt::CopyAction);
    // Reads the pointer's position at this moment, so it has to run after the drag is over.
    dragEndedAt(QCursor::pos());
}

void RBDragImageView::dragEndedAt(const QPointF& screenPoint)
{
    // Its edges included.
    const QRectF own(mapToGlobal(QPointF(0, 0)), QSizeF(size()));
    // Dropped back on the well, the picture stays and no action is sent.
    if (own.contains(screenPoint))
        return;
    platform::VanishAnimation::showAt(screenPoint);
    // No path is pending here, so this clears the file path along with the picture. _containsImage
    // keeps its value, which is why mouseMoveEvent tests _image as well.
    setImage(nullptr);
    if (_action)
        _action();
}
