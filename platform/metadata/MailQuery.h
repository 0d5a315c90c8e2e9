// The user's mail as notmuch indexes it, searched read-only by address:
// messages with one of the addresses among their authors and/or their
// recipients, compared without regard to case. The search runs off the main
// thread; results arrive on the main thread in batches, at most one every
// batching interval, and again whenever the database's revision changes.
// Without a notmuch database there are no results and no error.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <atomic>
#include <memory>

namespace platform {

struct MailItem {
    QString subject;
    QStringList authorAddresses;
    QStringList recipientAddresses;
    QDateTime creationDate;
    QDateTime modificationDate;
    QString path;
};

class MailQuery : public QObject {
    Q_OBJECT
public:
    explicit MailQuery(QObject* parent = nullptr);
    ~MailQuery() override;

    void setAuthorAddresses(const QStringList& addresses) { _authors = addresses; }
    void setRecipientAddresses(const QStringList& addresses) { _recipients = addresses; }
    // 5 s unless set; the revision is looked at as often.
    void setNotificationBatchingInterval(int milliseconds)
    {
        _batching.setInterval(milliseconds);
        _revisionPoll.setInterval(milliseconds);
    }
    // The database's configuration: notmuch's own lookup ($NOTMUCH_CONFIG,
    // then the user's) unless a file is named.
    void setConfigurationPath(const QString& path) { _configurationPath = path; }

    void start();
    void stop();
    bool isStarted() const { return _started; }
    bool isGathering() const { return _gathering; }
    // While disabled, finished searches wait and the results stay as they are.
    void disableUpdates() { ++_disabled; }
    void enableUpdates();
    const QList<MailItem>& results() const { return _results; }
    qsizetype resultCount() const { return _results.size(); }

    // Runs one search now, on the calling thread; the database's revision
    // comes back when wanted (0 without a database).
    static QList<MailItem> search(const QString& configurationPath, const QStringList& authors,
        const QStringList& recipients, quint64* revision = nullptr);
    // The notmuch query text for the addresses, each quoted.
    static QString queryString(const QStringList& authors, const QStringList& recipients);

signals:
    void didFinishGathering();
    void didUpdate();

private:
    void gather();
    void deliver(QList<MailItem> items, quint64 revision);
    void checkRevision();

    QStringList _authors;
    QStringList _recipients;
    QString _configurationPath;
    QTimer _batching;
    QTimer _revisionPoll;
    QList<MailItem> _results;
    std::unique_ptr<QList<MailItem>> _waiting;
    quint64 _revision = 0;
    quint64 _waitingRevision = 0;
    int _disabled = 0;
    bool _started = false;
    bool _gathering = false;
    bool _gatheredOnce = false;
    bool _deliveryDue = false;
    std::shared_ptr<std::atomic<int>> _generation = std::make_shared<std::atomic<int>>(0);
};

} // namespace platform
