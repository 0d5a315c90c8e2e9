// A data source and delegate of landed-model records for the grid tests,
// recording every call, and a scope that runs a test in a time zone.
#pragma once

#include "frameworks/QKAppKit/CalendarGrids/QKMonthView.h"
#include "frameworks/QKAppKit/CalendarGrids/QKMultidayView.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "testing/MouseGestures.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QStyleHints>
#include <QTimeZone>

#include <cstdlib>
#include <ctime>

namespace grid_testing {

// TZ belongs to the whole process, so a scope affects everything that runs during its life.
// Declare it before the view and the records: locals are destroyed in reverse order, so the zone
// then outlasts them.
class ZoneScope {
public:
    explicit ZoneScope(const char* zone)
    {
        const char* old = std::getenv("TZ");
        _had = old != nullptr;
        // The text is copied because the pointer from getenv may no longer hold after the setenv
        // below.
        if (old)
            _old = old;
        setenv("TZ", zone, 1);
        // Makes the C library read TZ again; calls such as localtime_r need not do so by
        // themselves.
        tzset();
    }
    ~ZoneScope()
    {
        if (_had)
            setenv("TZ", _old.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    // Tells a TZ that was unset from one set to an empty string, so the destructor can restore
    // either state.
    bool _had = false;
    std::string _old;
};

// The zone is part of the value, so the instant is the same whatever zone the process runs in.
inline QDateTime at(const char* zone, int y, int m, int d, int h, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone(zone));
}

// Without a summary the id serves as the title, so this helper cannot make an event with an empty
// title.
inline QKDMCalendarEventRef event(
    const QString& id, const QDateTime& start, const QDateTime& end, const QString& summary = {})
{
    auto e = std::make_shared<QKDMCalendarEvent>(id);
    e->setSummary(summary.isEmpty() ? id : summary);
    e->setStartDate(start);
    e->setEndDate(end);
    return e;
}

// The end day is not covered: 10 May to 11 May fills the 10th alone. Both midnights are in the
// process zone, so call this inside the ZoneScope under test.
inline QKDMCalendarEventRef allDayEvent(const QString& id, const QDate& first, const QDate& endExclusive)
{
    auto e = std::make_shared<QKDMCalendarEvent>(id);
    e->setSummary(id);
    e->setAllDay(true);
    e->setStartDate(QDateTime(first, QTime(0, 0), Qt::LocalTime));
    e->setEndDate(QDateTime(endExclusive, QTime(0, 0), Qt::LocalTime));
    return e;
}

// The rule has neither a count nor an end, so the range passed to occurrencesBetween is what
// bounds the result.
inline void makeDaily(const QKDMCalendarEventRef& e)
{
    e->setRecurrenceRule(QKCalendarRecurrenceRule::fromText(QStringLiteral("FREQ=DAILY")));
}

// Answers the occurrences of its records in every range asked for.
class FakeGridSource : public QKMultidayViewDataSource,
                       public QKMultidayViewDelegate,
                       public QKMonthViewDataSource,
                       public QKMonthViewDelegate {
public:
    QList<QKCalendarActivityRef> events;
    QList<QKCalendarActivityRef> tasks;
    // Ranges of event queries from both kinds of grid, in call order. Task queries are not logged,
    // so a load that asks for both adds one entry here.
    QList<QPair<QDateTime, QDateTime>> eventRanges;
    bool canCreate = true;
    // The answer to creating and modifying. Calls are logged before it is used, so a test can see
    // a refused request too.
    bool accept = true;
    // Drag permission, which a writable calendar gives.
    bool allowsChanges = true;
    // One entry for all four modify methods. For tasks, end holds the due date; for events, status
    // stays empty. Dates are stored as passed, so an invalid one means the grid left it unchanged.
    struct Modification {
        QKRecordRef record;
        QDateTime originalStart;
        QDateTime newStart;
        QDateTime end;
        std::optional<QString> summary;
        std::optional<int> status;
    };
    QList<Modification> modifications;
    struct Creation {
        QDateTime start;
        QDateTime end;
        QString summary;
        bool allDay;
    };
    QList<Creation> creations;
    QList<QKRecordRef> duplicated;
    // Filled by event selections alone; selecting a task runs the delegate's empty default.
    QList<int> selectionClickCounts;

    // Results are grouped by record in list order, not sorted by time over all records.
    QKRecordList occurrences(
        const QList<QKCalendarActivityRef>& records, const QDateTime& a, const QDateTime& b)
    {
        QKRecordList result;
        for (const auto& r : records)
            result += r->occurrencesBetween(a, b);
        return result;
    }

    QKRecordList multidayViewEventsInRange(QKMultidayView*, const QDateTime& a, const QDateTime& b) override
    {
        eventRanges.append({ a, b });
        return occurrences(events, a, b);
    }
    QKRecordList multidayViewTasksInRange(QKMultidayView*, const QDateTime& a, const QDateTime& b) override
    {
        return occurrences(tasks, a, b);
    }
    QKRecordList monthViewEventsInRange(QKMonthView*, const QDateTime& a, const QDateTime& b) override
    {
        eventRanges.append({ a, b });
        return occurrences(events, a, b);
    }
    QKRecordList monthViewTasksInRange(QKMonthView*, const QDateTime& a, const QDateTime& b) override
    {
        return occurrences(tasks, a, b);
    }

    void multidayViewEventsWereSelected(QKMultidayView*, const QKRecordList&, int clickCount) override
    {
        selectionClickCounts.append(clickCount);
    }
    void monthViewEventsWereSelected(QKMonthView*, const QKRecordList&, int clickCount) override
    {
        selectionClickCounts.append(clickCount);
    }
    bool multidayViewShouldAllowDragOfEvent(QKMultidayView*, const QKRecordRef&) override
    {
        return allowsChanges;
    }
    bool multidayViewShouldAllowDragOfTask(QKMultidayView*, const QKRecordRef&) override
    {
        return allowsChanges;
    }
    bool monthViewShouldAllowDragOfEvent(QKMonthView*, const QKRecordRef&) override { return allowsChanges; }
    bool monthViewShouldAllowDragOfTask(QKMonthView*, const QKRecordRef&) override { return allowsChanges; }
    bool multidayViewCanCreateEvent(QKMultidayView*) override { return canCreate; }
    QKRecordRef multidayViewCreateEvent(QKMultidayView*, const QDateTime& start, const QDateTime& end,
        const QString& summary, bool allDay) override
    {
        creations.append({ start, end, summary, allDay });
        if (!accept)
            return {};
        // The all-day branch passes dates alone, with the end day exclusive, and its title is the
        // id. The timed branch keeps the summary, or falls back to the id when it is empty.
        auto created = allDay ? allDayEvent(QStringLiteral("new"), start.date(), end.date())
                              : event(QStringLiteral("new"), start, end, summary);
        // Kept in the source so that a later reload still shows the new event.
        events.append(created);
        return created;
    }
    QKRecordRef multidayViewDuplicateCalendarEvent(QKMultidayView*, const QKRecordRef& e) override
    {
        duplicated.append(e);
        // Reading the dates from a copy leaves the original record alone. Unlike a created event,
        // the duplicate is not added to events, so a later query will not return it.
        auto copy = qkRecordCast<QKDMCalendarEvent>(e->copy());
        auto duplicate = event(QStringLiteral("dup"), copy->startDate(), copy->endDate());
        return duplicate;
    }
    bool multidayViewModifyEvent(QKMultidayView*, const QKRecordRef& e, const QDateTime& original,
        const QDateTime& start, const QDateTime& end, const std::optional<QString>& summary) override
    {
        modifications.append({ e, original, start, end, summary, std::nullopt });
        return accept;
    }
    bool multidayViewModifyTask(QKMultidayView*, const QKRecordRef& t, const QDateTime& original,
        const QDateTime& start, const QDateTime& due, const std::optional<QString>& summary,
        std::optional<int> status) override
    {
        modifications.append({ t, original, start, due, summary, status });
        return accept;
    }
    bool monthViewModifyEvent(QKMonthView*, const QKRecordRef& e, const QDateTime& original,
        const QDateTime& start, const QDateTime& end, const std::optional<QString>& summary) override
    {
        modifications.append({ e, original, start, end, summary, std::nullopt });
        return accept;
    }
    bool monthViewModifyTask(QKMonthView*, const QKRecordRef& t, const QDateTime& original,
        const QDateTime& start, const QDateTime& due, const std::optional<QString>& summary,
        std::optional<int> status) override
    {
        modifications.append({ t, original, start, due, summary, status });
        return accept;
    }
};

// A click on a selected occurrence's title, without waiting out the
// double-click interval; the title field it opened, or none.
inline QKCalendarGridTitleEditor* clickToRename(QWidget* view, const QPointF& point)
{
    // Style hints are shared by the whole application, so the old interval is put back below. No
    // path returns before that, even when no field opens.
    QStyleHints* hints = QGuiApplication::styleHints();
    const int interval = hints->mouseDoubleClickInterval();
    hints->setMouseDoubleClickInterval(0);
    testing_support::click(view, point);
    // With an interval of 0 the delayed rename is due at once but still needs the event loop. Up
    // to three passes give it that chance, and the bound ends the wait in tests that expect no
    // field.
    for (int pass = 0; pass < 3 && !view->findChild<QKCalendarGridTitleEditor*>(); ++pass)
        QCoreApplication::processEvents();
    hints->setMouseDoubleClickInterval(interval);
    return view->findChild<QKCalendarGridTitleEditor*>();
}

inline void pressKey(QWidget* widget, Qt::Key key)
{
    // Sent straight to the widget whether or not it has focus. sendEvent is synchronous and does
    // not take ownership, so the event can live on the stack. No release follows.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
}

} // namespace grid_testing
