/*
 * Stores text beside a sorted list of runs that cover it from 0 to its end without gaps or empty
 * runs; an empty string has no runs, and equal neighbours are merged. Text edits funnel into
 * replaceWithRuns and attribute edits into changeAttributes. Both clip the range, split runs at
 * its two ends, alter the runs between, merge around the seam and then call a hook. Lookups find a
 * run by binary search and widen or clip its range, so they depend on that order.
 */
#include "platform/text/AttributedString.h"

#include "platform/text/TextArchiving.h"

#include <algorithm>

namespace platform {

namespace {

// A static set lets attributeSetAtIndex return a reference even where there is no run to refer to.
const AttributeSet& emptySet()
{
    static const AttributeSet set;
    return set;
}

} // namespace

AttributedString::AttributedString(const QString& string, const QVariantMap& attributes)
    : _string(string)
{
    registerTextArchiveCodecs();
    // Empty text gets no run, so attributes passed with it are dropped.
    if (!_string.isEmpty())
        _runs.push_back(
            { 0, length(), AttributeSet::fromDictionary(attributes, AttributeSet::newIdentity()) });
}

AttributedString::AttributedString(const AttributedString& other)
    : _string(other._string)
    , _runs(other._runs)
{
}

// Assignment goes through the mutators so that subclasses hear of it.
AttributedString& AttributedString::operator=(const AttributedString& other)
{
    // Assigning a string to itself would otherwise replace the whole text with its own copy and
    // call the hook for nothing.
    if (this != &other)
        setAttributedString(other);
    return *this;
}

AttributedString::~AttributedString() = default;

// The range is in the coordinates of the text before the edit, and the number is the full length
// of the inserted text, not the difference. Text and runs already agree when this is called.
void AttributedString::didReplaceCharacters(Range, qint64)
{
}

void AttributedString::didChangeAttributes(Range)
{
}

// The length is counted from the clamped start, not from the location given: with 10 characters, {
// -2, 5 } becomes { 0, 5 } and { 8, 5 } becomes { 8, 2 }. A negative length gives an empty range.
Range AttributedString::clipped(Range range) const
{
    const qint64 start = std::clamp<qint64>(range.location, 0, length());
    const qint64 end = std::clamp<qint64>(range.length > 0 ? start + range.length : start, start, length());
    return { start, end - start };
}

int AttributedString::runIndexAt(qint64 index) const
{
    // Finds the first run that starts after the index and steps back one. With runs starting at 0,
    // 4 and 9, index 5 stops at the third run and yields 1. Without runs the result is -1, so
    // callers rule out empty text first.
    const auto after = std::upper_bound(
        _runs.begin(), _runs.end(), index, [](qint64 i, const Run& run) { return i < run.start; });
    return static_cast<int>(after - _runs.begin()) - 1;
}

// The reference points into the run list, so it must not be held across an edit.
const AttributeSet& AttributedString::attributeSetAtIndex(qint64 index, Range* effectiveRange) const
{
    if (index < 0 || index >= length()) {
        if (effectiveRange)
            *effectiveRange = { length(), 0 };
        return emptySet();
    }
    const Run& run = _runs[runIndexAt(index)];
    if (effectiveRange)
        *effectiveRange = { run.start, run.length };
    return run.attributes;
}

QVariantMap AttributedString::attributesAtIndex(qint64 index, Range* effectiveRange) const
{
    return attributeSetAtIndex(index, effectiveRange).values();
}

QVariantMap AttributedString::attributesAtIndex(
    qint64 index, Range* longestEffectiveRange, Range rangeLimit) const
{
    Range effective;
    const QVariantMap values = attributesAtIndex(index, &effective);
    // This only cuts the one run down to the limit. Neighbouring runs are not joined, since merged
    // neighbours already differ in some attribute or identity.
    if (longestEffectiveRange)
        *longestEffectiveRange = intersectionRange(effective, clipped(rangeLimit));
    return values;
}

QVariant AttributedString::attributeAtIndex(const QString& name, qint64 index, Range* effectiveRange) const
{
    return attributeAtIndexLongestEffectiveRange(name, index, effectiveRange, { 0, length() });
}

QVariant AttributedString::attributeAtIndexLongestEffectiveRange(
    const QString& name, qint64 index, Range* longestEffectiveRange, Range rangeLimit) const
{
    if (index < 0 || index >= length()) {
        if (longestEffectiveRange)
            *longestEffectiveRange = { length(), 0 };
        return {};
    }
    const Range limit = clipped(rangeLimit);
    const int at = runIndexAt(index);
    const AttributeSet& set = _runs[at].attributes;
    // Neighbouring runs may differ in other attributes and still share this one, so the span grows
    // both ways while the named value stays the same. Growth stops once the limit is reached,
    // which keeps the walk short for small limits.
    if (longestEffectiveRange) {
        int first = at;
        while (first > 0 && _runs[first].start > limit.location
            && _runs[first - 1].attributes.sameValue(name, set))
            --first;
        int last = at;
        while (last + 1 < runCount() && maxRange({ _runs[last].start, _runs[last].length }) < maxRange(limit)
            && _runs[last + 1].attributes.sameValue(name, set))
            ++last;
        const Range span { _runs[first].start,
            maxRange({ _runs[last].start, _runs[last].length }) - _runs[first].start };
        *longestEffectiveRange = intersectionRange(span, limit);
        // Nothing is left when the index lies outside the limit; the answer is then an empty range
        // at the index itself.
        if (longestEffectiveRange->length == 0)
            *longestEffectiveRange = { index, 0 };
    }
    return set.value(name);
}

AttributedString AttributedString::attributedSubstringFromRange(Range range) const
{
    const Range part = clipped(range);
    AttributedString result;
    result._string = _string.mid(part.location, part.length);
    if (part.length == 0)
        return result;
    for (int i = runIndexAt(part.location); i < runCount() && _runs[i].start < maxRange(part); ++i) {
        const Range piece = intersectionRange({ _runs[i].start, _runs[i].length }, part);
        // Pieces are shifted to the new origin: range { 2, 5 } over runs { 0, 4 } and { 4, 6 }
        // gives { 0, 2 } and { 2, 3 }. No merge is needed, as adjacent runs already differed.
        result._runs.push_back({ piece.location - part.location, piece.length, _runs[i].attributes });
    }
    return result;
}

void AttributedString::enumerateAttributesInRange(Range range, const AttributesVisitor& visitor) const
{
    const Range part = clipped(range);
    bool stop = false;
    // An empty part starts past the last run, so the visitor is not called.
    for (int i = part.length ? runIndexAt(part.location) : runCount(); i < runCount() && !stop; ++i) {
        if (_runs[i].start >= maxRange(part))
            break;
        visitor(_runs[i].attributes.values(), intersectionRange({ _runs[i].start, _runs[i].length }, part),
            &stop);
    }
}

void AttributedString::enumerateAttribute(
    const QString& name, Range range, const AttributeVisitor& visitor) const
{
    const Range part = clipped(range);
    bool stop = false;
    qint64 index = part.location;
    while (index < maxRange(part) && !stop) {
        Range effective;
        const QVariant value = attributeAtIndexLongestEffectiveRange(name, index, &effective, part);
        visitor(value, effective, &stop);
        // The index lies inside the part, so the effective range holds at least that character and
        // the loop moves forward.
        index = maxRange(effective);
    }
}

// Identities are ignored but run boundaries count. Two adjacent runs kept apart only by identity
// therefore do not equal a single run over the same text.
bool AttributedString::isEqualToAttributedString(const AttributedString& other) const
{
    if (_string != other._string || _runs.size() != other._runs.size())
        return false;
    for (size_t i = 0; i < _runs.size(); ++i) {
        const Run& a = _runs[i];
        const Run& b = other._runs[i];
        if (a.start != b.start || a.length != b.length || !a.attributes.sameValues(b.attributes))
            return false;
    }
    return true;
}

// Makes a run begin at the index and returns its position, or runCount() at the end of the text.
// Splitting { 4, 6 } at 6 leaves { 4, 2 } and { 6, 4 }. The halves are equal neighbours, so
// callers must merge afterwards.
int AttributedString::splitAt(qint64 index)
{
    if (index >= length())
        return runCount();
    const int at = runIndexAt(index);
    Run& run = _runs[at];
    if (run.start == index)
        return at;
    Run tail { index, maxRange({ run.start, run.length }) - index, run.attributes };
    run.length = index - run.start;
    _runs.insert(_runs.begin() + at + 1, std::move(tail));
    return at + 1;
}

// Merges equal neighbours among the runs first - 1 to last + 1.
void AttributedString::mergeAround(int first, int last)
{
    int i = std::max(first - 1, 0);
    int end = std::min(last + 1, runCount() - 1);
    while (i < end) {
        // After a merge i stays put, so the grown run is compared with its next neighbour too.
        // Starts need no update, because the run takes over exactly the length of the one erased.
        if (_runs[i].attributes == _runs[i + 1].attributes) {
            _runs[i].length += _runs[i + 1].length;
            _runs.erase(_runs.begin() + i + 1);
            --end;
        } else {
            ++i;
        }
    }
}

// Rebuilds starts from the lengths, beginning at the end of the run before the index, whose own
// start must already be right.
void AttributedString::renumberFrom(int index)
{
    qint64 start = index > 0 ? maxRange({ _runs[index - 1].start, _runs[index - 1].length }) : 0;
    for (int i = std::max(index, 0); i < runCount(); ++i) {
        _runs[i].start = start;
        start += _runs[i].length;
    }
}

// Replacing takes the attributes of the first replaced character, and inserting those of the
// character before. At position 0 the first character supplies them, or the empty set if there is
// no text. The copy outlives the erasure of that run.
AttributeSet AttributedString::attributesForInsertion(Range range) const
{
    if (range.length > 0)
        return attributeSetAtIndex(range.location);
    if (range.location > 0)
        return attributeSetAtIndex(range.location - 1);
    return attributeSetAtIndex(0);
}

void AttributedString::replaceWithRuns(Range range, const QString& string, std::vector<Run> runs)
{
    // Both splits come before the text changes, since splitAt checks against the current length.
    // The second split is at or after the first, so it leaves the index in first valid.
    const int first = splitAt(range.location);
    const int end = splitAt(maxRange(range));
    _runs.erase(_runs.begin() + first, _runs.begin() + end);
    std::erase_if(runs, [](const Run& run) { return run.length <= 0; });
    const int inserted = static_cast<int>(runs.size());
    _runs.insert(
        _runs.begin() + first, std::make_move_iterator(runs.begin()), std::make_move_iterator(runs.end()));
    _string.replace(range.location, range.length, string);
    renumberFrom(first);
    // A pure deletion inserts no runs, yet the two sides of the gap may now be equal, so the merge
    // still covers the seam.
    mergeAround(first, first + std::max(inserted - 1, 0));
    didReplaceCharacters(range, string.size());
}

void AttributedString::replaceCharactersInRange(Range range, const QString& string)
{
    const Range part = clipped(range);
    if (part.length == 0 && string.isEmpty())
        return;
    std::vector<Run> runs;
    if (!string.isEmpty())
        runs.push_back({ 0, string.size(), attributesForInsertion(part) });
    replaceWithRuns(part, string, std::move(runs));
}

void AttributedString::replaceCharactersInRange(Range range, const AttributedString& string)
{
    const Range part = clipped(range);
    if (part.length == 0 && string.length() == 0)
        return;
    const AttributedString copy = string; // the argument may be this string
    replaceWithRuns(part, copy._string, copy._runs);
}

void AttributedString::deleteCharactersInRange(Range range)
{
    replaceCharactersInRange(range, QString());
}

void AttributedString::insertAttributedString(const AttributedString& string, qint64 index)
{
    replaceCharactersInRange({ index, 0 }, string);
}

void AttributedString::appendAttributedString(const AttributedString& string)
{
    replaceCharactersInRange({ length(), 0 }, string);
}

void AttributedString::setAttributedString(const AttributedString& string)
{
    replaceCharactersInRange({ 0, length() }, string);
}

template <typename Change> void AttributedString::changeAttributes(Range range, Change change)
{
    const Range part = clipped(range);
    if (part.length == 0)
        return;
    // Splitting at both ends keeps the change from reaching characters outside the range that
    // share a run with it.
    const int first = splitAt(part.location);
    const int end = splitAt(maxRange(part));
    for (int i = first; i < end; ++i)
        change(_runs[i].attributes);
    mergeAround(first, end - 1);
    didChangeAttributes(part);
}

void AttributedString::setAttributes(const QVariantMap& attributes, Range range)
{
    // The set is built once for the whole range. A new identity for each run would keep runs with
    // equal dictionaries from merging.
    const AttributeSet set = AttributeSet::fromDictionary(attributes, AttributeSet::newIdentity());
    changeAttributes(range, [&](AttributeSet& attributeSet) { attributeSet = set; });
}

void AttributedString::addAttribute(const QString& name, const QVariant& value, Range range)
{
    const quint64 identity = AttributeSet::newIdentity();
    changeAttributes(range, [&](AttributeSet& set) { set.set(name, value, identity); });
}

void AttributedString::addAttributes(const QVariantMap& attributes, Range range)
{
    const quint64 identity = AttributeSet::newIdentity();
    changeAttributes(range, [&](AttributeSet& set) {
        for (auto it = attributes.begin(); it != attributes.end(); ++it)
            set.set(it.key(), it.value(), identity);
    });
}

void AttributedString::removeAttribute(const QString& name, Range range)
{
    changeAttributes(range, [&](AttributeSet& set) { set.remove(name); });
}

// Only the lengths of the given runs matter; their starts are recomputed. For 5 characters,
// lengths 2 and 3 get starts 0 and 2, while 2 and 4 fail because 4 exceeds the 3 left. Lengths
// must be positive and add up to the whole text, and on failure the result is emptied.
bool AttributedString::fromRuns(const QString& string, std::vector<Run> runs, AttributedString* result)
{
    qint64 start = 0;
    for (Run& run : runs) {
        if (run.length <= 0 || run.length > string.size() - start) {
            *result = AttributedString();
            return false;
        }
        run.start = start;
        start += run.length;
    }
    if (start != string.size()) {
        *result = AttributedString();
        return false;
    }
    AttributedString made;
    made._string = string;
    made._runs = std::move(runs);
    // Incoming runs may hold equal neighbours, so the whole list is merged before it is handed
    // over.
    made.mergeAround(0, made.runCount() - 1);
    *result = made;
    return true;
}

} // namespace platform
