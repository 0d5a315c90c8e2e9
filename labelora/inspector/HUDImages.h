// The named images that the drawn controls are made of, and the two ways they
// are put down: composited at its own size with its lower-left corner at a
// point, or stretched into a rectangle. Widget coordinates grow downwards.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

// The image of the application's resources at the screen's pixel ratio; a
// missing one is null and is looked for again at the next call.
QImage hudImage(const QString& name);
// Points; zero for a null image.
QSizeF hudImageSize(const QImage& image);
void compositeHUDImage(QPainter& painter, const QImage& image, const QPointF& lowerLeft, double opacity = 1.0);
void stretchHUDImage(QPainter& painter, const QImage& image, const QRectF& rect, double opacity = 1.0);
// A three-piece control over x to x + width: the left piece composited at
// (x, leftBottom), the centre stretched from centerTop at its own height, the
// right piece at (x + width - its width, rightBottom).
void drawThreePieces(QPainter& painter, double x, double width, const QImage& left, const QImage& center,
    const QImage& right, double leftBottom, double centerTop, double rightBottom);
