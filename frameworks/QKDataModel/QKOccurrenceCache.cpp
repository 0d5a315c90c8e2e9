// Occurrence answers kept series by series.
#include "frameworks/QKDataModel/QKOccurrenceCache.h"

namespace {

// A few views' ranges at a time.
constexpr qsizetype keptOccurrenceRanges = 32;
// A range may carry 256 marked series; the 257th distinct one drops the whole range.
constexpr qsizetype staleSeriesBeforeAskingAfresh = 256;

QKRecordList joinedOccurrenceParts(
    const QStringList& order, const QHash<QString, QKOccurrenceCache::Part>& parts)
{
    qsizetype size = 0;
    for (const QKOccurrenceCache::Part& part : parts)
        size += part.occurrences.size();
    QKRecordList answer;
    answer.reserve(size);
    for (const QString& seriesKey : order)
        answer.append(parts.value(seriesKey).occurrences);
    return answer;
}

} // namespace

// The mutex is released around both callbacks: it is not recursive, so a callback that led back to
// touch() or clear() would deadlock under it.
QKRecordList QKOccurrenceCache::answer(const QString& key, const ComputeAll& all, const ComputeSeries& series)
{
    QMutexLocker lock(&_mutex);
    auto found = _ranges.find(key);
    if (found == _ranges.end()) {
        lock.unlock();
        Range range;
        for (Part& part : all()) {
            // The first part of a series wins; a second one would put its key in the order twice
            // and repeat its occurrences in the answer.
            if (range.parts.contains(part.seriesKey))
                continue;
            range.order.append(part.seriesKey);
            range.parts.insert(part.seriesKey, std::move(part));
        }
        range.answer = joinedOccurrenceParts(range.order, range.parts);
        const QKRecordList answer = range.answer;
        lock.relock();
        // All ranges go at once, not just the oldest: with 32 kept, a new key leaves only itself.
        if (_ranges.size() >= keptOccurrenceRanges)
            _ranges.clear();
        _ranges.insert(key, std::move(range));
        return answer;
    }
    if (found->stale.isEmpty())
        return found->answer;
    // The marks are taken before unlocking, so a touch during the recomputation leaves new marks
    // for the next question.
    const QSet<QString> stale = std::exchange(found->stale, {});
    lock.unlock();
    QList<Part> recomputed;
    for (const QString& seriesKey : stale)
        recomputed.append(series(seriesKey));
    lock.relock();
    // The iterator from before the unlock may be invalid by now, so the range is looked up again.
    found = _ranges.find(key);
    if (found == _ranges.end()) {
        // Dropped meanwhile by a wider change: asked afresh.
        lock.unlock();
        return answer(key, all, series);
    }
    for (Part& part : recomputed) {
        // A known series keeps its place and a new one goes last: order A, B with B and C
        // recomputed becomes A, B, C.
        if (!found->parts.contains(part.seriesKey))
            found->order.append(part.seriesKey);
        found->parts.insert(part.seriesKey, std::move(part));
    }
    found->answer = joinedOccurrenceParts(found->order, found->parts);
    return found->answer;
}

void QKOccurrenceCache::touch(const QStringList& seriesKeys)
{
    if (seriesKeys.isEmpty())
        return;
    QMutexLocker lock(&_mutex);
    for (auto range = _ranges.begin(); range != _ranges.end();) {
        // Ranges that do not hold the series are marked too, since the change may have moved it
        // into them.
        for (const QString& seriesKey : seriesKeys)
            range->stale.insert(seriesKey);
        // Series by series costs a few statements each: past a few hundred, asking afresh is cheaper.
        if (range->stale.size() > staleSeriesBeforeAskingAfresh)
            range = _ranges.erase(range);
        else
            ++range;
    }
}

void QKOccurrenceCache::clear()
{
    QMutexLocker lock(&_mutex);
    _ranges.clear();
}
