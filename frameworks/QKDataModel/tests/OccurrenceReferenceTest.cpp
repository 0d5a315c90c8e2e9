// Walks the reference files: each NAME.ics has NAME.ics.ref beside it, whose
// "# " line (if any) holds the tool's arguments and whose other lines are
// the expected output.
#include <QDir>
#include <QProcess>

#include "testing/TestFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

TEST(OccurrenceReferenceFiles, ToolPrintsTheExpectedStarts)
{
    const QDir folder(QStringLiteral(SUITE_TEST_DATA_DIR "/occurrences"));
    const QStringList files = folder.entryList({ QStringLiteral("*.ics") }, QDir::Files, QDir::Name);
    ASSERT_FALSE(files.isEmpty());
    // The tool runs for every file at once; the outputs are compared afterwards.
    struct Run {
        QString name;
        QStringList expected;
        std::unique_ptr<QProcess> tool;
    };
    std::vector<Run> runs;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    for (const QString& name : files) {
        const QStringList reference
            = QString::fromUtf8(testing_support::readBytes(folder.filePath(name + QStringLiteral(".ref"))))
                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QStringList arguments { folder.filePath(name) };
        Run run { name, {}, std::make_unique<QProcess>() };
        for (const QString& line : reference) {
            if (line.startsWith(QLatin1String("# ")))
                arguments.append(line.mid(2).split(QLatin1Char(' '), Qt::SkipEmptyParts));
            else
                run.expected.append(line);
        }
        run.tool->setProcessEnvironment(environment);
        run.tool->start(QStringLiteral(QKDM_OCCURRENCES), arguments);
        runs.push_back(std::move(run));
    }
    for (Run& run : runs) {
        ASSERT_TRUE(run.tool->waitForFinished(120000)) << run.name.toStdString();
        EXPECT_EQ(run.tool->exitCode(), 0)
            << run.name.toStdString() << run.tool->readAllStandardError().toStdString();
        const QStringList output = QString::fromUtf8(run.tool->readAllStandardOutput())
                                       .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_EQ(output, run.expected) << run.name.toStdString();
    }
}
