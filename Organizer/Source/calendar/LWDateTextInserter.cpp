/*
 * Formats a moment as a date or a time and hands the text to platform::insertTextIntoView, whose
 * answer it returns; nothing is kept between calls.
 */
#include "Organizer/Source/calendar/LWDateTextInserter.h"

#include "frameworks/RUDazizodazi/DateFormatter.h"
#include "platform/appkit/TextViewInsertion.h"

QString LWDateTextInserter::dateText(const icu::Calendar* calendar, const QDateTime& moment)
{
    // No style for the time leaves a date alone; timeText swaps the two roles to get a time
    // without a date.
    return dateFormatterWithCalendar(calendar, DateFormatterLongStyle, DateFormatterNoStyle)
        .stringFromDate(moment);
}

QString LWDateTextInserter::timeText(const icu::Calendar* calendar, const QDateTime& moment)
{
    return dateFormatterWithCalendar(calendar, DateFormatterNoStyle, DateFormatterShortStyle)
        .stringFromDate(moment);
}

bool LWDateTextInserter::insertDate(QWidget* textView, const icu::Calendar* calendar, const QDateTime& moment)
{
    return platform::insertTextIntoView(
        textView, dateText(calendar, moment), platform::TextInsertion::ReplacingSelection, true);
}

bool LWDateTextInserter::insertTime(QWidget* textView, const icu::Calendar* calendar, const QDateTime& moment)
{
    return platform::insertTextIntoView(
        textView, timeText(calendar, moment), platform::TextInsertion::BeforeSelection, false);
}
