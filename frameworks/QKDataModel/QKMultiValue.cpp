// Multi-values of the data model.
#include "frameworks/QKDataModel/QKMultiValue.h"

#include "platform/foundation/Uuid.h"

namespace {

// Implements an ordered list of labelled values that can be reached by index or by identifier.
// Methods that take an index check it first and answer a bad one with an empty result or false.
// The primary entry is remembered by identifier and resolved only when asked for, so removing
// entries needs no extra upkeep. The stored form is three parallel arrays plus the primary
// identifier.
const QString identifiersKey = QStringLiteral("identifiers");
const QString labelsKey = QStringLiteral("labels");
const QString valuesKey = QStringLiteral("values");
const QString primaryKey = QStringLiteral("primary");

} // namespace

QVariant QKMultiValue::valueAtIndex(int index) const
{
    return isValidIndex(index) ? _entries[index].value : QVariant();
}

QString QKMultiValue::labelAtIndex(int index) const
{
    return isValidIndex(index) ? _entries[index].label : QString();
}

QString QKMultiValue::identifierAtIndex(int index) const
{
    return isValidIndex(index) ? _entries[index].identifier : QString();
}

int QKMultiValue::indexForIdentifier(const QString& identifier) const
{
    for (int i = 0; i < count(); ++i) {
        if (_entries[i].identifier == identifier)
            return i;
    }
    return -1;
}

int QKMultiValue::indexOfFirstInstanceOfLabel(const QString& label) const
{
    for (int i = 0; i < count(); ++i) {
        if (_entries[i].label == label)
            return i;
    }
    return -1;
}

// With entries A and B and B as primary, removing B makes this return A. An empty list gives an
// empty string.
QString QKMultiValue::primaryIdentifier() const
{
    if (indexForIdentifier(_primaryIdentifier) >= 0)
        return _primaryIdentifier;
    return identifierAtIndex(0);
}

int QKMultiValue::indexOfPrimaryIdentifier() const
{
    return isEmpty() ? -1 : indexForIdentifier(primaryIdentifier());
}

// An unknown identifier is refused and the former primary stays.
bool QKMultiValue::setPrimaryIdentifier(const QString& identifier)
{
    if (indexForIdentifier(identifier) < 0)
        return false;
    _primaryIdentifier = identifier;
    return true;
}

QString QKMultiValue::addValue(const QVariant& value, const QString& label)
{
    const QString identifier = platform::uuidString();
    addEntry(identifier, value, label);
    return identifier;
}

void QKMultiValue::addEntry(const QString& identifier, const QVariant& value, const QString& label)
{
    // Entry lists the label before the value, the reverse of the parameters. Duplicate identifiers
    // are not checked for, and a lookup would find the first.
    _entries.append({ identifier, label, value });
}

bool QKMultiValue::removeValueAndLabelAtIndex(int index)
{
    if (!isValidIndex(index))
        return false;
    _entries.removeAt(index);
    return true;
}

bool QKMultiValue::replaceValueAtIndex(int index, const QVariant& value)
{
    if (!isValidIndex(index))
        return false;
    _entries[index].value = value;
    return true;
}

bool QKMultiValue::replaceLabelAtIndex(int index, const QString& label)
{
    if (!isValidIndex(index))
        return false;
    _entries[index].label = label;
    return true;
}

QKMultiValue QKMultiValue::withNewIdentifiers() const
{
    QKMultiValue copy;
    // The primary is carried over by position, because its identifier changes in the copy. A first
    // entry that was primary only by default becomes the explicit primary there.
    const int primary = indexOfPrimaryIdentifier();
    for (int i = 0; i < count(); ++i) {
        const QString identifier = copy.addValue(_entries[i].value, _entries[i].label);
        if (i == primary)
            copy._primaryIdentifier = identifier;
    }
    return copy;
}

QVariantMap QKMultiValue::propertyList() const
{
    QVariantList identifiers, labels, values;
    for (const Entry& entry : _entries) {
        identifiers.append(entry.identifier);
        labels.append(entry.label);
        values.append(entry.value);
    }
    // Writes the resolved primary, so the identifier of a removed entry is not stored.
    return { { identifiersKey, identifiers }, { labelsKey, labels }, { valuesKey, values },
        { primaryKey, primaryIdentifier() } };
}

QKMultiValue QKMultiValue::fromPropertyList(const QVariant& plist)
{
    // A record's value as read back from its library is the multi-value itself.
    if (plist.metaType() == QMetaType::fromType<QKMultiValue>())
        return plist.value<QKMultiValue>();
    QKMultiValue multi;
    const QVariantMap map = plist.toMap();
    const QVariantList identifiers = map.value(identifiersKey).toList();
    const QVariantList labels = map.value(labelsKey).toList();
    const QVariantList values = map.value(valuesKey).toList();
    // Stops at the shortest array: 3 identifiers, 3 labels and 2 values give at most 2 entries.
    const qsizetype n = std::min({ identifiers.size(), labels.size(), values.size() });
    for (qsizetype i = 0; i < n; ++i) {
        // An entry needs a string identifier and a valid value, while a label that is no string is
        // converted.
        if (identifiers[i].typeId() == QMetaType::QString && values[i].isValid())
            multi.addEntry(identifiers[i].toString(), values[i], labels[i].toString());
    }
    // Has to follow the loop, since only identifiers already in the list are accepted. If it is
    // refused, the first entry serves as primary.
    multi.setPrimaryIdentifier(map.value(primaryKey).toString());
    return multi;
}
