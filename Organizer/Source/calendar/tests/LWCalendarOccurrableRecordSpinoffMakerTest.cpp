// Spin-offs and splits of recurring events on a real library file, with undo
// and redo, and the split reference cases written by make_expected.py.
#include "Organizer/Source/calendar/LWCalendarOccurrableRecordSpinoffMaker.h"
#include "Organizer/Source/calendar/LWActivityLibrarySaver.h"
#include "Organizer/Source/calendar/tests/ActivityLibraryTest.h"

#include "frameworks/QKDataModel/QKCalendarExporter.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/appkit/Alert.h"
#include "platform/foundation/UndoManager.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Every test gets a fresh library from the base fixture with one calendar in it, and an undo
// manager of its own. The tests change an occurrence they fetched, hand it to the maker together
// with the start it had before, and then read the result back from the series.
class SpinoffMaker : public ActivityLibraryTest {
protected:
    void SetUp() override
    {
        // The base has to be set up first, because the calendar goes into its library. If adding
        // the calendar fails, the ASSERT ends SetUp and gtest skips the test body.
        ActivityLibraryTest::SetUp();
        calendar = std::make_shared<QKDMCalendar>();
        ASSERT_TRUE(library->addRecord(calendar));
    }

    // Stores an hour-long series and saves it, so that a test starts from a series already in the
    // file. All series carry the same UID, which lets the split cases check which half keeps it.
    // The title "Review" likewise tells the untouched half from the renamed one.
    QKDMCalendarEventRef addSeries(const QDateTime& start, const QString& rule)
    {
        auto series = std::make_shared<QKDMCalendarEvent>();
        series->setSummary("Review");
        series->setStartDate(start);
        series->setEndDate(start.addSecs(3600));
        series->setRecurrenceRule(QKCalendarRecurrenceRule::fromText(rule));
        series->setValue("series-uid", QKDMCalendarVCalUIDProperty);
        calendar->addEvent(series);
        EXPECT_TRUE(library->addRecordAndChildren(series));
        EXPECT_TRUE(library->save());
        return series;
    }

    // Asks for a window of one second and still compares the start, since only an occurrence
    // beginning exactly then will do. Returns null when there is none, so a test can find out that
    // its date is not a start of the series.
    static QKCalendarActivityRef occurrenceAt(const QKCalendarActivity& series, const QDateTime& start)
    {
        for (const QKRecordRef& record : series.occurrencesBetween(start, start.addSecs(1))) {
            const auto occurrence = qkRecordCast<QKCalendarActivity>(record);
            if (occurrence->startDate() == start)
                return occurrence;
        }
        return nullptr;
    }

    // Brings the starts to UTC, the form in which the reference lists are read as well. Starts of
    // detached occurrences are expected in the result at their moved times.
    static QList<QDateTime> startsOf(const QKCalendarActivity& series, const QDateTime& a, const QDateTime& b)
    {
        QList<QDateTime> starts;
        for (const QDateTime& start : series.occurrenceStartsBetween(a, b))
            starts.append(start.toUTC());
        return starts;
    }

    // Leaves out detached occurrences, so an unsplit series counts as one and a split one as two.
    // Sorting by start puts the part before the cut at index 0 and the part from the cut on at
    // index 1.
    QList<QKCalendarActivityRef> seriesInCalendar()
    {
        QList<QKCalendarActivityRef> result;
        for (const QKRecordRef& record : library->calendarEvents()) {
            const auto activity = qkRecordCast<QKCalendarActivity>(record);
            if (!activity->isDetachedOccurrence())
                result.append(activity);
        }
        std::sort(result.begin(), result.end(),
            [](const auto& a, const auto& b) { return a->startDate() < b->startDate(); });
        return result;
    }

    // The maker is shared by the whole process and outlives each test, which is why the undo
    // manager is passed to every call instead of being kept in it.
    LWCalendarOccurrableRecordSpinoffMaker& maker = LWCalendarOccurrableRecordSpinoffMaker::sharedMaker();
    QKDMCalendarRef calendar;
    platform::UndoManager undo;
};

const QTimeZone berlin("Europe/Berlin");

// Takes a wall-clock hour, so the UTC time depends on the season: 10:00 in June is 08:00 UTC,
// while 09:00 in January is 08:00 UTC.
QDateTime inBerlin(int year, int month, int day, int hour)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0), berlin);
}

// COUNT=5 gives 4, 11, 18 and 25 June and 2 July, so the window of June holds four starts. Moving
// the second from 10:00 to 14:00 must change that one start and leave the count alone.
TEST_F(SpinoffMaker, AnOccurrenceMovedWithinItsDayAddsNoExceptionDateAndUndoRedoAlternate)
{
    const auto series = addSeries(inBerlin(2024, 6, 4, 10), "FREQ=WEEKLY;COUNT=5");
    const QDateTime tuesday = inBerlin(2024, 6, 11, 10);
    auto moved = occurrenceAt(*series, tuesday);
    ASSERT_TRUE(moved);
    moved->setStartDate(inBerlin(2024, 6, 11, 14));
    moved->setEndDate(inBerlin(2024, 6, 11, 15));

    const auto spinoff = maker.createSpinoffOfRecord(moved, tuesday, &undo);
    ASSERT_TRUE(spinoff);
    EXPECT_EQ(syncs, 1);
    // The original date names the occurrence that the spin-off replaces. Without it the series
    // would show both the 10:00 and the 14:00 start on 11 June.
    EXPECT_EQ(spinoff->originalDate(), tuesday);
    // A spin-off is a single event. If it kept the weekly rule, it would recur beside its series.
    EXPECT_FALSE(spinoff->recurrenceRule().isValid());
    EXPECT_TRUE(series->exceptionDates().isEmpty());
    EXPECT_EQ(series->startDate(), inBerlin(2024, 6, 4, 10));
    const QDateTime june = inBerlin(2024, 6, 1, 0);
    EXPECT_EQ(startsOf(*series, june, june.addMonths(1)),
        QList<QDateTime>({ inBerlin(2024, 6, 4, 10).toUTC(), inBerlin(2024, 6, 11, 14).toUTC(),
            inBerlin(2024, 6, 18, 10).toUTC(), inBerlin(2024, 6, 25, 10).toUTC() }));
    EXPECT_EQ(undo.undoActionName(), "Date Change");

    // Undo takes the spin-off out of the library, and the 10:00 start that it had covered comes
    // back, so the count stays at four.
    ASSERT_TRUE(undo.undo());
    EXPECT_EQ(undo.redoActionName(), "Date Change");
    EXPECT_FALSE(library->recordWithUniqueId(spinoff->uniqueId()));
    EXPECT_EQ(startsOf(*series, june, june.addMonths(1)).size(), 4);
    EXPECT_TRUE(startsOf(*series, june, june.addMonths(1)).contains(tuesday.toUTC()));

    // Redo has to register an undo again under the same name, or the pair would work only once.
    ASSERT_TRUE(undo.redo());
    EXPECT_EQ(series->detachedOccurrences().size(), 1);
    EXPECT_EQ(undo.undoActionName(), "Date Change");
    EXPECT_TRUE(alerts.isEmpty());
}

// Here the day changes, from 11 to 12 June, and the series records the old start as an exception
// date. Undo has to remove both that date and the detached occurrence; if either stayed behind,
// the series would be left with a gap or an extra event.
TEST_F(SpinoffMaker, AnOccurrenceMovedToAnotherDayLeavesAnExceptionDateThatUndoRemoves)
{
    const auto series = addSeries(inBerlin(2024, 6, 4, 10), "FREQ=WEEKLY");
    const QDateTime tuesday = inBerlin(2024, 6, 11, 10);
    auto moved = occurrenceAt(*series, tuesday);
    moved->setStartDate(inBerlin(2024, 6, 12, 10));
    moved->setEndDate(inBerlin(2024, 6, 12, 11));
    ASSERT_TRUE(maker.createSpinoffOfRecord(moved, tuesday, &undo));
    EXPECT_EQ(series->exceptionDates(), QList<QDateTime>({ tuesday }));
    ASSERT_TRUE(undo.undo());
    EXPECT_TRUE(series->exceptionDates().isEmpty());
    EXPECT_TRUE(series->detachedOccurrences().isEmpty());
}

// 00:30 in Berlin on 11 June is 22:30 UTC on 10 June, and the new start, 03:30, is 01:30 UTC on 11
// June. Compared by UTC days the move would cross midnight and leave an exception date; compared
// in the zone of the series both lie on 11 June.
TEST_F(SpinoffMaker, TheDayOfTheOriginalStartIsTheSeriesDayWhateverZoneItIsGivenIn)
{
    const QDateTime first(QDate(2024, 6, 4), QTime(0, 30), berlin);
    const auto series = addSeries(first, "FREQ=WEEKLY;COUNT=3");
    const QDateTime second = first.addDays(7);
    auto moved = occurrenceAt(*series, second);
    ASSERT_TRUE(moved);
    moved->setStartDate(second.addSecs(3 * 3600));
    ASSERT_TRUE(maker.createSpinoffOfRecord(moved, second.toUTC(), &undo));
    EXPECT_TRUE(series->exceptionDates().isEmpty());
}

TEST_F(SpinoffMaker, AFailedSaveShowsItsErrorRegistersNoUndoAndAsksForNoSync)
{
    const auto series = addSeries(inBerlin(2024, 6, 4, 10), "FREQ=DAILY;COUNT=3");
    auto moved = occurrenceAt(*series, inBerlin(2024, 6, 5, 10));
    moved->setStartDate(inBerlin(2024, 6, 5, 12));
    // Disconnecting after the occurrence was fetched makes the save inside the maker fail, not the
    // setup. The user must see one alert, and neither a sync nor an undo step may follow from a
    // change that was not stored.
    library->disconnect();
    EXPECT_FALSE(maker.createSpinoffOfRecord(moved, inBerlin(2024, 6, 5, 10), &undo));
    EXPECT_EQ(alerts.size(), 1);
    EXPECT_EQ(syncs, 0);
    EXPECT_FALSE(undo.canUndo());
}

// The first record has no rule, the second has a rule but belongs to no stored series. Both are
// refused without a sync or an undo step, and the empty original start does no harm.
TEST_F(SpinoffMaker, RecordsThatDoNotRecurOrHaveNoSeriesChangeNothing)
{
    auto single = std::make_shared<QKDMCalendarEvent>();
    single->setStartDate(inBerlin(2024, 6, 4, 10));
    EXPECT_FALSE(maker.createSpinoffOfRecord(single, {}, &undo));
    EXPECT_FALSE(maker.moveAllFutureInstancesOfRecord(single, {}, &undo));
    auto stray = std::make_shared<QKDMCalendarEvent>();
    stray->setRecurrenceRule(QKCalendarRecurrenceRule::fromText("FREQ=DAILY"));
    EXPECT_FALSE(maker.createSpinoffOfRecord(stray, {}, &undo));
    EXPECT_EQ(syncs, 0);
    EXPECT_FALSE(undo.canUndo());
}

// Nothing lies before the first occurrence, so a cut there would leave an empty old part. The edit
// goes to the series itself, which keeps its COUNT of 4, and no undo step is registered with this
// manager.
TEST_F(SpinoffMaker, SplittingAtTheFirstOccurrenceChangesTheSeriesOnly)
{
    const auto series = addSeries(inBerlin(2024, 6, 4, 10), "FREQ=DAILY;COUNT=4");
    auto first = occurrenceAt(*series, inBerlin(2024, 6, 4, 10));
    first->setSummary("Review, all of it");
    ASSERT_TRUE(maker.moveAllFutureInstancesOfRecord(first, inBerlin(2024, 6, 4, 10), &undo));
    EXPECT_EQ(seriesInCalendar().size(), 1);
    EXPECT_EQ(series->summary(), "Review, all of it");
    EXPECT_EQ(series->recurrenceRule().numberOfTimes(), 4);
    EXPECT_FALSE(undo.canUndo());
}

// The ten days run from 3 to 12 June. A cut at 7 June leaves 3 to 6 June, four starts, in the old
// series and gives 7 to 12 June, six starts, to the new one. The occurrence detached from 8 June
// lies after the cut and must change over to the new series.
TEST_F(SpinoffMaker, ASplitTakesTheDetachedOccurrencesFromTheCutAlongAndUndoRestoresTheStoredRule)
{
    const auto series = addSeries(inBerlin(2024, 6, 3, 9), "FREQ=DAILY;COUNT=10");
    auto moved = occurrenceAt(*series, inBerlin(2024, 6, 8, 9));
    moved->setStartDate(inBerlin(2024, 6, 8, 17));
    ASSERT_TRUE(maker.createSpinoffOfRecord(moved, inBerlin(2024, 6, 8, 9), &undo));
    // Ends the undo group of the spin-off, so that the undo further down takes back the split
    // alone and the detached occurrence survives it.
    undo.closeAutomaticGroup();
    auto fifth = occurrenceAt(*series, inBerlin(2024, 6, 7, 9));
    fifth->setSummary("Later reviews");
    // With no original start given, the cut falls on the start of the record itself, 7 June at
    // 9:00.
    ASSERT_TRUE(maker.moveAllFutureInstancesOfRecord(fifth, {}, &undo));

    const auto both = seriesInCalendar();
    ASSERT_EQ(both.size(), 2);
    EXPECT_EQ(both[0]->recurrenceRule().numberOfTimes(), 4);
    EXPECT_EQ(both[1]->recurrenceRule().numberOfTimes(), 6);
    EXPECT_TRUE(both[0]->detachedOccurrences().isEmpty());
    ASSERT_EQ(both[1]->detachedOccurrences().size(), 1);
    EXPECT_EQ(both[1]->summary(), "Later reviews");
    EXPECT_EQ(both[0]->summary(), "Review");
    const QDateTime june = inBerlin(2024, 6, 1, 0);
    EXPECT_EQ(startsOf(*both[0], june, june.addMonths(1)).size(), 4);
    EXPECT_EQ(startsOf(*both[1], june, june.addMonths(1)).size(), 6);
    EXPECT_TRUE(startsOf(*both[1], june, june.addMonths(1)).contains(inBerlin(2024, 6, 8, 17).toUTC()));

    // Undo must bring back the rule text as it was stored, with COUNT=10 and not the shortened 4,
    // and return the detached occurrence to the old series; otherwise the ten starts would not add
    // up.
    ASSERT_TRUE(undo.undo());
    ASSERT_EQ(seriesInCalendar().size(), 1);
    EXPECT_EQ(series->recurrenceRule().text(), "FREQ=DAILY;COUNT=10");
    EXPECT_EQ(series->detachedOccurrences().size(), 1);
    EXPECT_EQ(startsOf(*series, june, june.addMonths(1)).size(), 10);

    ASSERT_TRUE(undo.redo());
    EXPECT_EQ(seriesInCalendar().size(), 2);
    EXPECT_EQ(undo.undoActionName(), "Date Change");
}

// The cut at 10 April leaves January to March in the old series and April to June in the new one,
// three each. Stepping by Persian months would go from 20 Dey to 20 Bahman, which is 9 February,
// and 10 April would not be found as the fourth start.
TEST_F(SpinoffMaker, ACountedSeriesOfACalendarWithItsOwnSystemSplitsByItsOwnOccurrences)
{
    // The rule's months are Gregorian whatever the calendar shows: 10 January,
    // 10 February, … are 20 Dey, 21 Bahman, … in the Persian calendar.
    calendar->setNSCalendar(QStringLiteral("persian"));
    ASSERT_TRUE(library->updateRecord(calendar));
    const auto series = addSeries(inBerlin(2026, 1, 10, 9), "FREQ=MONTHLY;COUNT=6");
    auto fourth = occurrenceAt(*series, inBerlin(2026, 4, 10, 9));
    ASSERT_TRUE(fourth);
    fourth->setSummary("Later reviews");
    ASSERT_TRUE(maker.moveAllFutureInstancesOfRecord(fourth, {}, &undo));
    const auto both = seriesInCalendar();
    ASSERT_EQ(both.size(), 2);
    EXPECT_EQ(both[0]->recurrenceRule().numberOfTimes(), 3);
    EXPECT_EQ(both[1]->recurrenceRule().numberOfTimes(), 3);
    const QDateTime from = inBerlin(2026, 1, 1, 0);
    EXPECT_EQ(startsOf(*both[0], from, from.addYears(1)).size(), 3);
    EXPECT_EQ(startsOf(*both[1], from, from.addYears(1)).size(), 3);
    // The hour is kept by the wall clock across the change to summer time: 9:00 is 08:00 UTC in
    // January and 07:00 UTC in June.
    EXPECT_EQ(startsOf(*both[1], from, from.addYears(1)).last(), inBerlin(2026, 6, 10, 9).toUTC());
}

// The record is a real occurrence at 9:00, but the start passed with it is 11:00, which the rule
// never produces. The passed start decides, so the maker refuses and the series keeps all ten.
TEST_F(SpinoffMaker, AnOriginalStartThatIsNoOccurrenceSplitsNothing)
{
    const auto series = addSeries(inBerlin(2024, 6, 3, 9), "FREQ=DAILY;COUNT=10");
    auto fifth = occurrenceAt(*series, inBerlin(2024, 6, 7, 9));
    EXPECT_FALSE(maker.moveAllFutureInstancesOfRecord(fifth, inBerlin(2024, 6, 7, 11), &undo));
    EXPECT_EQ(seriesInCalendar().size(), 1);
    EXPECT_EQ(series->recurrenceRule().numberOfTimes(), 10);
}

// One reference case. The start, the cut and the end are wall-clock times in the zone; the two
// lists hold the expected starts before the cut and from the cut on, in UTC.
struct SplitCase {
    QString name;
    QTimeZone zone;
    QDateTime start;
    QString rule;
    QDateTime cut;
    QDateTime end;
    QList<QDateTime> old;
    QList<QDateTime> future;
};

// Reads lines made of a key, a space and a value. Only the first space separates them, so a value
// may be a list with spaces of its own. Lines without a key are skipped, a repeated key keeps its
// last value, and an absent one reads as empty.
SplitCase readSplitCase(const QString& path)
{
    QFile file(path);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QHash<QString, QString> fields;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QString text = QString::fromUtf8(line);
        const qsizetype space = text.indexOf(' ');
        if (space > 0)
            fields.insert(text.left(space), text.mid(space + 1));
    }
    SplitCase c;
    c.name = QFileInfo(path).baseName();
    c.zone = QTimeZone(fields.value("TZID").toUtf8());
    // The parsed text carries no zone of the case, so its date and time are taken over into that
    // zone. This needs the zone to be set before the first call; otherwise the cut would depend on
    // the machine.
    const auto local = [&](const QString& key) {
        QDateTime wall = QDateTime::fromString(fields.value(key), Qt::ISODate);
        return QDateTime(wall.date(), wall.time(), c.zone);
    };
    const auto list = [&](const QString& key) {
        QList<QDateTime> starts;
        for (const QString& item : fields.value(key).split(' ', Qt::SkipEmptyParts))
            starts.append(QDateTime::fromString(item, Qt::ISODate).toUTC());
        return starts;
    };
    c.start = local("DTSTART");
    c.rule = fields.value("RRULE");
    c.cut = local("CUT");
    c.end = local("END");
    c.old = list("OLD");
    c.future = list("NEW");
    return c;
}

TEST_F(SpinoffMaker, SplitsCutTheSeriesWhereDateutilDoes)
{
    const QDir dir(QStringLiteral(SUITE_TEST_DATA_DIR "/series-splits"));
    const QStringList files = dir.entryList({ "*.txt" }, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        const SplitCase c = readSplitCase(dir.filePath(name));
        SCOPED_TRACE(c.name.toStdString());
        // All cases share one library and one UID. Series left over from the previous case would
        // spoil both the count of two and the check of the UIDs.
        for (const QKRecordRef& record : library->calendarEvents())
            library->removeRecord(record);
        ASSERT_TRUE(library->save());
        const auto series = addSeries(c.start, c.rule);
        auto changed = occurrenceAt(*series, c.cut);
        // The cut must be a start of the series, or the maker would refuse to split.
        ASSERT_TRUE(changed);
        ASSERT_TRUE(maker.moveAllFutureInstancesOfRecord(changed, c.cut, &undo));

        // A second library on the same data shows what was stored and not what the first one holds
        // in memory.
        auto reopened = openLibrary();
        QList<QKCalendarActivityRef> both;
        for (const QKRecordRef& record : reopened->calendarEvents())
            both.append(qkRecordCast<QKCalendarActivity>(record));
        std::sort(both.begin(), both.end(),
            [](const auto& a, const auto& b) { return a->startDate() < b->startDate(); });
        // Detached occurrences are not filtered out here, so the count also shows that a plain
        // split creates none.
        ASSERT_EQ(both.size(), 2);
        // Both halves are read over the same whole window, so a start that lands in the wrong
        // half, or in both, shows up.
        EXPECT_EQ(startsOf(*both[0], c.start, c.end), c.old);
        EXPECT_EQ(startsOf(*both[1], c.start, c.end), c.future);

        const QString exported = QString::fromUtf8(qkVCalRepresentation(
            *qkRecordCast<QKDMCalendar>(reopened->recordWithUniqueId(calendar->uniqueId()))));
        // A set keeps each UID once, so two entries mean that the halves differ. Calendar programs
        // take components with one UID for the same event, so the new half needs its own while the
        // old one keeps the stored UID.
        QSet<QString> uids;
        // The multiline option lets the pattern match at the start of each line, and the class
        // stops before the carriage return that ends iCalendar lines.
        for (const QRegularExpressionMatch& match :
            QRegularExpression("^UID:([^\\r\\n]*)", QRegularExpression::MultilineOption)
                .globalMatch(exported))
            uids.insert(match.captured(1));
        EXPECT_EQ(uids.size(), 2) << exported.toStdString();
        EXPECT_TRUE(uids.contains("series-uid"));
    }
}

} // namespace
