/*
 * Lays the text out without painting it and adds up the lines that result. Both public functions
 * run the same full measurement and keep one half of it, so count and height agree for equal
 * arguments.
 */
#include "frameworks/RUDazizodazi/StringDrawing.h"

#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

struct Extent {
    int lines = 0;
    double height = 0;
};

Extent measure(const QString& text, const QFont& font, double width)
{
    if (text.isEmpty())
        return {};
    // Wider than any page; also keeps the layout's fixed-point numbers in range.
    constexpr double widest = 1e6;
    width = std::isnan(width) ? 0.0 : std::clamp(width, 0.0, widest);

    QString laidOut = text;
    // QTextLayout breaks at the line separator character, not at line feeds. The pair is replaced
    // first so that it makes one break: "a\r\nb" gives two lines, where replacing single
    // characters first would give three.
    laidOut.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    laidOut.replace(u'\n', QChar::LineSeparator).replace(u'\r', QChar::LineSeparator);
    QTextLayout layout(laidOut, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);

    Extent extent;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        ++extent.lines;
        extent.height += line.height();
    }
    layout.endLayout();
    return extent;
}

}  // namespace

int lineCountForStringDrawingWithWidth(const QString& text, const QFont& font, double width)
{
    return measure(text, font, width).lines;
}

double heightForStringDrawingWithWidth(const QString& text, const QFont& font, double width)
{
    return measure(text, font, width).height;
}
