// Mail search over notmuch.
#include "platform/metadata/MailQuery.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QThread>

#include <notmuch.h>

#include <cstdlib>

namespace platform {

namespace {

// A notmuch query term with the address as one quoted phrase, so that no
// part of it is read as query syntax.
QString quotedMailTerm(const QString& prefix, const QString& address)
{
    // Doubling is how a quote is written inside a quoted phrase: from and a"b give from:"a""b", so
    // the address cannot end the phrase early.
    QString escaped = address;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return prefix + QLatin1String(":\"") + escaped + QLatin1Char('"');
}

// Collects the text between each < and the next >, trimmed; an unclosed < ends the scan. A null
// header gives an empty list.
QStringList mailAddressesInHeader(const char* header)
{
    QStringList addresses;
    if (!header)
        return addresses;
    // Addresses are the <…> parts, or the comma-separated words holding "@".
    const QString text = QString::fromUtf8(header);
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('<'), at);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(QLatin1Char('>'), open);
        if (close < 0)
            break;
        addresses.append(text.mid(open + 1, close - open - 1).trimmed());
        at = close + 1;
    }
    if (addresses.isEmpty()) {
        for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            if (part.contains(QLatin1Char('@')))
                addresses.append(part.trimmed());
        }
    }
    return addresses;
}

bool mailAddressListMeets(const QStringList& found, const QStringList& wanted)
{
    for (const QString& address : found) {
        for (const QString& want : wanted) {
            if (address.compare(want, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

} // namespace

// Two timers work together. The single-shot one runs after each delivery and, when it ends, hands
// over a result held back meanwhile; the repeating one looks for a changed database.
MailQuery::MailQuery(QObject* parent)
    : QObject(parent)
{
    _batching.setSingleShot(true);
    _batching.setInterval(5000);
    connect(&_batching, &QTimer::timeout, this, [this] {
        // _waiting is emptied before deliver() runs, because deliver() stores the list there again
        // if updates are disabled.
        if (_deliveryDue && _waiting)
            deliver(std::move(*std::exchange(_waiting, nullptr)), _waitingRevision);
    });
    _revisionPoll.setInterval(5000);
    connect(&_revisionPoll, &QTimer::timeout, this, &MailQuery::checkRevision);
}

MailQuery::~MailQuery()
{
    stop();
}

QString MailQuery::queryString(const QStringList& authors, const QStringList& recipients)
{
    QStringList terms;
    for (const QString& address : authors) {
        if (!address.trimmed().isEmpty())
            terms.append(quotedMailTerm(QStringLiteral("from"), address.trimmed()));
    }
    for (const QString& address : recipients) {
        if (!address.trimmed().isEmpty())
            terms.append(quotedMailTerm(QStringLiteral("to"), address.trimmed()));
    }
    return terms.join(QStringLiteral(" or "));
}

// Touches no member, which lets gather() run it on a worker thread. Each call opens and closes its
// own database handle.
QList<MailItem> MailQuery::search(const QString& configurationPath, const QStringList& authors,
    const QStringList& recipients, quint64* revision)
{
    QList<MailItem> items;
    if (revision)
        *revision = 0;
    const QString query = queryString(authors, recipients);
    notmuch_database_t* database = nullptr;
    char* message = nullptr;
    const QByteArray config = configurationPath.toUtf8();
    const notmuch_status_t opened
        = notmuch_database_open_with_config(nullptr, NOTMUCH_DATABASE_MODE_READ_ONLY,
            configurationPath.isEmpty() ? nullptr : config.constData(), nullptr, &database, &message);
    std::free(message);
    if (opened != NOTMUCH_STATUS_SUCCESS || !database)
        return items;
    // Read even when there is no query. Left at 0, it would differ from what checkRevision()
    // reads, and every poll would start another search.
    if (revision)
        *revision = notmuch_database_get_revision(database, nullptr);
    if (!query.isEmpty()) {
        const QByteArray text = query.toUtf8();
        notmuch_query_t* search = notmuch_query_create(database, text.constData());
        notmuch_messages_t* messages = nullptr;
        if (search && notmuch_query_search_messages(search, &messages) == NOTMUCH_STATUS_SUCCESS) {
            for (; notmuch_messages_valid(messages); notmuch_messages_move_to_next(messages)) {
                notmuch_message_t* found = notmuch_messages_get(messages);
                MailItem item;
                item.subject = QString::fromUtf8(notmuch_message_get_header(found, "subject"));
                item.authorAddresses = mailAddressesInHeader(notmuch_message_get_header(found, "from"));
                // Copied recipients count as recipients, as they do for notmuch's own "to" term.
                item.recipientAddresses = mailAddressesInHeader(notmuch_message_get_header(found, "to"))
                    + mailAddressesInHeader(notmuch_message_get_header(found, "cc"));
                item.creationDate = QDateTime::fromSecsSinceEpoch(notmuch_message_get_date(found));
                item.path = QString::fromUtf8(notmuch_message_get_filename(found));
                item.modificationDate = QFileInfo(item.path).lastModified();
                // notmuch matches words; only exact addresses count.
                if (mailAddressListMeets(item.authorAddresses, authors)
                    || mailAddressListMeets(item.recipientAddresses, recipients))
                    items.append(item);
                // The header texts belong to the message, so they are copied into the item before
                // it is destroyed.
                notmuch_message_destroy(found);
            }
        }
        if (search)
            notmuch_query_destroy(search);
    }
    notmuch_database_destroy(database);
    return items;
}

// A second call does nothing until stop(). Clearing _gatheredOnce lets the first result through
// without batching and has it announced by didFinishGathering.
void MailQuery::start()
{
    if (_started)
        return;
    _started = true;
    _gatheredOnce = false;
    gather();
    _revisionPoll.start();
}

// A search already running is not interrupted; raising the generation makes its result be ignored
// when it arrives. The results delivered so far stay readable.
void MailQuery::stop()
{
    _started = false;
    _gathering = false;
    ++*_generation;
    _batching.stop();
    _revisionPoll.stop();
    _waiting.reset();
}

// Calls nest: only the one that brings the count back to zero releases a held result, and surplus
// calls are ignored. If the batching timer still runs, the result is left for it to deliver.
void MailQuery::enableUpdates()
{
    if (_disabled > 0 && --_disabled == 0 && _waiting && !_batching.isActive())
        deliver(std::move(*std::exchange(_waiting, nullptr)), _waitingRevision);
}

// The worker gets copies of the settings, so later setter calls affect only the next search. Each
// search takes a new generation number, and a result is delivered only while its number is still
// the latest.
void MailQuery::gather()
{
    _gathering = true;
    const int generation = ++*_generation;
    // Shared ownership keeps the counter valid for a worker that outlives the query.
    const auto current = _generation;
    const QString configuration = _configurationPath;
    const QStringList authors = _authors;
    const QStringList recipients = _recipients;
    QPointer<MailQuery> self(this);
    QThread* worker = QThread::create([=] {
        quint64 revision = 0;
        QList<MailItem> items = search(configuration, authors, recipients, &revision);
        // Posted to the application object, since the query may be gone by now; self is looked at
        // only on the main thread, where the query lives.
        QMetaObject::invokeMethod(
            qApp,
            [self, current, generation, items = std::move(items), revision]() mutable {
                if (self && *current == generation)
                    self->deliver(std::move(items), revision);
            },
            Qt::QueuedConnection);
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

// Takes over the result or holds it back while updates are disabled or the batching interval runs;
// a newer held result replaces an older one. With 5 s: first delivery at 1 s, a poll at 5 s finds
// a change, its result at 5.5 s waits until 6 s.
void MailQuery::deliver(QList<MailItem> items, quint64 revision)
{
    if (!_started)
        return;
    _gathering = false;
    if (_disabled > 0 || (_gatheredOnce && _batching.isActive())) {
        _waiting = std::make_unique<QList<MailItem>>(std::move(items));
        _waitingRevision = revision;
        _deliveryDue = true;
        return;
    }
    _results = std::move(items);
    _revision = revision;
    _deliveryDue = false;
    const bool first = !_gatheredOnce;
    _gatheredOnce = true;
    // Started before the signal, so that a slot calling stop() leaves the timer stopped.
    _batching.start();
    if (first)
        emit didFinishGathering();
    else
        emit didUpdate();
}

// Compares with the revision of the delivered results. A database that cannot be opened counts as
// 0: if it vanishes, one new search empties the results, and after that 0 equals 0 and nothing
// more is started.
void MailQuery::checkRevision()
{
    if (!_started || _gathering)
        return;
    quint64 revision = 0;
    notmuch_database_t* database = nullptr;
    char* message = nullptr;
    const QByteArray config = _configurationPath.toUtf8();
    if (notmuch_database_open_with_config(nullptr, NOTMUCH_DATABASE_MODE_READ_ONLY,
            _configurationPath.isEmpty() ? nullptr : config.constData(), nullptr, &database, &message)
            == NOTMUCH_STATUS_SUCCESS
        && database) {
        revision = notmuch_database_get_revision(database, nullptr);
        notmuch_database_destroy(database);
    }
    std::free(message);
    if (revision != _revision)
        gather();
}

} // namespace platform
