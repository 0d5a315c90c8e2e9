// An image well: shows a picture, takes an image file dropped on it and then
// sends its action.
#pragma once

#include "platform/graphics/Image.h"

#include <QLabel>

#include <functional>

class RBDragImageView : public QLabel {
public:
    explicit RBDragImageView(QWidget* parent = nullptr);

    platform::ImageRef image() const { return _image; }
    // Null empties the well.
    void setImage(platform::ImageRef image);
    bool containsImage() const { return _containsImage; }
    void setContainsImage(bool contains) { _containsImage = contains; }
    void setAction(std::function<void()> action) { _action = std::move(action); }

    // A dropped file: taken when it holds a picture; the action runs either way.
    void takeDroppedFile(const QString& path);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    platform::ImageRef _image;
    bool _containsImage = false;
    std::function<void()> _action;
};
