/*
 * Checks that custom layouts survive a save and a load, that a Custom.plist which can't be used is
 * kept under another name, and that a document finds its layout again by its values. Each fixture
 * test works in its own temporary directory, calling saveCustomLayouts or planting a file before
 * loadCustomLayouts. The captured log shows whether a load was silent or complained.
 */
#include "labelora/shell/RBCustomLayouts.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Lengths are numbers in points here, so 189 is 2.625 in. Two layouts made by this function differ
// in name and width alone.
QVariantMap layout(const QString& name, double width)
{
    return { { "paperManufacturer", "QUOM" }, { "paperCode", name }, { "paperSize", "Letter" },
        { "labelType", 1 }, { "labelWidth", width }, { "labelHeight", 72.0 }, { "numRows", 10 },
        { "numColumns", 3 }, { "topMargin", 36.0 } };
}

class CustomLayouts : public ::testing::Test {
protected:
    void SetUp() override
    {
        _previous = platform::setLogHandler([this](platform::LogLevel, const QString& t) { _log.append(t); });
    }
    void TearDown() override { platform::setLogHandler(_previous); }
    QTemporaryDir _dir;
    QStringList _log;
    platform::LogHandler _previous;
};

TEST_F(CustomLayouts, SavesAndLoadsInMenuOrder)
{
    // A folder without the file is the normal first start: the list is empty, and the log check at
    // the end shows that nothing was reported.
    EXPECT_TRUE(rbcustomlayouts::loadCustomLayouts(_dir.path()).isEmpty());
    const QVariantList saved { layout("Mine", 189), layout("Wide", 252) };
    ASSERT_TRUE(rbcustomlayouts::saveCustomLayouts(saved, _dir.path()));
    const QVariantList loaded = rbcustomlayouts::loadCustomLayouts(_dir.path());
    EXPECT_TRUE(platform::propertyListsEqual(loaded, saved));
    EXPECT_TRUE(_log.isEmpty());
}

TEST_F(CustomLayouts, AnUnreadableFileIsMovedAsideNotReplaced)
{
    const QString path = _dir.filePath("Custom.plist");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Cut off in the middle of the XML, so it can't be parsed. The same bytes must be found again
    // in the file moved aside.
    file.write("<plist><array><dict>broken");
    file.close();
    EXPECT_TRUE(rbcustomlayouts::loadCustomLayouts(_dir.path()).isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    QFile aside(path + ".unreadable");
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), "<plist><array><dict>broken");
    ASSERT_EQ(_log.size(), 1);
    EXPECT_TRUE(_log[0].contains("Custom.plist"));
}

// A pipe or a huge sparse file as "Custom.plist" is moved aside at once,
// without blocking or reading it, and never replaced by a save.
TEST_F(CustomLayouts, PipesAndHugeFilesAreMovedAsideUnread)
{
    const QString path = _dir.filePath("Custom.plist");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // Opening a pipe for reading waits for a writer, so a load that opened it first would hang
    // here.
    EXPECT_TRUE(rbcustomlayouts::loadCustomLayouts(_dir.path()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path));
    // The thing moved aside is still the pipe, not a regular file made from its contents.
    EXPECT_FALSE(QFileInfo(path + ".unreadable").isFile());

    QFile huge(path);
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    // Resizing only sets the length, so 3 GiB take hardly any disk space where the file system
    // supports holes. qint64 is needed because 3 << 30 doesn't fit an int.
    ASSERT_TRUE(huge.resize(qint64(3) << 30));
    huge.close();
    EXPECT_TRUE(rbcustomlayouts::loadCustomLayouts(_dir.path()).isEmpty());
    // The pipe already holds the name ".unreadable", so the second file gets a number and the
    // first is kept.
    EXPECT_EQ(QFileInfo(path + ".unreadable 2").size(), qint64(3) << 30);
    ASSERT_EQ(_log.size(), 2);
    EXPECT_TRUE(_log[1].contains(path + ".unreadable 2")) << _log[1].toStdString();
}

TEST_F(CustomLayouts, UnsafeRecordsAreLeftOut)
{
    QVariantMap rows = layout("Rows", 189);
    rows.insert("numRows", 5000);
    QVariantMap infinite = layout("Inf", 189);
    // The text "inf" converts to an infinite number, so a check that just asks for a valid number
    // would let it through.
    infinite.insert("labelWidth", "inf");
    QVariantMap negative = layout("Neg", -3);
    ASSERT_TRUE(rbcustomlayouts::saveCustomLayouts(
        { rows, layout("Good", 189), infinite, negative, "text" }, _dir.path()));
    const QVariantList loaded = rbcustomlayouts::loadCustomLayouts(_dir.path());
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_EQ(loaded[0].toMap().value("paperCode"), "Good");
    // Five entries go in, one comes back, and each of the four left out is logged, the plain text
    // among them.
    EXPECT_EQ(_log.size(), 4);
}

TEST_F(CustomLayouts, MatchesOnTheTenValuesOnly)
{
    const QVariantList layouts { layout("A", 189), layout("B", 252) };
    // The empty name and the tiny difference in width must not prevent a match with B at index 1.
    QVariantMap document = layout("", 252.0000001);
    // The paper size is not among the compared values, so A4 against Letter still matches.
    document.insert("paperSize", "A4");
    EXPECT_EQ(rbcustomlayouts::indexOfMatchingLayout(layouts, document), 1);
    // One row fewer is a real difference, and -1 stands for no match.
    document.insert("numRows", 9);
    EXPECT_EQ(rbcustomlayouts::indexOfMatchingLayout(layouts, document), -1);
}

} // namespace
