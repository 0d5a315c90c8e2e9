// Calendar dates and calendar systems.
#pragma once

#include <QCalendar>
#include <QDateTime>
#include <QString>

#include <unicode/calendar.h>

#include <memory>

// The same moment in the default (system) time zone, carrying that zone, so
// that its year, month, day and time read as the user's calendar shows them.
// An invalid date stays invalid.
QDateTime calendarDateFromDate(const QDateTime& date);

// A calendar of the system named by the identifier ("gregorian", "buddhist",
// "chinese", "hebrew", "islamic", "islamic-civil", "japanese",
// "republic-of-china", "persian", "indian", "coptic", "ethiopic", "julian", …)
// for the default locale and time zone; none for an identifier that names no
// system. "julian" is a Gregorian calendar that never changes over.
std::unique_ptr<icu::Calendar> calendarWithCalendarIdentifier(const QString& identifier);

// The identifier that gives the calendar's system back.
QString calendarIdentifierOfCalendar(const icu::Calendar& calendar);

// Qt's calendar for the system named ("gregorian", "julian", "persian",
// "islamic-civil"); an invalid one for a system Qt does not have.
QCalendar qCalendarWithCalendarIdentifier(const QString& identifier);

// The user's calendar: that of the default locale, in the default time zone.
std::unique_ptr<icu::Calendar> currentCalendar();
