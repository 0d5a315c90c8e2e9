/*
 * Keeps two maps in step under the same attribute names: the values, and an identity for each
 * value that is a dictionary. Writes go through set and remove, which touch both maps together.
 * Equality and sameValue weigh identities as well as contents, while sameValues looks at contents
 * alone.
 */
#include "platform/text/AttributeSet.h"

#include "platform/foundation/Color.h"

#include <atomic>

namespace platform {

AttributeSet AttributeSet::fromDictionary(const QVariantMap& values, quint64 identity)
{
    AttributeSet set;
    for (auto it = values.begin(); it != values.end(); ++it)
        set.set(it.key(), it.value(), identity);
    return set;
}

quint64 AttributeSet::newIdentity()
{
    // Counting starts at 1, so no identity given here soon equals the 0 that identity() yields for
    // a name without one.
    static std::atomic<quint64> next { 1 };
    return next.fetch_add(1);
}

bool AttributeSet::takesIdentity(const QVariant& value)
{
    return value.typeId() == QMetaType::QVariantMap;
}

bool AttributeSet::valuesEqual(const QVariant& a, const QVariant& b)
{
    if (a.metaType() == QMetaType::fromType<ColorRef>() && b.metaType() == a.metaType())
        return Color::isEqual(a.value<ColorRef>(), b.value<ColorRef>());
    return a == b;
}

void AttributeSet::set(const QString& name, const QVariant& value, quint64 identity)
{
    if (!value.isValid()) {
        remove(name);
        return;
    }
    _values.insert(name, value);
    // A plain value that replaces a dictionary must drop the old identity, or operator== would
    // tell apart two sets with the same plain values.
    if (takesIdentity(value))
        _identities.insert(name, identity);
    else
        _identities.remove(name);
}

void AttributeSet::remove(const QString& name)
{
    _values.remove(name);
    _identities.remove(name);
}

bool AttributeSet::sameValue(const QString& name, const AttributeSet& other) const
{
    const auto mine = _values.constFind(name);
    const auto theirs = other._values.constFind(name);
    if (mine == _values.constEnd() || theirs == other._values.constEnd())
        return (mine == _values.constEnd()) == (theirs == other._values.constEnd());
    return identity(name) == other.identity(name) && valuesEqual(mine.value(), theirs.value());
}

bool AttributeSet::sameValues(const AttributeSet& other) const
{
    if (_values.size() != other._values.size())
        return false;
    // With equal sizes, finding each of our names in the other set proves that it has no extra
    // ones.
    for (auto it = _values.begin(); it != _values.end(); ++it) {
        const auto theirs = other._values.constFind(it.key());
        if (theirs == other._values.constEnd() || !valuesEqual(it.value(), theirs.value()))
            return false;
    }
    return true;
}

bool operator==(const AttributeSet& a, const AttributeSet& b)
{
    return a._identities == b._identities && a.sameValues(b);
}

} // namespace platform
