#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Publishing against a real WebDAV server: the script starts Radicale and a
// keyring of its own under a private session bus and drives calendar-feed.
TEST(RadicalePublish, PublishesUploadsChangesAndRefusesToOverwriteTheServersChange)
{
    for (const char* program : { "dbus-run-session", "gnome-keyring-daemon" }) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            GTEST_SKIP() << program << " is not installed";
    }
    if (QProcess::execute(QStringLiteral("/usr/bin/python3"), { "-c", "import radicale" }) != 0)
        GTEST_SKIP() << "python3-radicale is not installed";
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    QProcess script;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CALENDAR_FEED"), QStringLiteral(CALENDAR_FEED));
    environment.insert(QStringLiteral("WORK"), work.path());
    // The tool's own leaks are not this test's subject.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    script.setProcessEnvironment(environment);
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral("dbus-run-session"),
        { QStringLiteral("--"), QStringLiteral("bash"),
            QStringLiteral(LW_EXCHANGE_TEST_DATA "/radicale-publish.sh") });
    ASSERT_TRUE(script.waitForFinished(180000));
    const QString output = QString::fromUtf8(script.readAll());
    EXPECT_EQ(script.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("radicale publish: ok")) << output.toStdString();
}
