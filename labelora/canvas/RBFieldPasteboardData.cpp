// Merge-field runs and their pasteboard form.
#include "labelora/canvas/RBFieldPasteboardData.h"

#include "labelora/model/RBTextArea.h"

#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/PropertyList.h"

#include <QRegularExpression>

#include <algorithm>

using platform::Range;

// These strings are part of the data format: the writer and the reader below share the two keys,
// so a changed key makes entries written earlier unreadable.
const QString ABSFieldPboardType = QStringLiteral("ABSFieldPboardType");
const QString RBFieldRangeKey = QStringLiteral("RBFieldRangeKey");
const QString RBFieldDictKey = QStringLiteral("RBFieldDictKey");

QList<Range> fieldsOverlappingRange(const platform::AttributedString& text, Range range)
{
    QList<Range> fields;
    const qint64 length = text.length();
    const qint64 end = range.location + range.length;
    qint64 index = range.location;
    while (index < length) {
        Range run;
        // The search spans the whole text, so a run is reported in full even when it begins before
        // the range. With a field at {3, 4} and the range {5, 6}, the first run is {3, 4} and the
        // walk goes on at 7.
        const QVariant value
            = text.attributeAtIndexLongestEffectiveRange(ABSFieldAttributeName, index, &run, Range { 0, length });
        // An empty run would leave index where it is and the loop would not end.
        if (run.length <= 0)
            break;
        const qint64 runEnd = run.location + run.length;
        // For a caret at 5 the field {3, 4} counts, but {5, 3} does not, because it starts at the
        // caret.
        if (value.isValid() && run.location != end && runEnd != range.location)
            fields.append(run);
        if (runEnd >= end)
            break;
        index = runEnd;
    }
    return fields;
}

QList<RBFieldRun> fieldRunsForRange(const platform::AttributedString& text, Range range)
{
    QList<RBFieldRun> runs;
    for (const Range field : fieldsOverlappingRange(text, range)) {
        const Range inside = platform::intersectionRange(field, range);
        // A caret inside a field is listed by fieldsOverlappingRange but covers no characters, so
        // it yields no run.
        if (inside.length == 0)
            continue;
        // The field {3, 4} in the range {5, 6} is clipped to {5, 2} and stored as {0, 2}.
        runs.append({ { inside.location - range.location, inside.length },
            text.attributeAtIndex(ABSFieldAttributeName, field.location).toMap() });
    }
    return runs;
}

QByteArray fieldPasteboardData(const QList<RBFieldRun>& runs)
{
    QVariantList entries;
    for (const RBFieldRun& run : runs)
        entries.append(QVariantMap {
            { RBFieldRangeKey, platform::stringFromRange(run.range) },
            { RBFieldDictKey, run.dictionary },
        });
    return platform::dataFromPropertyList(entries, platform::PropertyListFormat::OpenStep);
}

namespace {

// Only the form stringFromRange writes: "{location, length}".
bool readRange(const QVariant& value, qint64 textLength, Range* range)
{
    // At most 18 digits keep both numbers below 10^18, so the conversions cannot overflow.
    static const QRegularExpression form(QStringLiteral("^\\{\\s*(\\d{1,18})\\s*,\\s*(\\d{1,18})\\s*\\}$"));
    if (value.metaType() != QMetaType::fromType<QString>())
        return false;
    const QRegularExpressionMatch match = form.match(value.toString());
    if (!match.hasMatch())
        return false;
    const qint64 location = match.captured(1).toLongLong();
    const qint64 length = match.captured(2).toLongLong();
    // Checked by subtraction, after location is known to fit. In a text of 10, {8, 2} passes and
    // {8, 3} does not.
    if (length <= 0 || location > textLength || length > textLength - location)
        return false;
    *range = { location, length };
    return true;
}

} // namespace

QList<RBFieldRun> fieldRunsFromPasteboardData(const QByteArray& data, qint64 textLength)
{
    const QVariant plist = platform::propertyListFromOpenStepData(data);
    if (plist.metaType() != QMetaType::fromType<QVariantList>())
        return {};
    QList<RBFieldRun> runs;
    for (const QVariant& entry : plist.toList()) {
        if (entry.metaType() != QMetaType::fromType<QVariantMap>())
            continue;
        const QVariantMap map = entry.toMap();
        const QVariant dictionary = map.value(RBFieldDictKey);
        Range range;
        if (dictionary.metaType() != QMetaType::fromType<QVariantMap>()
            || !readRange(map.value(RBFieldRangeKey), textLength, &range))
            continue;
        // The earlier entry wins: after {0, 4}, the range {2, 3} is dropped, while {4, 2} merely
        // touches it and is kept.
        const bool overlaps = std::any_of(runs.cbegin(), runs.cend(),
            [&](const RBFieldRun& run) { return platform::intersectionRange(run.range, range).length > 0; });
        if (!overlaps)
            runs.append({ range, dictionary.toMap() });
    }
    return runs;
}

void applyFieldRuns(platform::AttributedString& text, const QList<RBFieldRun>& runs)
{
    // Ranges are not checked here, so they must already fit this text and count from its first
    // character.
    for (const RBFieldRun& run : runs)
        text.addAttribute(ABSFieldAttributeName, run.dictionary, run.range);
}
