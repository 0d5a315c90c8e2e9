// The attributes of one run of an attributed string. Dictionary values
// (QVariantMap) carry an identity besides their contents: each call that sets
// one gives it a new identity, and two dictionaries are the same attribute
// value only when contents and identity agree. So two fields with equal
// dictionaries, set by two calls, stay two runs; copies of a string keep
// their identities.
#pragma once

#include <QMap>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace platform {

class AttributeSet {
public:
    AttributeSet() = default;
    // Every dictionary value of the map gets the one identity given.
    static AttributeSet fromDictionary(const QVariantMap& values, quint64 identity);
    // A fresh identity for dictionary values, never given before in this process.
    static quint64 newIdentity();
    // Whether values of this kind carry an identity.
    static bool takesIdentity(const QVariant& value);
    // Colours are equal by isEqual, other values by QVariant equality.
    static bool valuesEqual(const QVariant& a, const QVariant& b);

    const QVariantMap& values() const { return _values; }
    QVariant value(const QString& name) const { return _values.value(name); }
    bool contains(const QString& name) const { return _values.contains(name); }
    bool isEmpty() const { return _values.isEmpty(); }
    quint64 identity(const QString& name) const { return _identities.value(name); }
    const QMap<QString, quint64>& identities() const { return _identities; }

    // An invalid value removes the attribute.
    void set(const QString& name, const QVariant& value, quint64 identity);
    void remove(const QString& name);

    // Both sets have the attribute with the same value, or neither has it.
    bool sameValue(const QString& name, const AttributeSet& other) const;
    // Equal values, identities aside.
    bool sameValues(const AttributeSet& other) const;
    friend bool operator==(const AttributeSet& a, const AttributeSet& b);

private:
    QVariantMap _values;
    QMap<QString, quint64> _identities; // only for dictionary values
};

} // namespace platform
