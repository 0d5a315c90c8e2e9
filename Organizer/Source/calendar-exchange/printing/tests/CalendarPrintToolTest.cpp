/*
 * Runs the calendar printing tool as a separate process and checks the files it leaves behind.
 * Each test writes its input, if it needs one, into a temporary folder, passes the paths on the
 * command line and reads the result back: PDF pages through Poppler, orders as property lists. The
 * process environment fixes the time zone and the language, so dates and month names don't depend
 * on the machine.
 */
#include "platform/foundation/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <poppler-qt6.h>

namespace {

class CalendarPrintTool : public testing::Test {
protected:
    // Runs the tool; its standard output, or a failure with its error output.
    QString run(const QStringList& arguments, const QByteArray& zone = "Europe/Berlin")
    {
        QProcess tool;
        // Starts from the system environment so the tool keeps paths and other settings, then
        // overrides the zone and locale for this process alone; the test's own zone stays as it
        // was.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TZ"), QString::fromUtf8(zone));
        environment.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral(CALENDAR_PRINT_TOOL), arguments);
        // Waits at most two minutes. These are non-fatal checks, so after a failure the test goes
        // on to its own checks of the output file.
        EXPECT_TRUE(tool.waitForFinished(120000));
        EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
        return QString::fromUtf8(tool.readAllStandardOutput());
    }

    QString write(const QString& name, const QByteArray& text)
    {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        // The file is closed when this function returns, which flushes the text to disk before the
        // tool is started on it.
        return file.fileName();
    }

    QString out(const QString& name) const { return folder.filePath(name); }

    // Each test has its own fixture and so its own folder, removed with its contents when the test
    // ends.
    QTemporaryDir folder;
};

} // namespace

TEST_F(CalendarPrintTool, ThreeMonthsFromNovemberOnA4Landscape)
{
    run({ "pages", "--kind", "month", "--start", "2024-11-01", "--units", "3", "--paper", "iso-a4",
        "--orientation", "1", "--out", out("months.pdf") });
    const auto document = Poppler::Document::load(out("months.pdf"));
    ASSERT_TRUE(document);
    ASSERT_EQ(document->numPages(), 3);
    EXPECT_EQ(document->info(QStringLiteral("Title")), QStringLiteral("Daymora Month"));
    const QStringList titles { "November 2024", "December 2024", "January 2025" };
    for (int i = 0; i < 3; ++i) {
        // A4 is 297 by 210 mm, about 841.9 by 595.3 points when lying on its side, hence the
        // tolerance of one point.
        EXPECT_NEAR(document->page(i)->pageSizeF().width(), 842, 1);
        EXPECT_NEAR(document->page(i)->pageSizeF().height(), 595, 1);
        EXPECT_TRUE(document->page(i)->text(QRectF()).startsWith(titles[i]))
            << document->page(i)->text(QRectF()).left(40).toStdString();
    }
}

TEST_F(CalendarPrintTool, SuperMonthOfSixWeeksIsOnePageSevenAreTwo)
{
    // Six weeks is the most that one page is expected to hold, so the seventh needs a second page.
    for (const auto& [weeks, pages] : { std::pair { "6", 1 }, std::pair { "7", 2 } }) {
        const QString pdf = out(QStringLiteral("weeks%1.pdf").arg(weeks));
        run({ "pages", "--kind", "month", "--super-month", "--start", "2024-11-04", "--units", weeks, "--out",
            pdf });
        const auto document = Poppler::Document::load(pdf);
        ASSERT_TRUE(document);
        EXPECT_EQ(document->numPages(), pages) << weeks;
    }
}

TEST_F(CalendarPrintTool, WeekReportAcrossBerlinsChangeOfTimeKeepsTheLastEvening)
{
    const QString ics = write("work.ics",
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:test\r\nX-WR-CALNAME:Work\r\n"
        "BEGIN:VEVENT\r\nUID:late\r\nSUMMARY:Late\r\nDTSTART;TZID=Europe/Berlin:20241027T233000\r\n"
        "DTEND;TZID=Europe/Berlin:20241027T235000\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:next\r\nSUMMARY:Next\r\nDTSTART;TZID=Europe/Berlin:20241028T003000\r\n"
        "DTEND;TZID=Europe/Berlin:20241028T010000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    // The week from Monday 21 October has 169 hours, because the clocks go back on Sunday.
    // Counting 7 * 24 = 168 hours would stop at 23:00 on Sunday and lose the event at 23:30, while
    // the one at 00:30 on Monday must stay out.
    run({ "--ics", ics, "report", "--view", "3", "--start", "2024-10-21", "--units", "1", "--out",
        out("report.plist") });
    QFile file(out("report.plist"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QVariantMap order = platform::propertyListFromData(file.readAll()).toMap();
    EXPECT_EQ(order.value("OrderType").toInt(), 101);
    const QVariantList events = order.value("Events").toList();
    ASSERT_EQ(events.size(), 1);
    // Searches the values, so the check doesn't depend on the key that holds the summary.
    EXPECT_TRUE(events.first().toMap().values().contains(QVariant(QStringLiteral("Late"))));
    // The key is expected even though the imported calendar has no tasks.
    EXPECT_TRUE(order.contains("Tasks"));
}

TEST_F(CalendarPrintTool, ContactOrderOfTheImportedPeople)
{
    const QString vcf = write("people.vcf",
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Lind;Ada;;;\r\nFN:Ada Lind\r\nEND:VCARD\r\n"
        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;;;;\r\nFN:Acme\r\nORG:Acme "
        "Inc.\r\nX-ABShowAs:COMPANY\r\nEND:VCARD\r\n");
    run({ "--vcf", vcf, "contacts", "--type", "6", "--out", out("contacts.plist") });
    QFile file(out("contacts.plist"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QVariantMap order = platform::propertyListFromData(file.readAll()).toMap();
    EXPECT_EQ(order.value("Version").toInt(), 1);
    EXPECT_EQ(order.value("OrderType").toInt(), 6);
    EXPECT_EQ(order.value("Contacts").toList().size(), 2);
    // Both contacts must carry the company field, including the person, whose card has no company
    // mark.
    for (const QVariant& contact : order.value("Contacts").toList())
        EXPECT_TRUE(contact.toMap().contains("LWFieldIsCompany"));
}
