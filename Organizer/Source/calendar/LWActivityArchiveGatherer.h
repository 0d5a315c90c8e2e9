// Finds the archive candidates of calendars on a thread of its own, reading
// through a connection of its own to the library's file, and hands back the
// records' ids per calendar on the thread that started it. Each run carries a
// generation; starting a run cancels the one before.
#pragma once

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QStringList>

class QThread;

class LWActivityArchiveGatherer : public QObject {
    Q_OBJECT
public:
    explicit LWActivityArchiveGatherer(QObject* parent = nullptr);
    ~LWActivityArchiveGatherer() override;

    // The calendars are taken in order; only the writable ones can have candidates.
    void start(quint64 generation, const QString& libraryPath, const QStringList& calendarIds,
        const QSet<QString>& writableIds, bool includeEvents, bool includeTasks, const QDateTime& cutoff);
    // The running thread stops at its next look; nothing more comes from it.
    void cancel();
    // Waits for a cancelled or finished thread to end.
    void wait();

signals:
    void gotCandidates(quint64 generation, const QString& calendarId, const QStringList& eventIds,
        const QStringList& taskIds);
    void gotAllCandidates(quint64 generation);
    // The file could not be read on the thread; nothing more comes from this run.
    void failed(quint64 generation, const QString& message);

private:
    QThread* _thread = nullptr;
    QList<QThread*> _ending;
};
