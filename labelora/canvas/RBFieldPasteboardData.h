// Merge fields on the pasteboard: beside the rich text of a copy or a drag,
// the "ABSFieldPboardType" data lists each field of the carried text with
// its range (counted from the text's first character) and its dictionary,
// as an old-style property list in ASCII. Data read back is outside input:
// what does not have that form is left out.
#pragma once

#include "platform/foundation/Range.h"
#include "platform/text/AttributedString.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariantMap>

extern const QString ABSFieldPboardType; // "ABSFieldPboardType"
extern const QString RBFieldRangeKey; // "RBFieldRangeKey"
extern const QString RBFieldDictKey; // "RBFieldDictKey"

struct RBFieldRun {
    platform::Range range;
    QVariantMap dictionary;
    friend bool operator==(const RBFieldRun&, const RBFieldRun&) = default;
};

// The field runs of the text that overlap the range, in text order: maximal
// runs of one field dictionary, found as longest effective ranges. A caret
// lists only a field that strictly surrounds it.
QList<platform::Range> fieldsOverlappingRange(const platform::AttributedString& text, platform::Range range);

// The fields overlapping the range, with ranges counted from the range's
// start and clipped to it; the dictionary is that of each field's first character.
QList<RBFieldRun> fieldRunsForRange(const platform::AttributedString& text, platform::Range range);

QByteArray fieldPasteboardData(const QList<RBFieldRun>& runs);

// The runs of the data that fit a carried text of the length: unreadable
// data gives none; entries that are not dictionaries of a range and a
// dictionary, ranges that are empty, reach past the text or overlap an
// earlier entry are left out.
QList<RBFieldRun> fieldRunsFromPasteboardData(const QByteArray& data, qint64 textLength);

// Sets each run's dictionary as the field attribute over its range.
void applyFieldRuns(platform::AttributedString& text, const QList<RBFieldRun>& runs);
