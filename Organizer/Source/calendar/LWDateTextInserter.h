// Puts the present date or time into a text view, named in a calendar system:
// the date, in the long style, takes the selection's place; the time, in the
// short style, goes before the selection and leaves it.
#pragma once

#include <QDateTime>
#include <QString>

#include <unicode/calendar.h>

class QWidget;

class LWDateTextInserter {
public:
    // calendar: the system the date is named in; none: the user's.
    static QString dateText(const icu::Calendar* calendar, const QDateTime& moment);
    static QString timeText(const icu::Calendar* calendar, const QDateTime& moment);
    // Each does nothing and answers false for a widget that is no editable text
    // view (`platform::isEditableTextView`).
    static bool insertDate(QWidget* textView, const icu::Calendar* calendar, const QDateTime& moment);
    static bool insertTime(QWidget* textView, const icu::Calendar* calendar, const QDateTime& moment);
};
