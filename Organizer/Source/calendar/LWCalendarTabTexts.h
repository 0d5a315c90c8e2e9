// The calendar tab's texts: its tab label, the date part and count text of
// its window title, and the items of its time-zone pop-ups.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QVariant>

#include <unicode/calendar.h>

class LWCalendarTabTexts {
public:
    enum class SearchState { None, Searching, Found };

    // Fills "%@", "%d", "%u" and "%04d" in order with the arguments, in one pass.
    static QString fill(const QString& format, const QVariantList& arguments);

    // The tab label of a view type for the date; empty for a type outside 2 to 7.
    static QString labelText(qint32 viewType, const QDateTime& date, const icu::Calendar& calendar);
    // The date part of the window title; empty for the list, journal and other types.
    static QString dateTitle(qint32 viewType, const QDateTime& date, const icu::Calendar& calendar);
    // "%u events, %u tasks" and its search forms (day, week and month views).
    static QString countText(SearchState search, qsizetype events, qsizetype tasks);
    // The list view's count text.
    static QString listCountText(SearchState search, qsizetype rows, bool showEvents, bool showTasks);
    // The whole window title.
    static QString windowTitle(qint32 viewType, const QString& dateTitle, const QString& countText);

    // "Europe/Berlin (GMT+0100)": the zone's offset at that moment in hours
    // and minutes as |offset| / 36, so half and quarter hours read as
    // hundredths ("GMT+0575" for Asia/Kathmandu).
    static QString timeZoneItemTitle(const QTimeZone& zone, const QDateTime& at);
    // The zones to offer, sorted by name.
    static QList<QByteArray> knownTimeZoneIds();
};
