// Drawing and measuring texts of runs.
#include "Chimewell/Source/ui/LWStyledText.h"

#include "frameworks/RUDazizodazi/StringDrawing.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace {

// The runs of each line, split at the line feeds.
QList<QList<LWStyledTextRun>> linesOf(const LWStyledText& text)
{
    // Starts with one empty line, so a text without runs still counts as one line.
    QList<QList<LWStyledTextRun>> lines(1);
    for (const LWStyledTextRun& run : text.runs) {
        const QStringList parts = run.text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            // Only a line feed opens a new line; a run's first part continues the line before it,
            // so runs "a" and "b\nc" give "ab" and "c".
            if (i > 0)
                lines.append(QList<LWStyledTextRun>());
            if (!parts[i].isEmpty())
                lines.last().append(LWStyledTextRun { parts[i], run.font, run.color });
        }
    }
    return lines;
}

// The tallest font on the line decides; an empty line takes the fallback's height, so blank lines
// keep their space.
double lineHeight(const QList<LWStyledTextRun>& line, const QFont& fallback)
{
    double height = QFontMetricsF(line.isEmpty() ? fallback : line.first().font).height();
    for (const LWStyledTextRun& run : line)
        height = std::max(height, QFontMetricsF(run.font).height());
    return height;
}

} // namespace

QString LWStyledText::string() const
{
    QString result;
    for (const LWStyledTextRun& run : runs)
        result += run.text;
    return result;
}

void drawStyledText(QPainter& painter, const LWStyledText& text, const QRectF& rect)
{
    const QFont fallback = text.runs.isEmpty() ? QFont() : text.runs.first().font;
    double y = rect.top();
    for (const QList<LWStyledTextRun>& line : linesOf(text)) {
        const double height = lineHeight(line, fallback);
        double x = rect.left();
        for (const LWStyledTextRun& run : line) {
            const QFontMetricsF metrics(run.font);
            const double room = rect.right() - x;
            // Drops the remaining runs of this line only; y still advances for the next one.
            if (room <= 0)
                break;
            const QString shown = metrics.horizontalAdvance(run.text) <= room
                ? run.text
                : metrics.elidedText(run.text, Qt::ElideRight, room);
            painter.setFont(run.font);
            painter.setPen(run.color);
            // drawText takes the baseline, so each run is centred in the line by its own height:
            // with line height 20, run height 14 and ascent 11, the baseline lies at y + 3 + 11.
            painter.drawText(QPointF(x, y + (height - metrics.height()) / 2 + metrics.ascent()), shown);
            x += metrics.horizontalAdvance(shown);
        }
        y += height;
    }
}

double heightOfStyledText(const LWStyledText& text, double width)
{
    const QFont fallback = text.runs.isEmpty() ? QFont() : text.runs.first().font;
    double height = 0;
    for (const QList<LWStyledTextRun>& line : linesOf(text)) {
        QString characters;
        // The line count is asked for in one font, so the line's runs are joined and measured in
        // their tallest font.
        QFont tallest = line.isEmpty() ? fallback : line.first().font;
        for (const LWStyledTextRun& run : line) {
            characters += run.text;
            if (QFontMetricsF(run.font).height() > QFontMetricsF(tallest).height())
                tallest = run.font;
        }
        // At least 1, so an empty line still adds its height; a count of 3 at line height 16 adds
        // 48.
        const int lines = std::max(1, lineCountForStringDrawingWithWidth(characters, tallest, width));
        height += lines * lineHeight(line, fallback);
    }
    return height;
}
