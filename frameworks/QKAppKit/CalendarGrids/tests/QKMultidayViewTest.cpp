/*
 * Checks the week view and its layout class against a fake object that serves as both data source
 * and delegate. Each case fixes a time zone, builds a view, then feeds it records through a
 * reload, an incremental call or simulated mouse and drop events. Results are read back as event
 * frames, counts and the requests the fake recorded. Frames are compared with positions computed
 * from the view's own gutter, column and hour sizes, so most expectations survive a change of
 * those sizes. The zone has to be set first, because day starts are taken from the system time
 * zone.
 */
#include "frameworks/QKAppKit/CalendarGrids/QKMultidayLayout.h"
#include "frameworks/QKAppKit/CalendarGrids/tests/CalendarGridTestSupport.h"
#include "testing/MouseGestures.h"

#include "frameworks/QKDataModel/QKRecordPasteboard.h"
#include "platform/appkit/PasteboardTypes.h"

#include <QImage>
#include <QMimeData>

#include <gtest/gtest.h>

using namespace grid_testing;

namespace {

// Bundles a fake source with a view that is already wired to it. The source is declared before the
// view and so outlives it on destruction, which matters because the view is given its address
// twice.
struct WeekFixture {
    FakeGridSource source;
    QKMultidayView view;

    explicit WeekFixture(const QDate& first, int days = 7)
    {
        // The width grows with the number of days, 744 for a week and 144 for a single day, so a
        // column keeps about the same width in every test.
        view.resize(44 + days * 100, 800);
        view.setDataSource(&source);
        view.setDelegate(&source);
        view.setNumberOfDays(days);
        view.setStartDate(first.startOfDay(QTimeZone::systemTimeZone()));
    }
    void load(const QList<QKCalendarActivityRef>& records)
    {
        // The view learns of the new list only through the reload that follows; assigning the list
        // alone leaves the old events on screen.
        source.events = records;
        view.reloadData();
    }
    // The occurrence of a record that starts on that local day.
    QKRecordRef occurrenceOn(const QKCalendarActivityRef& record, const QDate& day)
    {
        // A repeating record has to be looked up by one of its occurrences, so the search covers
        // one local day, from its start to the start of the next. That day may last 23 or 25
        // hours. A day without an occurrence yields a null reference.
        const QTimeZone zone = QTimeZone::systemTimeZone();
        const QKRecordList found
            = record->occurrencesBetween(day.startOfDay(zone), day.addDays(1).startOfDay(zone));
        return found.isEmpty() ? QKRecordRef() : found.first();
    }
};

} // namespace

TEST(QKMultidayView, ColumnsAreLocalMidnightsAcrossADstChange)
{
    // Declared ahead of the fixture, whose constructor reads the system time zone to turn the
    // first date into an instant.
    ZoneScope zone("Europe/Berlin");
    WeekFixture week(QDate(2024, 3, 25));
    for (int c = 0; c < 7; ++c) {
        // Converted to Berlin time before date and clock are read, so the check does not depend on
        // the zone the view uses for its answer.
        const QDateTime column = week.view.dateForColumn(c).toTimeZone(QTimeZone("Europe/Berlin"));
        EXPECT_EQ(column.date(), QDate(2024, 3, 25).addDays(c));
        EXPECT_EQ(column.time(), QTime(0, 0));
    }
    // Columns count from 0 to 6 here; one past the last gives an invalid date instead of the
    // following day.
    EXPECT_FALSE(week.view.dateForColumn(7).isValid());
    // 31 March has 23 hours: 02:00 to 03:00 is missing.
    const auto daily
        = event("daily", at("Europe/Berlin", 2024, 3, 20, 9), at("Europe/Berlin", 2024, 3, 20, 10));
    // The series begins on 20 March, before the week shown, so what appears in all seven columns
    // comes from the repetition.
    makeDaily(daily);
    week.load({ daily });
    ASSERT_EQ(week.view.numberOfEvents(), 7);
    // Column 0 lies well before the clock change and serves as the reference height for the other
    // days.
    const double y = week.view.frameForEvent(week.occurrenceOn(daily, QDate(2024, 3, 25))).y();
    for (int c = 0; c < 7; ++c) {
        const QRectF frame = week.view.frameForEvent(week.occurrenceOn(daily, QDate(2024, 3, 25).addDays(c)));
        // In column 6, 31 March, 09:00 comes only eight real hours after midnight. A position
        // taken from elapsed time would sit one hour too high, so equal heights prove that the
        // wall clock decides.
        EXPECT_DOUBLE_EQ(frame.y(), y) << "column " << c;
        EXPECT_NEAR(frame.x(), week.view.timeGutterWidth() + c * week.view.columnWidth(), 0.01);
    }
    EXPECT_DOUBLE_EQ(y, week.view.timeAreaTop() + 9 * week.view.hourHeight());
}

TEST(QKMultidayView, ADayWithoutMidnightStartsAtItsFirstInstant)
{
    ZoneScope zone("America/Santiago");
    WeekFixture week(QDate(2024, 9, 5));
    // Column 3 is 8 September, when clocks in Santiago jump from 00:00 to 01:00 and the day has no
    // midnight at all.
    const QDateTime eighth = week.view.dateForColumn(3).toTimeZone(QTimeZone("America/Santiago"));
    EXPECT_EQ(eighth.date(), QDate(2024, 9, 8));
    EXPECT_EQ(eighth.time(), QTime(1, 0));
    // The day after is back at midnight, so column starts cannot be made by adding 24 hours to the
    // previous one, which would give 01:00 here.
    EXPECT_EQ(week.view.dateForColumn(4).toTimeZone(QTimeZone("America/Santiago")).time(), QTime(0, 0));
}

// One day and the Berlin clock hour at which 09:00 in New York falls on it.
struct ZonedCase {
    QDate day;
    int expectedHour;
};

class QKMultidayViewWallClock : public testing::TestWithParam<ZonedCase> { };

// A 09:00 New York event in Berlin: 14:00 while only America has changed its clocks.
TEST_P(QKMultidayViewWallClock, NewYorkMorningInBerlin)
{
    ZoneScope zone("Europe/Berlin");
    const ZonedCase& c = GetParam();
    WeekFixture week(c.day, 1);
    // The series is anchored in New York time, so it keeps 09:00 there while its UTC time moves
    // from 14:00 to 13:00 on 10 March.
    const auto daily
        = event("ny", at("America/New_York", 2024, 3, 1, 9), at("America/New_York", 2024, 3, 1, 10));
    makeDaily(daily);
    week.load({ daily });
    const QRectF frame = week.view.frameForEvent(week.occurrenceOn(daily, c.day));
    EXPECT_DOUBLE_EQ(frame.y(), week.view.timeAreaTop() + c.expectedHour * week.view.hourHeight());
}

// The days lie around both clock changes. On 9 March 14:00 UTC is 15:00 in Berlin; from 10 March
// 13:00 UTC is 14:00; from 31 March Berlin is two hours ahead of UTC and 13:00 UTC is 15:00 again.
INSTANTIATE_TEST_SUITE_P(Days, QKMultidayViewWallClock,
    testing::Values(ZonedCase { QDate(2024, 3, 9), 15 }, ZonedCase { QDate(2024, 3, 10), 14 },
        ZonedCase { QDate(2024, 3, 20), 14 }, ZonedCase { QDate(2024, 3, 30), 14 },
        ZonedCase { QDate(2024, 3, 31), 15 }, ZonedCase { QDate(2024, 4, 2), 15 }));

TEST(QKMultidayView, AMissingHourIsMarkedAndTwiceLivedHoursStandSideBySide)
{
    ZoneScope zone("Europe/Berlin");
    const QTimeZone berlin("Europe/Berlin");
    // The layout is used directly, without a view, since missing hours are asked of it and depend
    // only on the day starts.
    QKMultidayLayout layout;
    QList<QDateTime> starts;
    for (int d = 0; d <= 1; ++d)
        starts.append(QDate(2024, 3, 31).addDays(d).startOfDay(berlin));
    layout.layOut(starts, {}, QKMultidayGeometry {});
    // The two starts lie 23 hours apart. The clock goes from 01:59 to 03:00, so hour 2 is the one
    // reported.
    EXPECT_EQ(layout.missingHours(0), QList<int>({ 2 }));

    // 27 October: 02:30 summer time and 02:30 winter time, an hour apart.
    WeekFixture week(QDate(2024, 10, 27), 1);
    // Built from UTC because the local time 02:30 is ambiguous on this day. 00:30 UTC is 02:30 in
    // summer time; an hour later, 01:30 UTC is 02:30 in winter time.
    const QDateTime first = QDateTime::fromSecsSinceEpoch(
        QDateTime(QDate(2024, 10, 27), QTime(0, 30), Qt::UTC).toSecsSinceEpoch(), berlin);
    const QDateTime second = first.addSecs(3600);
    // Guards the premise: unless both read the same on the clock, the comparison of frames below
    // would prove nothing.
    ASSERT_EQ(first.time(), second.time());
    // This one ends at 01:00 UTC, which the clock shows as 02:00 winter time, earlier than its own
    // start of 02:30. A height taken from the two clock readings alone would be negative, hence
    // the check for empty frames below.
    const auto a = event("a", first, first.addSecs(1800));
    const auto b = event("b", second, second.addSecs(1800));
    week.load({ a, b });
    const QRectF fa = week.view.frameForEvent(week.occurrenceOn(a, QDate(2024, 10, 27)));
    const QRectF fb = week.view.frameForEvent(week.occurrenceOn(b, QDate(2024, 10, 27)));
    EXPECT_FALSE(fa.isEmpty());
    EXPECT_FALSE(fb.isEmpty());
    EXPECT_DOUBLE_EQ(fa.y(), fb.y());
    // The events never overlap in real time, yet they claim the same place on the clock. With
    // equal tops, separate frames mean that they were set next to each other.
    EXPECT_FALSE(fa.intersects(fb));
}

TEST(QKMultidayView, OverlappingEventsShareTheWidth)
{
    ZoneScope zone("Europe/Berlin");
    WeekFixture week(QDate(2024, 5, 6), 1);
    QList<QKCalendarActivityRef> four;
    for (int i = 0; i < 4; ++i)
        four.append(event(QStringLiteral("e%1").arg(i), at("Europe/Berlin", 2024, 5, 6, 10),
            at("Europe/Berlin", 2024, 5, 6, 11)));
    // A later one beside a single earlier one takes the rest of the width.
    const auto lone = event("lone", at("Europe/Berlin", 2024, 5, 6, 14), at("Europe/Berlin", 2024, 5, 6, 15));
    // Appended last, so indices 0 to 3 remain the four overlapping events and the loops below can
    // stop at 4.
    four.append(lone);
    week.load(four);
    QList<QRectF> frames;
    // These records do not repeat, so the record itself can be looked up without searching for an
    // occurrence.
    for (int i = 0; i < 4; ++i)
        frames.append(week.view.frameForEvent(four[i]));
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(frames[i].width(), frames[0].width(), 0.001);
        // Each of the four gets a quarter of the column less a gap of one; a column 100 wide gives
        // 24.
        EXPECT_NEAR(frames[i].width(), week.view.columnWidth() / 4 - 1, 0.001);
        for (int j = i + 1; j < 4; ++j)
            EXPECT_FALSE(frames[i].intersects(frames[j])) << i << " " << j;
    }
    // Nothing else happens at 14:00, so the crowding at 10:00 must not narrow this event: the
    // width is shared per group of overlapping events, not per day.
    EXPECT_NEAR(week.view.frameForEvent(lone).width(), week.view.columnWidth() - 1, 0.001);
    // A short event still gets its minimum height.
    const auto brief
        = event("brief", at("Europe/Berlin", 2024, 5, 6, 16), at("Europe/Berlin", 2024, 5, 6, 16, 5));
    week.view.loadAdditionOfEvents({ brief });
    // Five minutes are a twelfth of an hour, so a height in proportion would reach 16 only if an
    // hour were at least 192 high.
    EXPECT_GE(week.view.frameForEvent(brief).height(), 16);
}

TEST(QKMultidayView, TooManyOverlapsAreCountedInAMark)
{
    ZoneScope zone("Europe/Berlin");
    WeekFixture week(QDate(2024, 5, 6), 1);
    // Narrowed before loading, so that ten events side by side no longer fit into the one column.
    week.view.resize(44 + 60, 600);
    QList<QKCalendarActivityRef> many;
    for (int i = 0; i < 10; ++i)
        many.append(event(QStringLiteral("e%1").arg(i), at("Europe/Berlin", 2024, 5, 6, 10),
            at("Europe/Berlin", 2024, 5, 6, 11)));
    week.load(many);
    int drawn = 0;
    // An event left out for lack of room answers with an empty frame, which is how drawn and
    // hidden ones are told apart.
    for (const auto& e : many)
        if (!week.view.frameForEvent(e).isEmpty())
            ++drawn;
    const auto marks = week.view.overflowMarks();
    ASSERT_EQ(marks.size(), 1);
    // How many fit depends on the width, so only the sum is fixed: with four drawn, the mark has
    // to say six. No event may vanish uncounted.
    EXPECT_EQ(drawn + marks.first().second, 10);
    EXPECT_GT(drawn, 0);
}

TEST(QKMultidayView, EventsCrossingMidnightShowInEachDay)
{
    ZoneScope zone("Europe/Berlin");
    const QTimeZone berlin("Europe/Berlin");
    QKMultidayLayout layout;
    QList<QDateTime> starts;
    for (int d = 0; d <= 3; ++d)
        starts.append(QDate(2024, 5, 6).addDays(d).startOfDay(berlin));
    QKMultidayLayout::Entry night;
    night.start = at("Europe/Berlin", 2024, 5, 6, 22);
    night.end = at("Europe/Berlin", 2024, 5, 7, 2);
    QKMultidayGeometry geometry;
    layout.layOut(starts, { night }, geometry);
    ASSERT_EQ(layout.segments().size(), 2);
    EXPECT_EQ(layout.segments()[0].column, 0);
    // Frames from the layout are measured from midnight at zero, without the header the view puts
    // above. The first piece takes the two hours from 22:00 and ends exactly at the foot of the
    // day.
    EXPECT_DOUBLE_EQ(layout.segments()[0].frame.bottom(), 24 * geometry.hourHeight);
    EXPECT_TRUE(layout.segments()[0].continuesAfter);
    EXPECT_EQ(layout.segments()[1].column, 1);
    // The remaining two hours start at the very top of the next column, so both pieces together
    // keep the full four hours.
    EXPECT_DOUBLE_EQ(layout.segments()[1].frame.top(), 0);
    EXPECT_DOUBLE_EQ(layout.segments()[1].frame.bottom(), 2 * geometry.hourHeight);
}

TEST(QKMultidayView, AllDayEventsFillTheirDaysInAnyZone)
{
    // Zones far to either side of UTC. Midnight UTC on 10 May is still 9 May in Honolulu, so a
    // date treated as an instant would land in the wrong column there.
    for (const char* name : { "Asia/Tokyo", "Pacific/Honolulu" }) {
        ZoneScope zone(name);
        WeekFixture week(QDate(2024, 5, 6));
        // The end date is exclusive: from the 10th to the 11th is one day, Friday, in column 4.
        const auto tenth = allDayEvent("tenth", QDate(2024, 5, 10), QDate(2024, 5, 11));
        const auto span = allDayEvent("span", QDate(2024, 5, 1), QDate(2024, 5, 8));
        week.load({ tenth, span });
        const QRectF frame = week.view.frameForEvent(tenth);
        // The frame is inset by one on both sides, hence the 1 added here and the 2 taken off the
        // width.
        EXPECT_NEAR(frame.left(), week.view.timeGutterWidth() + 4 * week.view.columnWidth() + 1, 0.01)
            << name;
        EXPECT_NEAR(frame.width(), week.view.columnWidth() - 2, 0.01) << name;
        // Cut at the week's first day, ending before the 8th.
        const QRectF cut = week.view.frameForEvent(span);
        EXPECT_NEAR(cut.left(), week.view.timeGutterWidth() + 1, 0.01);
        // Of 1 May up to the 8th only the 6th and 7th are in view, which makes two columns.
        EXPECT_NEAR(cut.width(), 2 * week.view.columnWidth() - 2, 0.01);
        EXPECT_LT(cut.bottom(), week.view.timeAreaTop());
    }
}

TEST(QKMultidayView, IncrementalUpdatesNeedNoReload)
{
    ZoneScope zone("Europe/Berlin");
    WeekFixture week(QDate(2024, 5, 6));
    const auto daily
        = event("daily", at("Europe/Berlin", 2024, 5, 1, 9), at("Europe/Berlin", 2024, 5, 1, 10));
    makeDaily(daily);
    week.load({ daily });
    // The number of requests so far is the baseline; it must not grow while records are added,
    // changed or deleted.
    const qsizetype calls = week.source.eventRanges.size();
    ASSERT_EQ(week.view.numberOfEvents(), 7);

    // A modification replaces every occurrence of the id; the kind comes from the mixed list.
    auto changed = qkRecordCast<QKDMCalendarEvent>(daily->copy());
    // Moving the start of the series from 09:00 to 13:00 moves all its occurrences, including the
    // seven in view.
    changed->setStartDate(at("Europe/Berlin", 2024, 5, 1, 13));
    changed->setEndDate(at("Europe/Berlin", 2024, 5, 1, 14));
    auto task = std::make_shared<QKDMCalendarTask>(QStringLiteral("task"));
    task->setDueDate(at("Europe/Berlin", 2024, 5, 7, 12));
    week.view.loadModificationOfEvents({ task, changed });
    EXPECT_EQ(week.view.numberOfEvents(), 7);
    // The task in the list is passed over, because this call deals with events only.
    EXPECT_EQ(week.view.numberOfTasks(), 0);
    EXPECT_DOUBLE_EQ(week.view.frameForEvent(week.occurrenceOn(changed, QDate(2024, 5, 8))).y(),
        week.view.timeAreaTop() + 13 * week.view.hourHeight());
    // A lookup goes by start as well as id. The old record still names 09:00, where nothing is
    // shown any more, so its frame is empty although the id is present.
    EXPECT_TRUE(week.view.frameForEvent(week.occurrenceOn(daily, QDate(2024, 5, 8))).isEmpty());

    // The same mixed list the other way round: now the event is passed over and the task is taken.
    week.view.loadAdditionOfTasks({ changed, task });
    EXPECT_EQ(week.view.numberOfTasks(), 1);
    const auto other = event("other", at("Europe/Berlin", 2024, 5, 9, 8), at("Europe/Berlin", 2024, 5, 9, 9));
    week.view.loadAdditionOfEvents({ other, task });
    EXPECT_EQ(week.view.numberOfEvents(), 8);
    week.view.loadDeletionOfEvents({ task, changed });
    // Deleting by id removes the whole series: eight events less seven occurrences leave one. The
    // task named in the same list stays.
    EXPECT_EQ(week.view.numberOfEvents(), 1);
    EXPECT_EQ(week.view.numberOfTasks(), 1);
    EXPECT_EQ(week.source.eventRanges.size(), calls);

    // Painting asks nothing.
    week.view.grab();
    EXPECT_EQ(week.source.eventRanges.size(), calls);
}

TEST(QKMultidayView, AskedOnlyForTheRangeShown)
{
    ZoneScope zone("Europe/Berlin");
    WeekFixture week(QDate(2024, 3, 25));
    // Drops whatever the setters in the fixture caused, so that exactly the one reload is counted.
    week.source.eventRanges.clear();
    week.view.reloadData();
    ASSERT_EQ(week.source.eventRanges.size(), 1);
    EXPECT_EQ(week.source.eventRanges[0].first, QDate(2024, 3, 25).startOfDay(QTimeZone("Europe/Berlin")));
    // The range ends at the start of the day after the last column. With the clock change on 31
    // March it spans 167 hours, so a fixed seven times 24 would end at 01:00 on 1 April.
    EXPECT_EQ(week.source.eventRanges[0].second, QDate(2024, 4, 1).startOfDay(QTimeZone("Europe/Berlin")));
}

TEST(QKMultidayView, DrawingAnEventSnapsToTheIncrement)
{
    ZoneScope zone("Europe/Berlin");
    WeekFixture week(QDate(2024, 5, 6));
    week.view.show();
    const double x = week.view.timeGutterWidth() + 2.5 * week.view.columnWidth();
    const double hour = week.view.hourHeight();
    // Where 00:00 lies in widget coordinates. The time area may be scrolled once the view is
    // shown, so the offset is taken off before hours are turned into points.
    const double top = week.view.timeAreaTop() - week.view.scrollRectOfTimeView().y();
    // 09:07 to 10:50, snapped to quarters: 09:00 to 11:00.
    testing_support::drag(&week.view,
        { QPointF(x, top + 9.12 * hour), QPointF(x, top + 10 * hour), QPointF(x, top + 10.84 * hour) });
    // The start goes down to 09:00. The end goes up: 10:50 is nearer to 10:45, yet the event lasts
    // until 11:00, so a quarter that was begun counts in full. Column 2 is 8 May.
    ASSERT_EQ(week.source.creations.size(), 1);
    EXPECT_EQ(week.source.creations[0].start, at("Europe/Berlin", 2024, 5, 8, 9));
    EXPECT_EQ(week.source.creations[0].end, at("Europe/Berlin", 2024, 5, 8, 11));
    EXPECT_FALSE(week.source.creations[0].allDay);
    EXPECT_EQ(week.view.numberOfEvents(), 1);

    // A refused creation leaves nothing.
    week.source.accept = false;
    testing_support::drag(&week.view, { QPointF(x, top + 14 * hour), QPointF(x, top + 15 * hour) });
    // The delegate is still asked, which makes two requests, but its refusal keeps the count of
    // events at one.
    EXPECT_EQ(week.source.creations.size(), 2);
    EXPECT_EQ(week.view.numberOfEvents(), 1);
}

TEST(QKMultidayView, MovingAnEventShowsOnlyWhatTheDelegateTakes)
{
    ZoneScope zone("Europe/Berlin");
    WeekFixture week(QDate(2024, 5, 6));
    week.view.show();
    const auto meeting
        = event("meeting", at("Europe/Berlin", 2024, 5, 7, 10), at("Europe/Berlin", 2024, 5, 7, 11));
    week.load({ meeting });
    // Kept for two purposes: it gives the point to grab and later shows that a refused move left
    // the event exactly in place.
    const QRectF frame = week.view.frameForEvent(meeting);
    const QPointF from = frame.center();
    // One column right, one hour down.
    const QPointF to = from + QPointF(week.view.columnWidth(), week.view.hourHeight());
    week.source.accept = false;
    testing_support::drag(&week.view, { from, from + QPointF(5, 5), to });
    ASSERT_EQ(week.source.modifications.size(), 1);
    EXPECT_EQ(week.source.modifications[0].originalStart, at("Europe/Berlin", 2024, 5, 7, 10));
    // The start moves by one day and one hour, and the end below follows, so the length of one
    // hour is kept.
    EXPECT_EQ(week.source.modifications[0].newStart, at("Europe/Berlin", 2024, 5, 8, 11));
    EXPECT_EQ(week.source.modifications[0].end, at("Europe/Berlin", 2024, 5, 8, 12));
    EXPECT_EQ(week.view.frameForEvent(meeting), frame);

    week.source.accept = true;
    // The same points can be used again because the refused move left the event where it was.
    testing_support::drag(&week.view, { from, from + QPointF(5, 5), to });
    ASSERT_EQ(week.source.modifications.size(), 2);
    EXPECT_TRUE(week.view.frameForEvent(meeting).isEmpty()); // it starts elsewhere now
    // The selection follows the event to its new time. The test needs this, since the old record
    // no longer finds a frame.
    ASSERT_EQ(week.view.selectedEvents().size(), 1);
    EXPECT_EQ(
        week.view.startDatesOfSelectedEvents(), QList<QDateTime>({ at("Europe/Berlin", 2024, 5, 8, 11) }));
    EXPECT_NEAR(week.view.frameForEvent(week.view.selectedEvents().first()).center().x(), to.x(),
        week.view.columnWidth() / 2);
}

TEST(QKMultidayView, ResizingAndDuplicating)
{
    ZoneScope zone("Europe/Berlin");
    WeekFixture week(QDate(2024, 5, 6));
    week.view.show();
    const auto meeting
        = event("meeting", at("Europe/Berlin", 2024, 5, 7, 10), at("Europe/Berlin", 2024, 5, 7, 11));
    week.load({ meeting });
    const QRectF frame = week.view.frameForEvent(meeting);
    // One point above the bottom lies on the lower edge, where a drag changes the end; at the
    // centre it would move the event.
    const QPointF edge(frame.center().x(), frame.bottom() - 1);
    testing_support::drag(
        &week.view, { edge, edge + QPointF(0, 10), edge + QPointF(0, week.view.hourHeight() * 1.02) });
    ASSERT_EQ(week.source.modifications.size(), 1);
    // An invalid new start means that the start is unchanged, so a resize can be told from a move.
    // The end, dragged to about 12:01, snaps to 12:00.
    EXPECT_FALSE(week.source.modifications[0].newStart.isValid());
    EXPECT_EQ(week.source.modifications[0].end, at("Europe/Berlin", 2024, 5, 7, 12));
    EXPECT_NEAR(week.view.frameForEvent(meeting).height(), 2 * week.view.hourHeight(), 0.01);

    // Read again, since the event now lasts until 12:00 and its centre has moved from 10:30 to
    // 11:00.
    const QPointF from = week.view.frameForEvent(meeting).center();
    testing_support::drag(&week.view,
        { from, from + QPointF(5, 0), from + QPointF(week.view.columnWidth(), 0) }, { Qt::ControlModifier });
    ASSERT_EQ(week.source.duplicated.size(), 1);
    // A drag with Control first asks for a duplicate, then moves the copy like any other event.
    // The second modification therefore names the copy, while the original stays at its place.
    ASSERT_EQ(week.source.modifications.size(), 2);
    EXPECT_EQ(week.source.modifications[1].record->uniqueId(), QStringLiteral("dup"));
    EXPECT_EQ(week.source.modifications[1].newStart, at("Europe/Berlin", 2024, 5, 8, 10));
    EXPECT_EQ(week.view.numberOfEvents(), 2);
    EXPECT_FALSE(week.view.frameForEvent(meeting).isEmpty());
}

TEST(QKMultidayView, TaskCheckBoxCompletesAndRenamingChangesTheSummary)
{
    ZoneScope zone("Europe/Berlin");
    WeekFixture week(QDate(2024, 5, 6));
    week.view.show();
    auto task = std::make_shared<QKDMCalendarTask>(QStringLiteral("task"));
    task->setSummary(QStringLiteral("Call"));
    task->setDueDate(at("Europe/Berlin", 2024, 5, 7, 12));
    // The fixture's load only takes events, so the task is put into the source by hand and
    // followed by a reload.
    week.source.tasks = { task };
    week.view.reloadData();
    const QRectF frame = week.view.frameForTask(task);
    ASSERT_FALSE(frame.isEmpty());
    // Close to the left edge and halfway down, where the check box is; the rest of the frame would
    // not change the status.
    testing_support::click(&week.view, QPointF(frame.left() + 6, frame.center().y()));
    ASSERT_EQ(week.source.modifications.size(), 1);
    EXPECT_EQ(week.source.modifications[0].status, 3);

    const auto meeting
        = event("meeting", at("Europe/Berlin", 2024, 5, 7, 10), at("Europe/Berlin", 2024, 5, 7, 11));
    week.view.loadAdditionOfEvents({ meeting });
    const QPointF title = week.view.frameForEvent(meeting).center();
    testing_support::click(&week.view, title);
    auto* editor = clickToRename(&week.view, title);
    // Has to stop the test on failure, because the editor is used in the next line.
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Planning"));
    pressKey(editor, Qt::Key_Return);
    ASSERT_EQ(week.source.modifications.size(), 2);
    EXPECT_EQ(week.source.modifications[1].summary, std::optional<QString>(QStringLiteral("Planning")));
    // Renaming sends only the summary; the invalid start says that the time is left alone.
    EXPECT_FALSE(week.source.modifications[1].newStart.isValid());
    ASSERT_EQ(week.view.selectedEvents().size(), 1);
    EXPECT_EQ(qkRecordCast<QKCalendarActivity>(week.view.selectedEvents().first())->summary(),
        QStringLiteral("Planning"));
}

TEST(QKMultidayView, DropsShowWhereThePreValidatedEventLands)
{
    ZoneScope zone("Europe/Berlin");
    // Offers a prepared event for data of the test type and an empty validation, which is a
    // refusal, for anything else. It records the start of each finished drop.
    struct DropSource : FakeGridSource {
        QKRecordRef shown;
        QList<QDateTime> finalized;
        QKCalendarDropValidation multidayViewPreValidateDrop(
            QKMultidayView*, const QMimeData& data, const QDateTime&, bool) override
        {
            if (!data.hasFormat(QStringLiteral("test/event")))
                return {};
            return { shown, platform::DragOperationCopy, true };
        }
        bool multidayViewFinalizeDropOfEvent(
            QKMultidayView*, const QKRecordRef&, const QDateTime& start, bool isNew) override
        {
            finalized.append(start);
            return isNew;
        }
    } source;
    QKMultidayView view;
    view.resize(744, 800);
    view.setDataSource(&source);
    view.setDelegate(&source);
    view.setStartDate(QDate(2024, 5, 6).startOfDay(QTimeZone::systemTimeZone()));
    view.registerForDraggedTypes({ QStringLiteral("test/event") });
    // The event starts on 1 May, outside the week shown, so the place where it lands can only come
    // from the drop point. Its length of two hours is to be kept.
    source.shown = event("dropped", at("Europe/Berlin", 2024, 5, 1, 8), at("Europe/Berlin", 2024, 5, 1, 10));
    QMimeData data;
    data.setData(QStringLiteral("test/event"), "x");
    // Column 1 is Tuesday, 7 May, and 15.1 hours is 15:06, which snaps to 15:00.
    const QPointF point(
        view.timeGutterWidth() + 1.5 * view.columnWidth(), view.timeAreaTop() + 15.1 * view.hourHeight());
    QDragEnterEvent enter(point.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &drop);
    ASSERT_EQ(source.finalized.size(), 1);
    EXPECT_EQ(source.finalized[0], at("Europe/Berlin", 2024, 5, 7, 15));
    ASSERT_EQ(view.numberOfEvents(), 1);
    // Shown where it landed: Tuesday from 15:00, two hours long.
    const auto landed
        = event("dropped", at("Europe/Berlin", 2024, 5, 7, 15), at("Europe/Berlin", 2024, 5, 7, 17));
    // The record was built afresh, but it has the id and start of the event shown, which is enough
    // to find it.
    const QRectF frame = view.frameForEvent(landed);
    EXPECT_NEAR(frame.left(), view.timeGutterWidth() + view.columnWidth(), 0.01);
    EXPECT_DOUBLE_EQ(
        frame.top(), view.timeAreaTop() + 15 * view.hourHeight() - view.scrollRectOfTimeView().y());
    EXPECT_DOUBLE_EQ(frame.height(), 2 * view.hourHeight());

    // What the data does not name is refused and leaves nothing.
    QMimeData other;
    other.setText(QStringLiteral("text"));
    QDragEnterEvent refused(point.toPoint(), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &refused);
    EXPECT_FALSE(refused.isAccepted());
    EXPECT_EQ(view.numberOfEvents(), 1);
}

TEST(QKMultidayView, ContactsDroppedOnAnEventGoToItAndElsewhereAskForAMeeting)
{
    ZoneScope zone("Europe/Berlin");
    // Tells the two outcomes of a drop apart: contacts handed to an existing event are listed, and
    // questions about a new one are counted.
    struct ContactSource : FakeGridSource {
        QKRecordList attendedTo;
        int meetingsAsked = 0;
        QKCalendarDropValidation multidayViewPreValidateDrop(
            QKMultidayView*, const QMimeData&, const QDateTime&, bool) override
        {
            ++meetingsAsked;
            return {};
        }
        bool multidayViewWritePasteboardToEvent(
            QKMultidayView*, const QMimeData&, const QKRecordRef& e) override
        {
            attendedTo.append(e);
            return true;
        }
    };
    ContactSource source;
    QKMultidayView view;
    view.resize(744, 800);
    view.setDataSource(&source);
    view.setDelegate(&source);
    view.setStartDate(QDate(2024, 5, 6).startOfDay(QTimeZone::systemTimeZone()));
    view.registerForDraggedTypes({ QKPersonPboardType });
    // Scrolled to the top, so that the point at 15.1 hours below can be computed without a scroll
    // offset.
    view.setScrollRectOfTimeView(QRectF(0, 0, 1, 1));
    const auto review
        = event("review", at("Europe/Berlin", 2024, 5, 7, 9), at("Europe/Berlin", 2024, 5, 7, 11));
    source.events = { review };
    view.reloadData();
    QMimeData data;
    // The view registered the pasteboard name, while the data carries the MIME type made from it,
    // so the view has to match the two.
    data.setData(platform::mimeTypeForPasteboardType(QKPersonPboardType), "x");

    const QPointF onEvent = view.frameForEvent(review).center();
    QDragEnterEvent enter(onEvent.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &enter);
    EXPECT_TRUE(enter.isAccepted()) << "the registered type is known by its pasteboard name";
    QDropEvent drop(onEvent, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &drop);
    ASSERT_EQ(source.attendedTo.size(), 1);
    EXPECT_EQ(source.attendedTo.first()->uniqueId(), QStringLiteral("review"));
    // Over an event the contacts go to that event alone, without a question about a new one.
    EXPECT_EQ(source.meetingsAsked, 0);

    const QPointF empty(
        view.timeGutterWidth() + 3.5 * view.columnWidth(), view.timeAreaTop() + 15.1 * view.hourHeight());
    QDragEnterEvent enterElsewhere(empty.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &enterElsewhere);
    QDropEvent elsewhere(empty, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&view, &elsewhere);
    EXPECT_EQ(source.attendedTo.size(), 1);
    // Both entering and dropping may ask, so only the lower bound is checked.
    EXPECT_GE(source.meetingsAsked, 1);
}

TEST(QKMultidayView, PaintsWorkingHoursShaded)
{
    ZoneScope zone("Europe/Berlin");
    WeekFixture week(QDate(2024, 5, 6)); // Monday, a business day
    week.view.setUptimeColor(QColor(255, 255, 255));
    week.view.setDowntimeColor(QColor(200, 0, 0));
    // Made transparent along with the selection colour, so that the sampled pixels do not depend
    // on the day on which the test runs.
    week.view.setTodaysColor(Qt::transparent);
    week.view.setSelectedDateColor(Qt::transparent);
    week.view.setDayStartHour(8, 18);
    week.view.setScrollRectOfTimeView(QRectF(0, 0, 1, 1));
    const QImage image = week.view.grab().toImage();
    const int x = int(week.view.timeGutterWidth() + week.view.columnWidth() / 2);
    const auto yAt
        = [&](double hour) { return int(week.view.timeAreaTop() + hour * week.view.hourHeight()); };
    // Working hours run from 8 to 18: half past three falls outside them, half past nine inside.
    EXPECT_EQ(image.pixelColor(x, yAt(3.5)), QColor(200, 0, 0));
    EXPECT_EQ(image.pixelColor(x, yAt(9.5)), QColor(255, 255, 255));
    // Saturday is no business day.
    const int saturday = int(week.view.timeGutterWidth() + 5.5 * week.view.columnWidth());
    // Column 5 is 11 May. The same hour that is light on Monday is shaded here, so the kind of day
    // counts as well as the hour.
    EXPECT_EQ(image.pixelColor(saturday, yAt(9.5)), QColor(200, 0, 0));
}

TEST(QKMultidayView, DraggingOutWritesTheEventAndRunsADragSession)
{
    ZoneScope zone("Europe/Berlin");
    struct OutSource : FakeGridSource {
        QList<QPair<QKRecordRef, QDateTime>> written;
        bool multidayViewWriteEvent(QKMultidayView*, const QKRecordRef& e, const QDateTime& onDate,
            platform::Pasteboard& pasteboard) override
        {
            written.append({ e, onDate });
            pasteboard.declareTypes({ QStringLiteral("test/event") });
            pasteboard.setString(e->uniqueId(), QStringLiteral("test/event"));
            return true;
        }
    } source;
    QKMultidayView view;
    view.resize(744, 800);
    view.setDataSource(&source);
    view.setDelegate(&source);
    view.setStartDate(QDate(2024, 5, 6).startOfDay(QTimeZone::systemTimeZone()));
    view.show();
    const auto meeting
        = event("meeting", at("Europe/Berlin", 2024, 5, 7, 10), at("Europe/Berlin", 2024, 5, 7, 11));
    source.events = { meeting };
    view.reloadData();
    QStringList carried;
    // Replaces the real drag with a function that notes the types carried and reports that nobody
    // took them. The previous runner is kept to be put back.
    const auto previous = platform::DragSession::setRunner([&](platform::DragSession& session) {
        carried = platform::Pasteboard(session.mimeData()).types();
        return platform::DragOperationNone;
    });
    const QPointF from = view.frameForEvent(meeting).center();
    // The last point lies to the left of the view; leaving it turns the move into a drag session.
    testing_support::drag(&view, { from, from + QPointF(5, 5), QPointF(-50, from.y()) });
    // Put back before the first assertion, which may end the test early. The replacement refers to
    // local variables and must not outlive them.
    platform::DragSession::setRunner(previous);
    ASSERT_EQ(source.written.size(), 1);
    EXPECT_EQ(source.written[0].first->uniqueId(), QStringLiteral("meeting"));
    // The date handed over is the start of the occurrence dragged, not the time under the pointer.
    EXPECT_EQ(source.written[0].second, at("Europe/Berlin", 2024, 5, 7, 10));
    EXPECT_TRUE(carried.contains(QStringLiteral("test/event")));
    // A drag nobody took changes nothing.
    EXPECT_TRUE(source.modifications.isEmpty());
    EXPECT_EQ(view.frameForEvent(meeting).center(), from);
}
