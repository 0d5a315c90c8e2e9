// An ordered list of labelled values of one property (phones, e-mails,
// addresses). Every entry has an identifier unique in the library, which
// stays with it, and one entry may be the primary one. A plain value.
#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>

class QKMultiValue {
public:
    int count() const { return int(_entries.size()); }
    bool isEmpty() const { return _entries.isEmpty(); }

    // Out-of-range indices give an invalid value and empty texts.
    QVariant valueAtIndex(int index) const;
    QString labelAtIndex(int index) const;
    QString identifierAtIndex(int index) const;
    int indexForIdentifier(const QString& identifier) const;
    // The first entry with the label: its index (-1 for none) and its value.
    int indexOfFirstInstanceOfLabel(const QString& label) const;
    QVariant valueForLabel(const QString& label) const
    {
        return valueAtIndex(indexOfFirstInstanceOfLabel(label));
    }

    // The primary entry's identifier while it exists, else the first one's.
    QString primaryIdentifier() const;
    int indexOfPrimaryIdentifier() const;
    bool setPrimaryIdentifier(const QString& identifier);
    QVariant valueForPrimaryIdentifier() const { return valueAtIndex(indexOfPrimaryIdentifier()); }

    // Appends an entry with a fresh identifier and returns it.
    QString addValue(const QVariant& value, const QString& label);
    // Keeps a stored identifier (reading back, copying with the record).
    void addEntry(const QString& identifier, const QVariant& value, const QString& label);
    bool removeValueAndLabelAtIndex(int index);
    bool replaceValueAtIndex(int index, const QVariant& value);
    bool replaceLabelAtIndex(int index, const QString& label);

    // The same values and labels under fresh identifiers.
    QKMultiValue withNewIdentifiers() const;

    // The stored form: a dictionary of parallel arrays.
    QVariantMap propertyList() const;
    // Invalid parts are dropped; a multi-value is taken as it is; any other value
    // that is not a dictionary gives an empty list.
    static QKMultiValue fromPropertyList(const QVariant& plist);

    bool operator==(const QKMultiValue& other) const = default;

private:
    struct Entry {
        QString identifier;
        QString label;
        QVariant value;
        bool operator==(const Entry& other) const = default;
    };
    bool isValidIndex(int index) const { return index >= 0 && index < count(); }

    QList<Entry> _entries;
    QString _primaryIdentifier;
};

Q_DECLARE_METATYPE(QKMultiValue)
