// The size a text takes when drawn wrapped at a width.
#pragma once

#include <QFont>
#include <QString>

// Line count and height of the text in the font, wrapped at word boundaries
// (inside a word where one does not fit) at the width in points. Line feeds
// break lines; an empty text has no lines and no height. A negative or NaN
// width counts as zero.
int lineCountForStringDrawingWithWidth(const QString& text, const QFont& font, double width);
double heightForStringDrawingWithWidth(const QString& text, const QFont& font, double width);
