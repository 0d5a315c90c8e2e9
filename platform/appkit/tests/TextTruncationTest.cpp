/*
 * Covers two small helpers: turning frames between a bottom-left and a top-left origin, and
 * shortening text to a given width. Truncation keeps the longest start that fits together with an
 * ellipsis, measured by the same font metrics as the checks. Widths are computed from the default
 * font, so no pixel number depends on a certain font.
 */
#include "platform/appkit/TextTruncation.h"
#include "platform/appkit/YUpFrames.h"

#include <QFont>

#include <gmock/gmock.h>

namespace {

TEST(YUpFrames, BottomLeftFramesBecomeTopLeftAndBack)
{
    const struct {
        QRectF yUp;
        double height;
        QRectF topLeft;
    } cases[] = {
        { { 20, 23, 100, 17 }, 400, { 20, 360, 100, 17 } },
        { { 0, 0, 50, 400 }, 400, { 0, 0, 50, 400 } },
        { { 5, 380, 10, 20 }, 400, { 5, 0, 10, 20 } },
    };
    // The new y is height - y - frame height, as in 400 - 23 - 17 = 360. The same formula leads
    // back, so each case is checked both ways.
    for (const auto& c : cases) {
        EXPECT_EQ(platform::frameFromYUp(c.yUp, c.height), c.topLeft);
        EXPECT_EQ(platform::yUpFromFrame(c.topLeft, c.height), c.yUp);
    }
}

TEST(TextTruncation, LongestStartThatFitsEndsInTheEllipsis)
{
    const QFontMetricsF metrics { QFont() };
    const QString text = "Party invitations for the summer";
    const QString ellipsis(QChar(0x2026));
    EXPECT_EQ(platform::truncatedString(text, metrics, metrics.horizontalAdvance(text)), text);
    EXPECT_EQ(platform::truncatedString("", metrics, 0), "");

    const double width = metrics.horizontalAdvance("Party invi" + ellipsis);
    const QString cut = platform::truncatedString(text, metrics, width);
    EXPECT_TRUE(cut.endsWith(ellipsis));
    EXPECT_LE(metrics.horizontalAdvance(cut), width);
    // The size of cut counts its ellipsis, so this many characters of the text are one more than
    // cut kept: "Party invi…" has 11, and left(11) is "Party invit".
    const QString longer = text.left(cut.size()) + ellipsis; // one more character
    EXPECT_GT(metrics.horizontalAdvance(longer), width);

    // Even when the ellipsis itself does not fit, it is returned alone.
    EXPECT_EQ(platform::truncatedString(text, metrics, 1), ellipsis);
}

TEST(TextTruncation, NeverSplitsACharacterMadeOfTwoCodeUnits)
{
    const QFontMetricsF metrics { QFont() };
    // Each four-byte UTF-8 sequence becomes a surrogate pair in a QString, so a cut could fall
    // between its halves.
    const QString text
        = QString::fromUtf8("ab\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80 tail of the text");
    for (double width = 1; width < metrics.horizontalAdvance(text); width += 1) {
        const QString cut = platform::truncatedString(text, metrics, width);
        // Removes the ellipsis; a high surrogate left at the end would be half a character.
        const QString start = cut.chopped(1);
        ASSERT_FALSE(!start.isEmpty() && start.back().isHighSurrogate()) << width;
    }
}

} // namespace
