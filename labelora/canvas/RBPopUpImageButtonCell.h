// The drawing of an image pop-up button: its image in the whole frame (the
// alternate image while pressed, dimmed while disabled) and its title inside
// the title insets, shortened with an ellipsis until it fits.
#pragma once

#include <QFont>
#include <QPixmap>
#include <QRectF>
#include <QString>

class QPainter;

class RBPopUpImageButtonCell {
public:
    RBPopUpImageButtonCell(const QString& title, bool pullsDown);

    bool pullsDown() const { return _pullsDown; }
    QString title() const { return _title; }
    void setTitle(const QString& title) { _title = title; }
    QPixmap image() const { return _image; }
    void setImage(const QPixmap& image) { _image = image; }
    QPixmap alternateImage() const { return _alternateImage; }
    void setAlternateImage(const QPixmap& image) { _alternateImage = image; }
    // Left inset, top inset and right inset as x, y and width; the height is not used.
    QRectF titleRectOffsets() const { return _titleRectOffsets; }
    void setTitleRectOffsets(const QRectF& offsets) { _titleRectOffsets = offsets; }
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isHighlighted() const { return _highlighted; }
    void highlight(bool on) { _highlighted = on; }

    // While the text is wider than the width and at least two characters
    // long, its last two characters become one ellipsis.
    static QString fitString(const QString& text, double width, const QFont& font);
    // The title's rectangle in the frame.
    QRectF titleRect(const QRectF& frame) const;
    void drawWithFrame(QPainter& painter, const QRectF& frame, const QFont& font) const;

private:
    QString _title;
    bool _pullsDown;
    QPixmap _image;
    QPixmap _alternateImage;
    QRectF _titleRectOffsets;
    bool _enabled = true;
    bool _highlighted = false;
};
