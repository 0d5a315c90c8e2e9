// Occurrences of ranges kept series by series: a change marks the series it
// reaches, and the next question of a range recomputes only those.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

#include <QHash>
#include <QMutex>
#include <QSet>

#include <functional>

class QKOccurrenceCache {
public:
    // The occurrences of one series in a range, and the records to hold
    // meanwhile (the series and what it owns), so that a later change of any
    // of them is a change of a record in memory.
    struct Part {
        QString seriesKey; // upper-case unique id
        QKRecordList occurrences;
        QKRecordList held;
    };
    using ComputeAll = std::function<QList<Part>()>;
    using ComputeSeries = std::function<Part(const QString& seriesKey)>;

    // The answer kept for the key, its marked series recomputed first; every
    // series when the key is not kept.
    QKRecordList answer(const QString& key, const ComputeAll& all, const ComputeSeries& series);
    // The series (by upper-case id) changed: each kept range recomputes them.
    void touch(const QStringList& seriesKeys);
    void clear();

private:
    struct Range {
        QStringList order;
        QHash<QString, Part> parts;
        QSet<QString> stale;
        QKRecordList answer;
    };

    QMutex _mutex;
    QHash<QString, Range> _ranges;
};
