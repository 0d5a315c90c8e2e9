/*
 * Tests how calendar events and tasks become the numbered lines of an activity report, and which
 * text a field gets on each line. The fixture writes two calendars and gives the document a date
 * range and a design that makes it a report. The tests then change the document, the defaults or
 * the work order, have the server reload its activities and read the lines back. Headers and blank
 * lines are counted as lines too, so a line number passed to value() holds only for the list of
 * lines expected just before it.
 */
#include "labelora/output/tests/RBMergeTestSupport.h"

#include "labelora/model/RBCalEvent.h"
#include "labelora/model/RBCalTask.h"
#include "labelora/output/RBRenderingView.h"

#include "Organizer/Source/shell/LWWorkOrder.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"

#include "platform/foundation/PropertyList.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextAttachment.h"
#include "platform/text/TextAttributes.h"

using namespace merge_test;

namespace {

// Home holds an all-day event, an open task and a completed one; Work holds a weekly event, a
// single event and two open tasks. The base class supplies the server, the document and the
// defaults, so its SetUp() has to run first.
class ActivityRecords : public MergeTest {
protected:
    void SetUp() override
    {
        MergeTest::SetUp();
        // The end date of an all-day event is exclusive: Holiday ends on 5 May but covers 4 May
        // alone, so it gets one line in the report.
        writeCalendar("home", "holiday.ics",
            "BEGIN:VEVENT\r\nUID:holiday\r\nSUMMARY:Holiday\r\nDTSTART;VALUE=DATE:20090504\r\n"
            "DTEND;VALUE=DATE:20090505\r\nEND:VEVENT\r\n"
            "BEGIN:VTODO\r\nUID:milk\r\nSUMMARY:Buy "
            "milk\r\nDUE:20090505T100000Z\r\nPRIORITY:1\r\nEND:VTODO\r\n"
            "BEGIN:VTODO\r\nUID:done\r\nSUMMARY:Done "
            "thing\r\nSTATUS:COMPLETED\r\nCOMPLETED:20090501T100000Z\r\n"
            "END:VTODO\r\n");
        testing_support::writeBytes(QDir(calendarsFolder()).filePath("home/displayname"), "Home");
        // Pure green, which the test of the settings finds again as the colour of a Home activity.
        testing_support::writeBytes(QDir(calendarsFolder()).filePath("home/color"), "#00ff00");
        // The series starts on Monday, 6 April, so its occurrences within the report's range are 4
        // May and 11 May.
        writeCalendar("work", "standup.ics",
            "BEGIN:VEVENT\r\nUID:standup\r\nSUMMARY:Standup\r\nDTSTART;TZID=Europe/Berlin:20090406T090000\r\n"
            "DTEND;TZID=Europe/Berlin:20090406T091500\r\nRRULE:FREQ=WEEKLY\r\nEND:VEVENT\r\n");
        // Review carries a place, two attendees and an alarm for the field texts. Call is due at
        // the same moment as Buy milk but has another priority, and Report has neither date nor
        // priority, so the order of the three tasks is settled.
        writeCalendar("work", "review.ics",
            "BEGIN:VEVENT\r\nUID:review\r\nSUMMARY:Review\r\nLOCATION:Room 4\r\n"
            "DTSTART;TZID=Europe/Berlin:20090511T140000\r\nDTEND;TZID=Europe/Berlin:20090511T150000\r\n"
            "ATTENDEE;CN=Ada:mailto:ada@example.org\r\nATTENDEE;CN=Bram:mailto:bram@example.org\r\n"
            "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT30M\r\nEND:VALARM\r\nEND:VEVENT\r\n"
            "BEGIN:VTODO\r\nUID:report\r\nSUMMARY:Report\r\nEND:VTODO\r\n"
            "BEGIN:VTODO\r\nUID:call\r\nSUMMARY:Call\r\nDUE:20090505T100000Z\r\nPRIORITY:5\r\nEND:VTODO\r\n");
        testing_support::writeBytes(QDir(calendarsFolder()).filePath("work/displayname"), "Work");

        // A design whose first text holds an activity field is a report.
        auto area = std::make_shared<RBTextArea>();
        area->setContents(platform::AttributedString("Title", { { ABSFieldAttributeName, QVariantMap() } }));
        document.addPageWithGraphics({ { area } });
        // The range begins at noon, yet the Standup at 9:00 of that day is expected in the report:
        // the first day counts as a whole.
        document.setActivityStartDate(QDateTime(QDate(2009, 5, 4), QTime(12, 0)));
        document.setActivityEndDate(QDateTime(QDate(2009, 5, 12), QTime(12, 0)));
        server().scanGraphicsForContactFields();
        // A fatal failure in SetUp() keeps the test body from running, so no test goes on with a
        // design that is no report.
        ASSERT_TRUE(server().isActivityReport());
    }

    // Each line as the renderer sees it: its header, or the title of its activity.
    QStringList lines()
    {
        QStringList texts;
        const qint64 count = server().numSelectedPeople();
        for (qint64 line = 0; line < count; ++line) {
            // A blank line has a header too, an empty one, and shows up as "= ". Only a line
            // without any header is asked for its title.
            if (const auto header = server().headerStringForActivity(line))
                texts.append("= " + header->string());
            else
                texts.append(server().stringForCalendarField(field("Title"), line));
        }
        return texts;
    }
    QString value(const char* name, qint64 line)
    {
        return server().stringForCalendarField(field(name), line);
    }

    // The check is an EXPECT because the fatal ASSERT macros work only in functions that return
    // void.
    QString writeWorkOrder(const QVariantMap& order)
    {
        const QString path = QDir(supportFolder()).filePath("order.quomjvwork");
        EXPECT_TRUE(platform::writePropertyListToFile(order, path, platform::PropertyListFormat::XML));
        return path;
    }
};

// The zone is given explicitly, so the moments do not depend on the zone of the machine that runs
// the tests.
QDateTime berlin(int month, int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2009, month, day), QTime(hour, minute), QTimeZone("Europe/Berlin"));
}

} // namespace

TEST_F(ActivityRecords, ATwelveLineReportWithAWeeklyEventExpandedInTheRange)
{
    // Each day is a header, its activities and a blank line; the task list has a header and no
    // blank line after it. Buy milk and Call are due at the same time, so priority 1 goes before
    // 5, and Report without a due date comes last. The completed task is missing, as the default
    // that shows it is not set.
    EXPECT_EQ(lines(),
        QStringList({ "= Monday, May 4, 2009", "Holiday", "Standup", "= ", "= Monday, May 11, 2009",
            "Standup", "Review", "= ", "= Tasks", "Buy milk", "Call", "Report" }));
    EXPECT_EQ(server().title.toStdString(), "Untitled (5/4/09 - 5/12/09)");
    EXPECT_GE(server().setups, 1);

    struct Case {
        const char* field;
        qint64 line;
        QString text;
    };
    const Case cases[] = {
        { "Date (long)", 1, "Monday, May 4, 2009" },
        { "Date (short)", 6, "5/11/09" },
        { "End Date (short)", 1, "5/5/09" },
        { "Event Time", 6, "2:00 PM - 3:00 PM" },
        { "Event Time", 1, QString() },
        { "Event Start Time", 2, "9:00 AM" },
        { "Location", 6, "Room 4" },
        { "Location", 5, QString() },
        { "Attendees", 6, "Ada, Bram" },
        { "Attendees", 5, "" },
        { "Alarm", 6, "5/11/09, 1:30 PM" },
        { "Alarm", 5, QString() },
        { "Calendar", 1, "Home" },
        { "Calendar", 11, "Work" },
        { "Priority", 9, "High" },
        { "Priority", 10, "Medium" },
        { "Priority", 11, QString() },
        { "Due Date (short)", 9, "5/5/09" },
        { "Due Date (short)", 6, QString() },
        { "Location", 10, QString() },
        { "Date (long)", 10, QString() },
        { "Title", 0, QString() },
        { "Title", 12, QString() },
    };
    // Locale data may put a narrow no-break space before AM and PM; it is made a plain space so
    // that the expected texts hold with either.
    for (const Case& c : cases)
        EXPECT_EQ(value(c.field, c.line).replace(QChar(0x202F), ' '), c.text) << c.field << " " << c.line;
}

TEST_F(ActivityRecords, HeadersCarryTheDocumentsFontColourAndAlignment)
{
    document.setActivityHeaderColor(platform::Color::colorWithCalibratedRed(1, 0, 0, 1));
    // The value 2 has to arrive as right alignment in the paragraph style checked below.
    document.setActivityHeaderHAlignment(2);
    // The lines are built by the reload, so a changed setting is followed by one before the lines
    // are read.
    server().reloadActivities();
    const auto date = server().headerStringForActivity(0);
    ASSERT_TRUE(date);
    EXPECT_TRUE(
        date->attributeAtIndex(platform::ForegroundColorAttributeName, 0).value<platform::ColorRef>());
    EXPECT_EQ(date->attributeAtIndex(platform::ParagraphStyleAttributeName, 0)
                  .value<platform::ParagraphStyle>()
                  .alignment(),
        platform::TextAlignment::Right);
    const auto tasks = server().headerStringForActivity(8);
    ASSERT_TRUE(tasks);
    EXPECT_FALSE(tasks->attributeAtIndex(platform::ParagraphStyleAttributeName, 0).isValid());

    // Without date lines, line 2 of a day of two events is its blank line.
    document.setInsertActivityDate(false);
    server().reloadActivities();
    // The header of the task list goes together with the date lines, while the blank line after
    // each day stays.
    EXPECT_EQ(lines(),
        QStringList({ "Holiday", "Standup", "= ", "Standup", "Review", "= ", "Buy milk", "Call", "Report" }));
    document.setInsertActivityBlankLine(false);
    EXPECT_FALSE(server().headerStringForActivity(0));
}

TEST_F(ActivityRecords, CalendarsTasksAndColoursFollowTheSettings)
{
    // Has no effect on the first list below, since the completed task is in Home, which is
    // switched off there; it shows in the second.
    defaults.setBool(true, "ShowCompletedTasks");
    document.setCalendarColorTextType(2);
    // One entry for two calendars: the calendar added since is included.
    document.setCalendarsEnabledArray(QVariantList { false });
    server().reloadActivities();
    // The one entry switches off Home, the first calendar, so Holiday and Buy milk are gone. Work
    // has no entry and counts as enabled.
    EXPECT_EQ(lines(),
        QStringList({ "= Monday, May 4, 2009", "Standup", "= ", "= Monday, May 11, 2009", "Standup", "Review",
            "= ", "= Tasks", "Call", "Report" }));
    document.setCalendarsEnabledArray(QVariantList { true, false });
    server().reloadActivities();
    // With Work off, 11 May has no activity left and loses its header and blank line as well.
    EXPECT_EQ(lines(),
        QStringList({ "= Monday, May 4, 2009", "Holiday", "= ", "= Tasks", "Buy milk", "Done thing" }));

    // Called for its effect, not its text: reading a field makes the activity of that line the
    // current one, which the colour is then taken from.
    value("Title", 1);
    ASSERT_TRUE(server().currentActivityColor());
    EXPECT_DOUBLE_EQ(server().currentActivityColor()->greenComponent(), 1.0);
    value("Symbol", 5);
    EXPECT_TRUE(server().taskCheckoffImageForCurrentActivity());
    value("Title", 5);
    EXPECT_FALSE(server().taskCheckoffImageForCurrentActivity());
}

TEST_F(ActivityRecords, ATasksCheckBoxGoesIntoItsLine)
{
    document.setCalendarsEnabledArray(QVariantList { true, false });
    server().reloadActivities();
    ASSERT_EQ(value("Title", 4), QStringLiteral("Buy milk"));
    RBRenderingView view(QRectF(0, 0, 612, 792), document.graphicsArray());
    view.setContactServer(&server());
    // Builds the text anew on each call, since processTextFields() changes it in place. The field
    // is a run of its own, and " Task" after it is plain text that shows what happens to the
    // space.
    const auto symbolLine = [&] {
        QVariantMap attributes { { ABSFieldAttributeName, server().fieldAttributeForFieldString("Symbol") } };
        platform::AttributedString text(QStringLiteral("Symbol"), attributes);
        text.appendAttributedString(platform::AttributedString(QStringLiteral(" Task")));
        view.processTextFields(&text, nullptr);
        return text;
    };

    view.setContactIndex(4);
    const platform::AttributedString task = symbolLine();
    // U+FFFC is the character that stands for an attachment in a text. It replaces the whole field
    // name, and the space after it stays.
    EXPECT_EQ(task.string(), QStringLiteral("\uFFFC Task"));
    const platform::TextAttachmentRef box = platform::attachmentOfAttributes(task.attributeSetAtIndex(0));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->preferredFilename(), QStringLiteral("image.pdf"));
    EXPECT_TRUE(box->fileContents().startsWith("%PDF"));

    // A line that is no task has no box: its field goes with the space after it.
    view.setContactIndex(1);
    EXPECT_EQ(symbolLine().string(), QStringLiteral("Task"));
}

TEST_F(ActivityRecords, WithoutARangeTheReportShowsToday)
{
    RBDocument fresh;
    fresh.addPageWithGraphics(document.graphicsArray().first());
    server().setDocument(&fresh);
    // The reload writes the missing range into the document itself: today from midnight to the
    // last second. It also fills in an enabled entry for both calendars.
    server().reloadActivities();
    EXPECT_EQ(fresh.activityStartDate().time(), QTime(0, 0));
    EXPECT_EQ(fresh.activityEndDate().time(), QTime(23, 59, 59));
    EXPECT_EQ(fresh.activityStartDate().date(), now.date());
    EXPECT_EQ(fresh.calendarsEnabledArray(), QVariantList({ true, true }));
    // The local document is destroyed at the end of the test, before the fixture is torn down, so
    // the server must not be left pointing at it.
    server().setDocument(&document);
}

TEST_F(ActivityRecords, EventsOfADayAndTasksInTheirOrder)
{
    RBActivityRecords records;
    const auto event = [](const char* title, const char* calendar, bool allDay, int hour) {
        auto made = RBCalEvent::event();
        made->setTitle(title);
        made->setCalendarTitle(calendar);
        made->setIsAllDay(allDay);
        made->setStartDate(berlin(5, 9, hour));
        return made;
    };
    const QDateTime day = berlin(5, 9, 0);
    // The events go in out of order. Within 9 May the all-day ones are expected before the 8:00
    // meeting, and 8 May comes first among the dates although its event is inserted last.
    records.insertEvent(event("Meeting", "Work", false, 8), nullptr, day);
    records.insertEvent(event("Fair", "Work", true, 0), nullptr, day);
    records.insertEvent(event("Birthday", "Home", true, 0), nullptr, day);
    records.insertEvent(event("Earlier", "Home", false, 7), nullptr, berlin(5, 8, 0));
    ASSERT_EQ(records.datesArray(), QList<QDateTime>({ berlin(5, 8, 0), day }));
    QStringList titles;
    // Index 1 is 9 May: the arrays of events run parallel to the sorted dates.
    for (const auto& made : records.eventDayArrays()[1])
        titles.append(made->title());
    EXPECT_EQ(titles, QStringList({ "Birthday", "Fair", "Meeting" }));
    EXPECT_EQ(records.numEvents(), 4);

    // A default QDateTime stands for a task without a due date.
    const auto task = [](const char* title, QDateTime due, unsigned priority, bool done) {
        auto made = RBCalTask::task();
        made->setTitle(title);
        made->setDueDate(due);
        made->setPriority(priority);
        if (done)
            made->setCompletedDate(berlin(5, 1, 9));
        return made;
    };
    // A negative result puts the first task before the second: one with a due date goes before one
    // without.
    EXPECT_EQ(
        RBActivityRecords::compareTask(*task("a", berlin(5, 3, 9), 0, false), *task("b", {}, 0, false)), -1);
    // Being open outweighs the date: the open task without a due date still precedes the completed
    // one that has one.
    EXPECT_EQ(
        RBActivityRecords::compareTask(*task("b", {}, 0, false), *task("c", berlin(5, 3, 9), 0, true)), -1);
    // A smaller number is the higher priority, so 9 goes after 1.
    EXPECT_EQ(RBActivityRecords::compareTask(*task("a", {}, 9, false), *task("b", {}, 1, false)), 1);
    // 0 means no priority and ranks behind 5, although the number is smaller.
    EXPECT_EQ(RBActivityRecords::compareTask(*task("a", {}, 5, false), *task("b", {}, 0, false)), -1);
    // Tasks that are alike give 1 and not 0, so a caller that sorts should test for a negative
    // result only.
    EXPECT_EQ(RBActivityRecords::compareTask(*task("x", {}, 0, false), *task("x", {}, 0, false)), 1);
}

TEST_F(ActivityRecords, WorkOrderTasksGoOntoTheirDaysAndThoseWithoutAStartToTheList)
{
    const QVariantMap order { { "Version", 1 }, { "OrderType", 101 },
        { "Events",
            QVariantList { QVariantMap { { "summary", "Launch" }, { "RecordsCalendarTitle", "Work" },
                { "startDate", berlin(5, 9, 10) }, { "endDate", berlin(5, 9, 11) },
                { "isAllDay", false } } } },
        { "Tasks",
            QVariantList { QVariantMap { { "summary", "Print flyers" }, { "startDate", berlin(5, 9, 8) } },
                QVariantMap { { "summary", "Someday" } } } } };
    RBDocument workOrder;
    platform::Error error;
    ASSERT_TRUE(workOrder.initWithWorkOrder(writeWorkOrder(order), &error))
        << error.localizedDescription().toStdString();
    // The page with the activity field makes this document a report as well; the work order brings
    // only the data.
    workOrder.addPageWithGraphics(document.graphicsArray().first());
    server().setDocument(&workOrder);
    server().reloadActivities();
    // Launch at 10:00 stands before Print flyers at 8:00: within a day the events come first, then
    // the tasks. Someday has no start and therefore no day to go to.
    EXPECT_EQ(lines(),
        QStringList({ "= Saturday, May 9, 2009", "Launch", "Print flyers", "= ", "= Tasks", "Someday" }));
    EXPECT_EQ(value("Alarm", 1), QString());
    EXPECT_EQ(value("Start Date (short)", 2), "5/9/09");
    EXPECT_EQ(value("Calendar", 1), "Work");

    defaults.setBool(true, "DontDrawWorkOrderTasksOnDays");
    server().reloadActivities();
    // With the default set, Print flyers leaves its day and joins the list, and the day keeps its
    // event alone.
    EXPECT_EQ(lines(),
        QStringList({ "= Saturday, May 9, 2009", "Launch", "= ", "= Tasks", "Print flyers", "Someday" }));
    server().setDocument(&document);
}

// The organizer writes one copy of a task per day it covers; each copy goes
// onto its own day, also across the end of daylight saving time.
TEST_F(ActivityRecords, EachCopyOfAnOrganizerTaskGoesOntoTheDayItCovers)
{
    auto calendar = std::make_shared<QKDMCalendar>();
    calendar->setTitle("Work");
    auto task = std::make_shared<QKDMCalendarTask>();
    task->setSummary("Paint");
    // Covers four days, 23 to 26 October. Clocks in Berlin go back on Sunday the 25th, so that day
    // has 25 hours, and stepping from day to day by 24 hours would miss the start of Monday.
    task->setStartDate(berlin(10, 23, 9));
    task->setDueDate(berlin(10, 26, 18));
    calendar->addTask(task);
    // Has no due date and belongs to its start day alone, which lies outside the first range and
    // inside the second.
    auto later = std::make_shared<QKDMCalendarTask>();
    later->setSummary("Varnish");
    later->setStartDate(berlin(10, 26, 8));
    calendar->addTask(later);

    struct Case {
        QDateTime rangeStart;
        QDateTime rangeEnd;
        QStringList lines;
        QStringList listed;
    };
    // For each range, the lines with tasks drawn on their days, then the lines with tasks listed.
    // The first range leaves out Monday, the second leaves out Friday, and its end at midnight
    // adds no line for the 27th.
    const Case cases[] = {
        // Three days of a range from Friday to Sunday.
        { berlin(10, 23, 0), berlin(10, 25, 23, 59),
            { "= Friday, October 23, 2009", "Paint", "= ", "= Saturday, October 24, 2009", "Paint", "= ",
                "= Sunday, October 25, 2009", "Paint", "= " },
            { "= Tasks", "Paint" } },
        // From the range's first day on, past the change of time on Sunday.
        { berlin(10, 24, 0), berlin(10, 27, 0),
            { "= Saturday, October 24, 2009", "Paint", "= ", "= Sunday, October 25, 2009", "Paint", "= ",
                "= Monday, October 26, 2009", "Paint", "Varnish", "= " },
            { "= Tasks", "Paint", "Varnish" } },
    };
    for (const Case& c : cases) {
        const QVariantMap order = LWWorkOrder::calendarOrder(
            LWWorkOrder::AllActivitiesOrderType, { task, later }, c.rangeStart, c.rangeEnd, c.rangeStart);
        const QString path = QDir(supportFolder()).filePath("QUOMContactsWorkOrder.quomjvwork");
        platform::Error error;
        ASSERT_TRUE(LWWorkOrder::writeToPath(order, path, &error))
            << error.localizedDescription().toStdString();
        RBDocument workOrder;
        ASSERT_TRUE(workOrder.initWithWorkOrder(path, &error)) << error.localizedDescription().toStdString();
        ASSERT_TRUE(workOrder.daymoraTasksArray());
        workOrder.addPageWithGraphics(document.graphicsArray().first());
        server().setDocument(&workOrder);
        server().reloadActivities();
        EXPECT_EQ(lines(), c.lines) << c.rangeStart.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(value("Date (long)", 4), c.lines[3].mid(2)) << "the day of the copy";
        EXPECT_EQ(value("Start Date (short)", 4), "10/23/09") << "the task's own start";

        // Listed instead of drawn on the days, the task is there once.
        defaults.setBool(true, "DontDrawWorkOrderTasksOnDays");
        server().reloadActivities();
        EXPECT_EQ(lines(), c.listed);
        // The defaults outlive the turn of the loop; left set, this one would move the tasks of
        // the next case off their days.
        defaults.removeObjectForKey("DontDrawWorkOrderTasksOnDays");
        // The work order's document ends with this turn of the loop, so the server is given the
        // fixture's document back first.
        server().setDocument(&document);
    }
}
