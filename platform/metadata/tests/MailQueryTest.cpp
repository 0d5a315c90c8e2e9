// The mail search over a Maildir indexed by notmuch in the private home.
#include "platform/metadata/MailQuery.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A throwaway mail store with its own notmuch configuration. Add mail first, then call index();
// mail added later is found only after another index().
class MailIndex {
public:
    MailIndex()
    {
        // cur, new and tmp together make the folder a Maildir.
        QDir(folder.path()).mkpath("mail/cur");
        QDir(folder.path()).mkpath("mail/new");
        QDir(folder.path()).mkpath("mail/tmp");
        QFile config(configPath());
        config.open(QIODevice::WriteOnly);
        config.write("[database]\npath=" + folder.filePath("mail").toUtf8()
            + "\n[user]\nname=Me\nprimary_email=me@example.com\n[new]\ntags=inbox;\n");
    }
    QString configPath() const { return folder.filePath("notmuch-config"); }
    // The name goes into both the file name and the Message-ID, by which notmuch tells messages
    // apart, so it must be unique within one store. The ending ":2,S" is the Maildir mark for a
    // message already seen.
    void addMail(const QString& name, const QString& from, const QString& to, const QString& subject)
    {
        QFile file(folder.filePath("mail/cur/" + name + ":2,S"));
        file.open(QIODevice::WriteOnly);
        file.write(QStringLiteral("From: %1\nTo: %2\nSubject: %3\nDate: Tue, 01 Dec 2026 10:00:00 +0000\n"
                                  "Message-ID: <%4@example.com>\n\nBody of %3.\n")
                       .arg(from, to, subject, name)
                       .toUtf8());
    }
    // False when the build named no notmuch program, or when the run fails or takes over 30
    // seconds; the tests then skip themselves.
    bool index()
    {
#ifdef NOTMUCH_PROGRAM
        QProcess notmuch;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Points notmuch at the test's configuration, so that the user's own mail is left alone.
        environment.insert("NOTMUCH_CONFIG", configPath());
        notmuch.setProcessEnvironment(environment);
        notmuch.start(NOTMUCH_PROGRAM, { "new", "--quiet" });
        return notmuch.waitForFinished(30000) && notmuch.exitCode() == 0;
#else
        return false;
#endif
    }

    QTemporaryDir folder;
};

// Sorted, so that the comparisons do not depend on the order in which notmuch returns messages.
QStringList subjectsOf(const QList<platform::MailItem>& items)
{
    QStringList subjects;
    for (const auto& item : items)
        subjects.append(item.subject);
    subjects.sort();
    return subjects;
}

} // namespace

TEST(MailQuery, FindsAuthorsAndRecipientsByAddressWithoutRegardToCase)
{
    MailIndex mail;
    mail.addMail("a", "Ada <ada@example.com>", "me@example.com", "From Ada");
    mail.addMail("b", "me@example.com", "Ada Lovelace <Ada@Example.com>, bob@example.com", "To Ada");
    mail.addMail("c", "bob@example.com", "me@example.com", "Unrelated");
    mail.addMail("d", "adam@example.com", "me@example.com", "Similar name");
    if (!mail.index())
        GTEST_SKIP() << "notmuch is not installed";

    const QString config = mail.configPath();
    EXPECT_EQ(subjectsOf(platform::MailQuery::search(config, { "ADA@example.com" }, {})),
        QStringList { "From Ada" });
    EXPECT_EQ(
        subjectsOf(platform::MailQuery::search(config, {}, { "ada@EXAMPLE.com" })), QStringList { "To Ada" });
    // Authors and recipients are alternatives: the first mail matches by its sender, the second by
    // its recipient, and neither by both.
    const auto both = platform::MailQuery::search(config, { "ada@example.com" }, { "ada@example.com" });
    ASSERT_EQ(subjectsOf(both), (QStringList { "From Ada", "To Ada" }));
    for (const auto& item : both) {
        EXPECT_TRUE(QFile::exists(item.path));
        EXPECT_TRUE(item.creationDate.isValid());
        EXPECT_TRUE(item.modificationDate.isValid());
    }
    // An address is one quoted term: query syntax inside it finds nothing.
    EXPECT_TRUE(platform::MailQuery::search(config, { "x\" or subject:\"Unrelated" }, {}).isEmpty());
    // Blank addresses leave the query empty, which must mean no mail and not all mail.
    EXPECT_TRUE(platform::MailQuery::search(config, { "" }, { " " }).isEmpty());
}

TEST(MailQuery, WithoutADatabaseThereIsNothingAndNoError)
{
    QTemporaryDir folder;
    // Starts at 7 so that the 0 below proves the search wrote it.
    quint64 revision = 7;
    EXPECT_TRUE(
        platform::MailQuery::search(folder.filePath("no-config"), { "ada@example.com" }, {}, &revision)
            .isEmpty());
    EXPECT_EQ(revision, 0u);
}

// Follows one query through its first result and an update. The waits run the event loop, without
// which neither the worker's result nor the revision poll would be handled.
TEST(MailQuery, ReportsOnTheMainThreadAndAgainWhenTheIndexChanges)
{
    MailIndex mail;
    mail.addMail("a", "ada@example.com", "me@example.com", "First");
    if (!mail.index())
        GTEST_SKIP() << "notmuch is not installed";
    platform::MailQuery query;
    query.setConfigurationPath(mail.configPath());
    query.setAuthorAddresses({ "ada@example.com" });
    // Shortens both the batching and the revision poll, so the change is noticed soon.
    query.setNotificationBatchingInterval(100);
    QSignalSpy gathered(&query, &platform::MailQuery::didFinishGathering);
    QSignalSpy updated(&query, &platform::MailQuery::didUpdate);
    query.start();
    ASSERT_TRUE(gathered.wait(10000));
    EXPECT_EQ(query.resultCount(), 1);

    mail.addMail("b", "ada@example.com", "me@example.com", "Second");
    // Indexing blocks without running the event loop, so the update cannot be announced before the
    // wait below begins.
    ASSERT_TRUE(mail.index());
    ASSERT_TRUE(updated.wait(10000));
    // Two and not one, since each search returns the full set, which replaces the former results.
    EXPECT_EQ(query.resultCount(), 2);
    query.stop();
}
