// A string (UTF-16, so ranges count QChars) with attributes over runs of its
// characters. Each run holds one dictionary of attribute names to values;
// neighbouring runs with equal attributes are always merged, so the effective
// range of a run is also its longest effective range.
//
// Dictionary-valued attributes have an identity (see AttributeSet): every call
// that sets one makes a new value, so two adjacent fields set by two calls
// stay separate runs even with equal dictionaries; substrings, copies and
// archives keep the identities.
//
// Ranges and indices outside the string are clipped to it; an index at or
// past the end has no attributes.
#pragma once

#include "platform/foundation/Range.h"
#include "platform/text/AttributeSet.h"

#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <vector>

namespace platform {

class AttributedString {
public:
    AttributedString() = default;
    explicit AttributedString(const QString& string, const QVariantMap& attributes = {});
    AttributedString(const AttributedString& other);
    AttributedString& operator=(const AttributedString& other);
    virtual ~AttributedString();

    const QString& string() const { return _string; }
    qint64 length() const { return _string.size(); }

    QVariantMap attributesAtIndex(qint64 index, Range* effectiveRange = nullptr) const;
    QVariantMap attributesAtIndex(qint64 index, Range* longestEffectiveRange, Range rangeLimit) const;
    // The effective range is the longest one over which the attribute keeps its value.
    QVariant attributeAtIndex(const QString& name, qint64 index, Range* effectiveRange = nullptr) const;
    QVariant attributeAtIndexLongestEffectiveRange(
        const QString& name, qint64 index, Range* longestEffectiveRange, Range rangeLimit) const;

    AttributedString attributedSubstringFromRange(Range range) const;

    // Runs in order, each clipped to the range; the callback may set *stop.
    using AttributesVisitor = std::function<void(const QVariantMap& attributes, Range range, bool* stop)>;
    using AttributeVisitor = std::function<void(const QVariant& value, Range range, bool* stop)>;
    void enumerateAttributesInRange(Range range, const AttributesVisitor& visitor) const;
    void enumerateAttribute(const QString& name, Range range, const AttributeVisitor& visitor) const;
    int runCount() const { return static_cast<int>(_runs.size()); }

    // Same characters, same runs and equal values.
    bool isEqualToAttributedString(const AttributedString& other) const;
    friend bool operator==(const AttributedString& a, const AttributedString& b)
    {
        return a.isEqualToAttributedString(b);
    }

    // Plain characters take the attributes of the first character replaced,
    // or, when inserting, of the character before (after, at the start).
    void replaceCharactersInRange(Range range, const QString& string);
    void replaceCharactersInRange(Range range, const AttributedString& string);
    void deleteCharactersInRange(Range range);
    void insertAttributedString(const AttributedString& string, qint64 index);
    void appendAttributedString(const AttributedString& string);
    void setAttributedString(const AttributedString& string);

    void setAttributes(const QVariantMap& attributes, Range range);
    // An invalid value removes the attribute.
    void addAttribute(const QString& name, const QVariant& value, Range range);
    void addAttributes(const QVariantMap& attributes, Range range);
    void removeAttribute(const QString& name, Range range);

    // The attribute runs with their identities, for archiving and layout.
    struct Run {
        qint64 start = 0;
        qint64 length = 0;
        AttributeSet attributes;
    };
    const std::vector<Run>& runs() const { return _runs; }
    const AttributeSet& attributeSetAtIndex(qint64 index, Range* effectiveRange = nullptr) const;
    // Builds a string from runs that must cover it exactly; false (and an
    // empty string) when they do not.
    static bool fromRuns(const QString& string, std::vector<Run> runs, AttributedString* result);

protected:
    // After every change: the characters of oldRange became newLength characters.
    virtual void didReplaceCharacters(Range oldRange, qint64 newLength);
    virtual void didChangeAttributes(Range range);

private:
    Range clipped(Range range) const;
    int runIndexAt(qint64 index) const;
    int splitAt(qint64 index);
    void mergeAround(int first, int last);
    void renumberFrom(int index);
    void replaceWithRuns(Range range, const QString& string, std::vector<Run> runs);
    AttributeSet attributesForInsertion(Range range) const;
    template <typename Change> void changeAttributes(Range range, Change change);

    QString _string;
    std::vector<Run> _runs; // contiguous over the string; none when it is empty
};

} // namespace platform

Q_DECLARE_METATYPE(platform::AttributedString)
