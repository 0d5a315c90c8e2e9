/*
 * Checks the plain value functions behind subscribing and publishing: file names, addresses, text
 * decoding, progress and exclude masks. Nothing here opens a window, a library or a connection.
 * Most tests run a table of inputs and print the input with a failure, so that the failing row can
 * be found.
 */
#include "Organizer/Source/calendar-exchange/LWCalendarFileName.h"
#include "Organizer/Source/calendar-exchange/LWCalendarPublication.h"
#include "Organizer/Source/calendar-exchange/LWCalendarSubscription.h"
#include "frameworks/RUDazizodazi/StringEncoding.h"

#include <gtest/gtest.h>

// Slashes become dashes and leading dots are dropped. "../../etc/passwd" turns into
// "..-..-etc-passwd" and then "-..-etc-passwd.ics". A title with nothing left after that, or only
// blanks, becomes "Untitled".
TEST(LWCalendarFileName, GivesOneSafeFileName)
{
    const std::pair<QString, QString> cases[] = {
        { "Work", "Work.ics" },
        { "a/b", "a-b.ics" },
        { "../../etc/passwd", "-..-etc-passwd.ics" },
        { ".hidden", "hidden.ics" },
        { "", "Untitled.ics" },
        { ".", "Untitled.ics" },
        { "..", "Untitled.ics" },
        { "  ", "Untitled.ics" },
        { "tab\there", "tab here.ics" },
    };
    for (const auto& [title, name] : cases)
        EXPECT_EQ(LWCalendarFileName::fileNameForTitle(title), name) << title.toStdString();
    // The limit counts bytes, not characters: 300 times "é" is 600 bytes in UTF-8, and the name
    // must fit 255 including ".ics".
    const QString longName = LWCalendarFileName::fileNameForTitle(QString(300, QChar(0x00E9)));
    EXPECT_LE(longName.toUtf8().size(), 255);
    EXPECT_TRUE(longName.endsWith(".ics"));
    EXPECT_EQ(LWCalendarFileName::baseName("cal.ics"), "cal");
}

// The scheme is matched without regard to case. "webcals" begins with the same six letters but
// stays unchanged, and is then refused as an address to subscribe to.
TEST(LWCalendarSubscription, RewritesWebcalOnItsFirstSixCharacters)
{
    const std::pair<QString, QString> cases[] = {
        { "webcal://127.0.0.1:8080/cal.ics", "http://127.0.0.1:8080/cal.ics" },
        { "WEBCAL://host/cal.ics", "http://host/cal.ics" },
        { "https://host/cal.ics", "https://host/cal.ics" },
        { "webcals://host/cal.ics", "webcals://host/cal.ics" },
    };
    for (const auto& [address, used] : cases)
        EXPECT_EQ(LWCalendarSubscription::subscriptionAddress(address), used) << address.toStdString();
    EXPECT_FALSE(QKDMCalendar::supportsSubscribingToURL(QUrl("webcals://host/cal.ics")));
    EXPECT_TRUE(QKDMCalendar::supportsSubscribingToURL(QUrl("https://host/cal.ics")));
}

TEST(LWCalendarSubscription, DecodesTheFirstDownload)
{
    struct Case {
        QByteArray data;
        QString charset;
        int storedEncoding;
        bool askedChooser;
    };
    // A given charset decides first and stores 0. Without one, a leading FF FE with more bytes
    // after it stores 10 and does not ask, even at an odd length. The mark alone, or plain text,
    // goes to the chooser. The explicit lengths keep the zero byte in the data.
    const Case cases[] = {
        { "caf\xC3\xA9", "utf-8", 0, false },
        { QByteArray("\xFF\xFEx\0", 4), "", 10, false },
        { QByteArray("\xFF\xFEx", 3), "", 10, false },
        { QByteArray("\xFF\xFE", 2), "", 30, true },
        { "plain", "", 30, true },
    };
    for (const Case& c : cases) {
        bool asked = false;
        // Not an expected result, so a call that leaves the value unset fails the check.
        int stored = -1;
        const auto text = LWCalendarSubscription::decodeFirstDownload(
            c.data, c.charset,
            [&asked](const QByteArray& data, quint32* chosen) {
                asked = true;
                *chosen = MacOSRomanStringEncoding;
                return stringWithData(data, MacOSRomanStringEncoding);
            },
            &stored);
        EXPECT_EQ(asked, c.askedChooser) << c.data.toHex().toStdString();
        EXPECT_EQ(stored, c.storedEncoding) << c.data.toHex().toStdString();
        // For the three-byte row, where half a character is left over, the test makes no claim
        // about the text.
        if (c.storedEncoding != 10 || c.data.size() % 2 == 0)
            EXPECT_TRUE(text.has_value()) << c.data.toHex().toStdString();
    }
}

TEST(LWCalendarSubscription, ProgressMovesInSteps)
{
    // 1 of 10000 is 0.0001, too small for a step, and gives 0; 50 of 10000 is exactly 0.005 and
    // shows.
    EXPECT_EQ(LWCalendarSubscription::progressValue(1, 10000), 0.0);
    EXPECT_EQ(LWCalendarSubscription::progressValue(50, 10000), 0.005);
    EXPECT_EQ(LWCalendarSubscription::progressValue(10000, 10000), 1.0);
    EXPECT_EQ(LWCalendarSubscription::refreshIntervalForIndex(3), 86400.0);
    EXPECT_FALSE(LWCalendarSubscription::refreshIntervalForIndex(5));
    // Here true means exclude: the first flag adds 1 and the third adds 4.
    EXPECT_EQ(LWCalendarSubscription::excludeMask(true, false, true), 5);
}

TEST(LWCalendarPublication, MakesTheUploadAddress)
{
    EXPECT_EQ(LWCalendarPublication::uploadAddress(QUrl("http://h:8/ann/"), "My Cal.ics")
                  .toString(QUrl::FullyEncoded),
        "http://h:8/ann/My%20Cal.ics");
    // User name and password are left out of the result, and the missing slash before the file
    // name is added.
    EXPECT_EQ(LWCalendarPublication::uploadAddress(QUrl("http://u:p@h/ann"), "W.ics").toString(),
        "http://h/ann/W.ics");
    // An address that already names an .ics file is used as it is, and the given name is ignored.
    EXPECT_EQ(LWCalendarPublication::uploadAddress(QUrl("http://h/ann/own.ics"), "W.ics").toString(),
        "http://h/ann/own.ics");
    // The flags work the other way round from the subscription mask: true includes, so two times
    // false sets both bits, 2 + 4 = 6.
    EXPECT_EQ(LWCalendarPublication::excludeMask(false, false), 6);
    EXPECT_EQ(LWCalendarPublication::excludeMask(true, true), 0);
}
