// A styled text cut to a width, ending in an ellipsis where characters were
// left out; it keeps its attributes (here: its one font).
#pragma once

#include <QFont>
#include <QString>

QString truncateWithEllipsisToWidth(const QString& text, const QFont& font, double width);
