// An ordered list of labelled values of one property (phones, e-mails,
// addresses), each with an identifier that stays with it, and the
// identifier of the primary entry. A plain value: copies are independent.
#pragma once

#include "platform/addressbook/ABTypedefs.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <QVariant>

namespace platform {

class ABMultiValue {
public:
    int count() const { return int(_entries.size()); }
    bool isEmpty() const { return _entries.isEmpty(); }

    // Out-of-range indices give an invalid value and empty texts.
    QVariant valueAtIndex(int index) const;
    QString labelAtIndex(int index) const;
    QString identifierAtIndex(int index) const;
    // -1 when no entry has the identifier.
    int indexForIdentifier(const QString& identifier) const;

    // The identifier set as primary while its entry exists, else the first
    // entry's; empty when there are no entries.
    QString primaryIdentifier() const;
    // False, changing nothing, when no entry has the identifier.
    bool setPrimaryIdentifier(const QString& identifier);

    // The type shared by every value (kABMultiStringProperty for strings
    // and so on); kABErrorInProperty when empty or of mixed types.
    ABPropertyType propertyType() const;

    // Appends an entry and returns its new identifier.
    QString addValue(const QVariant& value, const QString& label);
    // Inserts before index (count appends); empty, changing nothing, when
    // the index is out of range.
    QString insertValue(const QVariant& value, const QString& label, int index);
    bool removeValueAndLabelAtIndex(int index);
    bool replaceValueAtIndex(int index, const QVariant& value);
    bool replaceLabelAtIndex(int index, const QString& label);

    bool operator==(const ABMultiValue& other) const = default;

private:
    // Identifiers are kept as their 16 bytes and made text when asked for:
    // a book holds one for every value it reads.
    struct Entry {
        QUuid identifier;
        QString label;
        QVariant value;
        bool operator==(const Entry& other) const = default;
    };

    bool isValidIndex(int index) const { return index >= 0 && index < count(); }
    int indexForUuid(const QUuid& identifier) const;

    QList<Entry> _entries;
    QUuid _primaryIdentifier;
};

// The type of one value as a single-valued property: kABStringProperty for a
// string and so on, kABErrorInProperty for anything else.
ABPropertyType propertyTypeOfValue(const QVariant& value);

} // namespace platform
