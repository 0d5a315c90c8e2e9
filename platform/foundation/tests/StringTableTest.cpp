#include "platform/foundation/StringTable.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace platform {
namespace {

const Bundle& sample()
{
    static const Bundle bundle = Bundle::withPath(QStringLiteral(SUITE_TEST_DATA_DIR "/stage/share/Sample"));
    return bundle;
}

struct LookupCase {
    const char* key;
    const char* table;
    const char* expected;
};

TEST(StringTable, LooksUpByEnglishKey)
{
    const LookupCase cases[] = {
        { "Greeting", "DialogStrings", "Hello, world" },
        { "Caf\u00e9", "DialogStrings", "Caf\u00e9 \u201cNoir\u201d" },
        { "Quoted", "DialogStrings", "Say \"hi\"\n" },
        { "Move", "UndoStrings", "Move Graphic" }, // UTF-16, in en.lproj
        { "Not there", "DialogStrings", "Not there" },
        { "Greeting", "NoSuchTable", "Greeting" },
        { "Greeting", "", "Greeting" },
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(localizedString(QString::fromUtf8(c.key), QString::fromUtf8(c.table), sample()),
            QString::fromUtf8(c.expected));
    }
}

TEST(StringTable, BundleLookupFallsBackToTheGivenValue)
{
    EXPECT_EQ(sample().localizedStringForKey(
                  QStringLiteral("Delete"), QStringLiteral("x"), QStringLiteral("UndoStrings")),
        QStringLiteral("Delete Graphic"));
    EXPECT_EQ(sample().localizedStringForKey(
                  QStringLiteral("Absent"), QStringLiteral("Default text"), QStringLiteral("UndoStrings")),
        QStringLiteral("Default text"));
    EXPECT_EQ(sample().localizedStringForKey(QStringLiteral("Absent")), QStringLiteral("Absent"));
}

TEST(StringTable, ATableIsReadOnce)
{
    QTemporaryDir folder;
    const auto write = [&](const QByteArray& text) {
        QFile file(folder.filePath(QStringLiteral("Miscellaneous.strings")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    write("\"Show Layout\" = \"Show the layout\";");
    const Bundle bundle = Bundle::withPath(folder.path());
    EXPECT_EQ(localizedString(QStringLiteral("Show Layout"), QStringLiteral("Miscellaneous"), bundle),
        QStringLiteral("Show the layout"));
    write("\"Show Layout\" = \"Changed\";");
    EXPECT_EQ(localizedString(QStringLiteral("Show Layout"), QStringLiteral("Miscellaneous"), bundle),
        QStringLiteral("Show the layout"));
}

TEST(StringTable, MalformedTextGivesAnEmptyTable)
{
    EXPECT_EQ(StringTable::fromData("\"Open\" = \"Unterminated").count(), 0);
    const StringTable table = StringTable::fromData("\"A\" = \"B\"; \"C\" = (\"not\", \"text\");");
    EXPECT_EQ(table.stringForKey(QStringLiteral("A")), QStringLiteral("B"));
    EXPECT_EQ(table.stringForKey(QStringLiteral("C")), QStringLiteral("C"));
}

} // namespace
} // namespace platform

TEST(StringTable, PlaceholdersAreFilledInOrderAndNeverFromAnArgument)
{
    EXPECT_EQ(platform::fillPlaceholders("%@ has %@.", { "Ann", "%@ calls" }), "Ann has %@ calls.");
    EXPECT_EQ(platform::fillPlaceholders("%@ and %@", { "one" }), "one and ");
    EXPECT_EQ(platform::fillPlaceholders("100%", { "x" }), "100%");
}
