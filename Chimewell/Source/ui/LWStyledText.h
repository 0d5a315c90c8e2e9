// Texts of table rows made of runs, each in its own font and colour, that
// the agenda and the alarm window draw on one or more lines.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QMetaType>
#include <QRectF>
#include <QString>

class QPainter;

struct LWStyledTextRun {
    QString text;
    QFont font;
    QColor color;
};

struct LWStyledText {
    QList<LWStyledTextRun> runs;

    void append(const QString& text, const QFont& font, const QColor& color)
    {
        runs.append(LWStyledTextRun { text, font, color });
    }
    // The characters of every run.
    QString string() const;
};

Q_DECLARE_METATYPE(LWStyledText)

// Draws the runs from the rectangle's top left; a line feed starts a new line,
// and the run that does not fit a line ends in an ellipsis.
void drawStyledText(QPainter& painter, const LWStyledText& text, const QRectF& rect);
// The height the text takes when its lines are wrapped at the width.
double heightOfStyledText(const LWStyledText& text, double width);
