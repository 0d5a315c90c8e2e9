/*
 * Checks log messages at two points: as handed to an installed handler, and as bytes on standard
 * error. A small capturing class swaps itself in as the handler and restores the former one when
 * it goes out of scope. The second test captures the real output by redirecting the descriptor.
 */
#include "platform/foundation/Log.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryFile>

#include <unistd.h>

namespace platform {
namespace {

struct Entry {
    LogLevel level;
    QString text;
};

class CapturedLog {
public:
    CapturedLog()
    {
        // Installing a handler returns the one it replaces, which the destructor puts back. The
        // lambda holds this object's address, so it must not stay installed longer than the object
        // lives.
        _previous = setLogHandler([this](LogLevel level, const QString& text) {
            entries.push_back({ level, text });
        });
    }
    ~CapturedLog() { setLogHandler(_previous); }
    std::vector<Entry> entries;

private:
    LogHandler _previous;
};

TEST(Log, PrefixesAreAddedOnlyWhenMissing)
{
    CapturedLog captured;
    logWarning(QStringLiteral("Unknown view type (%1)").arg(3));
    logWarning(QStringLiteral("Warning: Couldn't find theme"));
    logError(QStringLiteral("Disk full"));
    log(LogLevel::Notice, QStringLiteral("Adding 2 contacts"));

    ASSERT_EQ(captured.entries.size(), 4u);
    EXPECT_EQ(captured.entries[0].text, QStringLiteral("Warning: Unknown view type (3)"));
    EXPECT_EQ(captured.entries[0].level, LogLevel::Warning);
    EXPECT_EQ(captured.entries[1].text, QStringLiteral("Warning: Couldn't find theme"));
    EXPECT_EQ(captured.entries[2].text, QStringLiteral("Error: Disk full"));
    EXPECT_EQ(captured.entries[2].level, LogLevel::Error);
    EXPECT_EQ(captured.entries[3].text, QStringLiteral("Adding 2 contacts"));
}

TEST(Log, WritesExactlyTheTextToStandardError)
{
    QTemporaryFile capture;
    ASSERT_TRUE(capture.open());
    // Text still buffered would otherwise land in the capture file.
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(capture.handle(), STDERR_FILENO);
    // The %1 has no argument and must be printed as it stands.
    logWarning(QStringLiteral("caf\u00e9 %1"));
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);

    // Opening the file anew by name reads from its start, whatever position the redirected
    // descriptor reached.
    QFile written(capture.fileName());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()), QStringLiteral("Warning: caf\u00e9 %1\n"));
}

} // namespace
} // namespace platform
