// The marks a grid puts before an activity's title.
#include "frameworks/QKAppKit/CalendarGrids/QKCalendarGridPainting.h"
#include "frameworks/QKAppKit/CalendarGrids/tests/CalendarGridTestSupport.h"

#include "frameworks/QKDataModel/QKCalendarAttendee.h"
#include "frameworks/QKDataModel/QKCalendarDisplayAlarm.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace grid_testing;

TEST(QKCalendarGridPainter, EveryMarkIsOneAFontOfTheSystemDraws)
{
    // The alarm, the attendee and the daily rule are set on one event, so a single string holds
    // whatever marks they call for.
    const auto meeting
        = event(QStringLiteral("meeting"), at("UTC", 2024, 5, 10, 9), at("UTC", 2024, 5, 10, 10));
    meeting->addAlarm(std::make_shared<QKCalendarDisplayAlarm>());
    meeting->addAttendee(std::make_shared<QKCalendarAttendee>());
    makeDaily(meeting);
    QImage image(10, 10, QImage::Format_ARGB32);
    QPainter painter(&image);
    const QKCalendarGridPainter cells(painter, QFont(), 1 | 2 | 4, false, false);
    const QString marks = cells.symbolsOfActivity(*meeting);
    // The alarm and the repetition have marks in the fonts the suite installs.
    EXPECT_GE(marks.toUcs4().size(), 2) << marks.toStdString();
    const QStringList families = QFontDatabase::families();
    // Walks code points and not UTF-16 units, so a mark outside the basic plane, stored as two
    // units, is checked as one character.
    for (const char32_t mark : marks.toUcs4()) {
        bool drawn = false;
        // One family with the glyph is enough, because Qt falls back to other installed fonts when
        // the chosen one lacks a character.
        for (const QString& family : families)
            drawn = drawn || QFontMetricsF(QFont(family)).inFontUcs4(mark);
        EXPECT_TRUE(drawn) << "U+" << std::hex << unsigned(mark) << " would show as a box";
    }
}

TEST(QKCalendarGridPainter, AOneLineEntryKeepsTheStartOfItsTitleBesideItsTimeAndMarks)
{
    const auto meeting = event(QStringLiteral("meeting"), at("UTC", 2024, 5, 10, 10),
        at("UTC", 2024, 5, 10, 11), QStringLiteral("Team meeting"));
    meeting->addAlarm(std::make_shared<QKCalendarDisplayAlarm>());
    QFont font;
    // A pixel size keeps the text at the same scale in the 84 pixel wide image whatever the
    // screen's resolution.
    font.setPixelSize(11);
    const QFontMetricsF metrics(font);
    // One line of text plus 2 pixels: there is no room to wrap, so time, marks and title must
    // share the line.
    QImage image(84, int(metrics.lineSpacing()) + 2, QImage::Format_ARGB32);
    image.fill(Qt::white);
    const QRectF frame(0, 0, image.width(), image.height());
    QString marks;
    {
        // The inner block ends the painter before the image's pixels are read. The marks are
        // carried out of it because their width decides where the title should begin.
        QPainter painter(&image);
        QKCalendarGridPainter cells(painter, font, 1, false, false);
        cells.setTitlePrefix(QStringLiteral("10:00"));
        cells.drawActivity(*meeting, false, frame, false, false, false, QRectF());
        marks = cells.symbolsOfActivity(*meeting);
    }
    // Past the marks and the time, the title's first letters are drawn on the line.
    const int titleStart = int(metrics.horizontalAdvance(marks + QStringLiteral(" 10:00 ")) + 4);
    // Dark text on the light fill, inside the border.
    int ink = 0;
    // Columns run from the title's expected start to 79 and rows leave out 2 pixels at top and
    // bottom, so neither the border nor the time counts as ink.
    for (int x = titleStart; x < image.width() - 4; ++x)
        for (int y = 2; y < image.height() - 2; ++y)
            if (qGray(image.pixel(x, y)) < 140)
                ++ink;
    // Asks for more than a few dark pixels, so that a stray edge does not pass for letters.
    EXPECT_GT(ink, 10);
}
