// Walks the reference files: each NAME.ics has NAME.ics.ref beside it, whose
// "# " line (if any) holds the tool's arguments, whose "#TZ " line the local
// zone the tool runs in (UTC without one), and whose other lines are the
// expected output. A file read from its first occurrence is also read
// backwards from just after its last expected start, which must give the
// same starts in reverse.
#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QTimeZone>

#include "testing/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

struct Case {
    QString name;
    QStringList arguments;
    QStringList expected;
    QString zone = QStringLiteral("UTC");
};

const QDir& folder()
{
    static const QDir dir(QStringLiteral(SUITE_TEST_DATA_DIR "/occurrences"));
    return dir;
}

QList<Case> referenceCases()
{
    QList<Case> cases;
    for (const QString& name : folder().entryList({ QStringLiteral("*.ics") }, QDir::Files, QDir::Name)) {
        const QStringList reference
            = QString::fromUtf8(testing_support::readBytes(folder().filePath(name + QStringLiteral(".ref"))))
                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        Case c { name, {}, {} };
        for (const QString& line : reference) {
            if (line.startsWith(QLatin1String("#TZ ")))
                c.zone = line.mid(4).trimmed();
            else if (line.startsWith(QLatin1String("# ")))
                c.arguments.append(line.mid(2).split(QLatin1Char(' '), Qt::SkipEmptyParts));
            else
                c.expected.append(line);
        }
        cases.append(c);
    }
    return cases;
}

// The moment just after a start as the tool prints it: a second later, or
// the next day for an all-day start.
QString justAfter(const QString& start)
{
    if (start.size() == 10)
        return QDate::fromString(start, Qt::ISODate).addDays(1).toString(Qt::ISODate);
    const bool utc = start.endsWith(QLatin1Char('Z'));
    const QDateTime time
        = QDateTime::fromString(utc ? start.chopped(1) : start, QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    return time.addSecs(1).toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"))
        + (utc ? QStringLiteral("Z") : QString());
}

// Runs the tool for every case at once and compares the outputs afterwards.
void expectOutputs(const QList<Case>& cases)
{
    ASSERT_FALSE(cases.isEmpty());
    std::vector<std::unique_ptr<QProcess>> tools;
    for (const Case& c : cases) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TZ"), c.zone);
        tools.push_back(std::make_unique<QProcess>());
        tools.back()->setProcessEnvironment(environment);
        tools.back()->start(
            QStringLiteral(QKDM_OCCURRENCES), QStringList { folder().filePath(c.name) } + c.arguments);
    }
    for (qsizetype i = 0; i < cases.size(); ++i) {
        QProcess& tool = *tools[size_t(i)];
        const std::string what
            = (cases[i].name + QLatin1Char(' ') + cases[i].arguments.join(QLatin1Char(' '))).toStdString();
        ASSERT_TRUE(tool.waitForFinished(120000)) << what;
        EXPECT_EQ(tool.exitCode(), 0) << what << tool.readAllStandardError().toStdString();
        const QStringList output
            = QString::fromUtf8(tool.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_EQ(output, cases[i].expected) << what;
    }
}

} // namespace

TEST(OccurrenceReferenceFiles, ToolPrintsTheExpectedStarts)
{
    expectOutputs(referenceCases());
}

TEST(OccurrenceReferenceFiles, WalkingBackGivesTheForwardStartsReversed)
{
    QList<Case> backwards;
    for (const Case& c : referenceCases()) {
        const bool fromTheStart = c.arguments.isEmpty()
            || (c.arguments.size() == 2 && c.arguments.first() == QLatin1String("--count"));
        if (!fromTheStart || c.expected.isEmpty())
            continue;
        QStringList reversed = c.expected;
        std::reverse(reversed.begin(), reversed.end());
        backwards.append({ c.name,
            { QStringLiteral("--before"), justAfter(c.expected.last()), QStringLiteral("--count"),
                QString::number(c.expected.size()) },
            reversed, c.zone });
    }
    expectOutputs(backwards);
}
