// The week view's column title: a grid line below, and for the selected day's
// column side lines and the theme's selected-day fill; highlighted, the
// today fill and a bold title. Colours are asked for on every drawing pass.
// Of the titles given, longest first, the first that fits the column shows.
#pragma once

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <unicode/calendar.h>

#include <functional>

class LWWeekViewHeaderCell {
public:
    // The theme colours the cell draws with.
    struct Colors {
        QColor selectedDay = QColor::fromRgbF(0.93f, 0.93f, 0.93f, 0.5f);
        QColor today = QColor::fromRgbF(219 / 255.f, 230 / 255.f, 245 / 255.f, 0.5f);
        QColor grid = QColor::fromRgbF(2.0 / 3, 2.0 / 3, 2.0 / 3);
    };
    using ColorSource = std::function<Colors()>;

    LWWeekViewHeaderCell();

    // The titles of a day in the calendar, longest first: its weekday name,
    // ever shorter, with its day of the month, then the day alone.
    static QStringList titlesForDay(const icu::Calendar& calendar, const QDateTime& day);

    // Where the colours come from (the current calendar theme); none: the theme defaults.
    void setColorSource(ColorSource source) { _colors = std::move(source); }
    void setTitle(const QString& title) { _titles = { title }; }
    void setTitles(const QStringList& titles) { _titles = titles; }
    QString title() const { return _titles.value(0); }
    // The first title that fits the width in the cell's font, else the last.
    QString titleFittingWidth(double width) const;
    void setFont(const QFont& font) { _font = font; }
    QFont font() const { return _font; }
    // On marks the selected day's column.
    bool state() const { return _state; }
    void setState(bool on) { _state = on; }

    void drawWithFrame(QPainter& painter, const QRectF& frame) const;
    void highlight(bool highlighted, QPainter& painter, const QRectF& frame);

private:
    Colors colors() const { return _colors ? _colors() : Colors(); }
    void drawSideLines(QPainter& painter, const QRectF& frame, const QColor& grid) const;

    ColorSource _colors;
    QStringList _titles;
    QFont _font;
    bool _state = false;
};
