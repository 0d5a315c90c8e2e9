// Titles of the drawn controls: white, cut with an ellipsis to a width.
#pragma once

#include <QFont>
#include <QPointF>
#include <QString>

class QPainter;

// Draws the title with its top-left corner at the point.
void drawHUDTitle(QPainter& painter, const QString& title, const QFont& font, const QPointF& topLeft, double width);
