// The programs read files only through readRegularFile: this walks their
// sources for other ways of opening a file to read it.
#include "platform/foundation/FileOperations.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

namespace platform {
namespace {

// Tests, fuzz targets, benchmarks and the build-time tools read only the source tree.
bool isProgramSource(const QString& relative)
{
    // The trailing slash makes these match whole folder names, at the start of the path or after
    // another slash. So "app/tests/a.cpp" is skipped while "app/latests/a.cpp" is scanned.
    static const QStringList skipped { QStringLiteral("tests/"), QStringLiteral("fuzz/"),
        QStringLiteral("tools/"), QStringLiteral("guide/"), QStringLiteral("bench/"),
        QStringLiteral("testing/") };
    // This is a plain prefix test, so "build-debug/a.cpp" is left out along with "build/a.cpp".
    if (relative.startsWith(QStringLiteral("build")) || relative.startsWith(u'.'))
        return false;
    for (const QString& folder : skipped) {
        if (relative.startsWith(folder) || relative.contains(QLatin1Char('/') + folder))
            return false;
    }
    return relative.endsWith(QStringLiteral(".cpp")) || relative.endsWith(QStringLiteral(".h"));
}

// "<file>:<line>: <text>" for every line that opens a file for reading
// other than through readRegularFile.
QStringList otherReadersIn(const QString& path, const QString& relative)
{
    // The cap is 4 << 20, or 4194304 bytes. A source that is larger or unreadable becomes a
    // finding itself, so it cannot slip through unscanned.
    const std::optional<QByteArray> data = readRegularFile(path, 4 << 20);
    if (!data)
        return { relative + QStringLiteral(": cannot be read") };
    const QStringList lines = QString::fromUtf8(*data).split(u'\n');

    // These patterns need no knowledge of variable names. The part [^;]* may run across line
    // breaks but stops at the end of the statement. For QImageReader, an argument starting with &
    // is a device pointer and is let through. For fopen, the mode must begin with r.
    static const QList<QRegularExpression> readers {
        QRegularExpression(QStringLiteral(R"(\bQFile\s*\([^;]*\)\s*\.readAll\s*\()")),
        QRegularExpression(QStringLiteral(R"(\b(std::)?[io]?fstream\b)")),
        QRegularExpression(QStringLiteral(R"(\bfopen\s*\([^;]*"r)")),
        QRegularExpression(QStringLiteral(R"(\bQFile\s*\([^;]*\)\s*\.open\s*\([^;]*Read)")),
        // A reader, picture or document made from a path rather than from bytes.
        QRegularExpression(QStringLiteral(R"(\bQImageReader\s+\w+\s*[({]\s*(?!&)[\w.]+\s*[)}])")),
        QRegularExpression(
            QStringLiteral(R"(\b(QImage|QPixmap|QSvgRenderer|QMovie)\s*(\w+\s*)?\(\s*\w*[pP]ath\w*\s*\))")),
    };
    // A file variable, unless it stands for a resource compiled into the program (":/...").
    static const QRegularExpression fileVariable(
        QStringLiteral(R"(\bQFile\s+(\w+)\s*(;|[({](?!\s*(QStringLiteral\s*\(\s*)?":/)))"));

    // The code without its comments, line for line, searched as one text.
    QStringList code;
    // Cutting at the first "//" also shortens lines with that sequence inside a string. One entry
    // is kept per source line, even if empty, so positions in the joined text still map to the
    // right line.
    code.reserve(lines.size());
    for (const QString& line : lines)
        code.append(line.section(QStringLiteral("//"), 0, 0));
    // Joining the lines lets a pattern find a call that is wrapped over several of them.
    const QString text = code.join(u'\n');

    // Names are gathered for the whole file without regard to scope, so a variable of the same
    // name in another function is searched for too.
    QSet<QString> files;
    for (auto match = fileVariable.globalMatch(text); match.hasNext();)
        files.insert(match.next().captured(1));
    QList<QRegularExpression> patterns = readers;
    // A variable called file adds a pattern for file.open with a Read mode and for file.readAll,
    // also through an arrow. The captured names consist of word characters, so they need no
    // escaping.
    for (const QString& name : std::as_const(files))
        patterns.append(QRegularExpression(
            QStringLiteral(R"(\b%1\s*(\.|->)\s*(open\s*\([^;]*Read|readAll\s*\())").arg(name)));

    // Being a set, it lists a line once even when several patterns hit it.
    QSet<qsizetype> hits;
    for (const QRegularExpression& pattern : std::as_const(patterns)) {
        for (auto match = pattern.globalMatch(text); match.hasNext();) {
            // This is the last matched character, so a match over several lines is reported where
            // the reading call stands, not where it began. Counting the line breaks before it
            // gives a zero-based line: a hit in the second line counts 1 and is printed as 2.
            const qsizetype end = match.next().capturedEnd() - 1;
            hits.insert(QStringView(text).left(end).count(u'\n'));
        }
    }
    // The set has no order, so the lines are sorted to give a stable report.
    QList<qsizetype> sorted(hits.cbegin(), hits.cend());
    std::sort(sorted.begin(), sorted.end());
    QStringList found;
    // The text shown comes from the untouched lines, comments included.
    for (const qsizetype line : sorted)
        found.append(QStringLiteral("%1:%2: %3").arg(relative).arg(line + 1).arg(lines.at(line).trimmed()));
    return found;
}

TEST(FileReaders, EveryProgramReadsFilesThroughTheCappedReader)
{
    const QString root = QStringLiteral(SUITE_SOURCE_DIR);
    QStringList found;
    qsizetype scanned = 0;
    // Build trees and hidden folders are not walked at all.
    for (const QString& top : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Skipping here saves walking large build trees; isProgramSource would reject their files
        // anyway.
        if (top.startsWith(QStringLiteral("build")))
            continue;
        QDirIterator it(QDir(root).filePath(top), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Drops the root and the slash after it, so the root must be given without a trailing
            // slash: "/src/app/a.cpp" under "/src" becomes "app/a.cpp".
            const QString relative = path.mid(root.size() + 1);
            if (!isProgramSource(relative))
                continue;
            ++scanned;
            found += otherReadersIn(path, relative);
        }
    }
    // Without this check a wrong root would yield no findings and the test would pass without
    // having read anything.
    EXPECT_GT(scanned, 100) << "the sources were not found under " << root.toStdString();
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

TEST(FileReaders, TheWalkFindsEachOtherReader)
{
    // Each sample must trigger at least one pattern. The first and last depend on the variable
    // names collected from the text, the others on the fixed patterns.
    const QStringList samples {
        QStringLiteral("QFile file(path);\nconst QByteArray data = file.readAll();"),
        QStringLiteral("return QFile(path).readAll();"),
        QStringLiteral("std::ifstream in(name);"),
        QStringLiteral("FILE* f = std::fopen(name, \"rb\");"),
        QStringLiteral("QImageReader reader(path);"),
        QStringLiteral("return QImage(path);"),
        QStringLiteral("QSvgRenderer renderer(path);"),
        QStringLiteral("QFile f(path);\nif (!f.open(QIODevice::ReadOnly))"),
    };
    // Near misses that must stay silent: a reader on a buffer, files opened for writing, readAll
    // on something not declared as a QFile, a resource path starting with ":/", and a call that
    // stands in a comment.
    const QStringList allowed {
        QStringLiteral("QImageReader reader(&buffer);"),
        QStringLiteral("FILE* file = std::fopen(name, \"wb\");"),
        QStringLiteral("QFile f(path);\nf.open(QIODevice::WriteOnly);"),
        QStringLiteral("output += process.readAllStandardOutput();"),
        QStringLiteral("return _port.readAll();"),
        QStringLiteral(
            "QFile resource(QStringLiteral(\":/telephony/\") + file);\nresource.open(QIODevice::ReadOnly);"),
        QStringLiteral("// file.readAll() would block on a pipe"),
    };
    QTemporaryDir folder;
    // Every sample goes through the same file on disk, truncated each time, so the scan takes the
    // same route as for real sources.
    const auto scan = [&](const QString& text) {
        const QString path = folder.filePath(QStringLiteral("sample.cpp"));
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write(text.toUtf8());
        // Closing flushes the buffered text, which the scan then reads through a separate open.
        file.close();
        return otherReadersIn(path, QStringLiteral("sample.cpp"));
    };
    for (const QString& sample : samples)
        EXPECT_FALSE(scan(sample).isEmpty()) << sample.toStdString();
    for (const QString& sample : allowed)
        EXPECT_TRUE(scan(sample).isEmpty()) << sample.toStdString();
}

} // namespace
} // namespace platform
