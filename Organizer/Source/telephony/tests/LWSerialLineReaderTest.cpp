/*
 * Feeds LWSerialLineReader with bytes in uneven pieces and checks the lines it returns. An
 * unfinished line stays in the reader until a later call ends it, and empty lines are dropped.
 */
#include "Organizer/Source/telephony/LWSerialLineReader.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

TEST(LWSerialLineReader, JoinsReadsIntoWholeLines)
{
    LWSerialLineReader reader(LWSerialLineReader::Encoding::UTF8);
    EXPECT_THAT(reader.addBytes("\r\n+CLIP: \"0123 4"), IsEmpty());
    // "RING" counts as finished at the carriage return. The line feed in the next read then ends
    // an empty line, which is not reported.
    EXPECT_THAT(reader.addBytes("56\",129\r\n\r\nRING\r"), ElementsAre("+CLIP: \"0123 456\",129", "RING"));
    EXPECT_THAT(reader.addBytes("\nOK\n"), ElementsAre("OK"));
    // The message prompt ends no line and is a line at once.
    EXPECT_THAT(reader.addBytes("\r\n> "), ElementsAre("> "));
}

TEST(LWSerialLineReader, DropsWhatIsNotText)
{
    LWSerialLineReader utf8(LWSerialLineReader::Encoding::UTF8);
    EXPECT_THAT(utf8.addBytes("\xFF\xFE\r\nOK\r\n"), ElementsAre("OK"));
    EXPECT_THAT(utf8.addBytes("caf\xC3\xA9\r\n"), ElementsAre(QStringLiteral("café")));
    LWSerialLineReader ascii(LWSerialLineReader::Encoding::ASCII);
    // In ASCII mode two bytes outside the set discard their whole line, and the next one is read
    // normally.
    EXPECT_THAT(ascii.addBytes("caf\xC3\xA9\rNMBR=1\r"), ElementsAre("NMBR=1"));
}

TEST(LWSerialLineReader, ALineWithoutEndIsCutAtTheLimit)
{
    LWSerialLineReader reader(LWSerialLineReader::Encoding::UTF8);
    // Two full lines come out at once, and the five bytes over wait for the line end.
    const QStringList lines = reader.addBytes(QByteArray(LWSerialLineReader::maximumLineLength * 2 + 5, 'x'));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].size(), LWSerialLineReader::maximumLineLength);
    EXPECT_THAT(reader.addBytes("\n"), ElementsAre("xxxxx"));
}

} // namespace
