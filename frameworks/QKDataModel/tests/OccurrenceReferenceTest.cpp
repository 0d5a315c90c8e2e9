// Walks the reference files: each NAME.ics has NAME.ics.ref beside it, whose
// "# " line (if any) holds the tool's arguments and whose other lines are
// the expected output.
#include <QDir>
#include <QProcess>

#include "testing/TestFiles.h"

#include <gtest/gtest.h>

TEST(OccurrenceReferenceFiles, ToolPrintsTheExpectedStarts)
{
    const QDir folder(QStringLiteral(SUITE_TEST_DATA_DIR "/occurrences"));
    const QStringList files = folder.entryList({ QStringLiteral("*.ics") }, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        const QStringList reference
            = QString::fromUtf8(testing_support::readBytes(folder.filePath(name + QStringLiteral(".ref"))))
                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QStringList arguments { folder.filePath(name) };
        QStringList expected;
        for (const QString& line : reference) {
            if (line.startsWith(QLatin1String("# ")))
                arguments.append(line.mid(2).split(QLatin1Char(' '), Qt::SkipEmptyParts));
            else
                expected.append(line);
        }
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral(QKDM_OCCURRENCES), arguments);
        ASSERT_TRUE(tool.waitForFinished(60000)) << name.toStdString();
        EXPECT_EQ(tool.exitCode(), 0) << name.toStdString() << tool.readAllStandardError().toStdString();
        const QStringList output
            = QString::fromUtf8(tool.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_EQ(output, expected) << name.toStdString();
    }
}
