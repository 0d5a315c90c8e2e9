// An image well: shows a picture, takes an image file dropped on it, and lets
// its picture be dragged out and dropped away, which empties it; after either
// change it sends its action.
#pragma once

#include "platform/graphics/Image.h"

#include <QLabel>
#include <QPointF>
#include <QString>

#include <functional>

class RBDragImageView : public QLabel {
public:
    // The pasteboard type of a picture dragged out: declared without data, so
    // no destination takes it.
    static const QString RBIgnoreImageDragType; // "RBIgnoreImageDragType"

    explicit RBDragImageView(QWidget* parent = nullptr);

    platform::ImageRef image() const { return _image; }
    // Null empties the well. Clears the file path, except that the image of a
    // file drop adopts that file's path.
    void setImage(platform::ImageRef image);
    // The user may drag the picture out only while this is set.
    bool containsImage() const { return _containsImage; }
    void setContainsImage(bool contains) { _containsImage = contains; }
    QString imageFilePath() const { return _imageFilePath; }
    void setImageFilePath(const QString& path) { _imageFilePath = path; }
    void setAction(std::function<void()> action) { _action = std::move(action); }

    // A dropped file: taken and the action sent when it holds a picture; a
    // file that is no picture leaves the well as it was. True when taken.
    bool takeDroppedFile(const QString& path);
    // The end of a drag of the picture at the screen point: dropped anywhere
    // but on the well, the picture vanishes and the action is sent.
    void dragEndedAt(const QPointF& screenPoint);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void startDrag();
    // The picture as the well draws it: scaled to fit.
    QImage shownPicture() const;

    platform::ImageRef _image;
    bool _containsImage = false;
    QString _imageFilePath;
    QString _newImageFilePath; // the file of a drop in progress
    QPointF _startDragLocation;
    bool _downPending = false; // a press that a first move may turn into a drag
    std::function<void()> _action;
};
