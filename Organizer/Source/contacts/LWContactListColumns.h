// The columns the contact list view can show: identifier, menu tag, title,
// widths and the kind of cell, and how a person's value for one is found.
#pragma once

#include "frameworks/QKDataModel/QKPerson.h"

#include <QList>
#include <QString>
#include <QStringList>

struct LWContactListColumn {
    enum Kind { Icon, Text, Switch, AddressEntry, PrimaryValue, Date };
    int tag;
    QString identifier;
    QString title; // the string-table key
    double width;
    double minWidth;
    double maxWidth; // 0: no limit
    Kind kind;
    bool editable() const { return kind != Icon && kind != Date; }
};

class LWContactListColumns {
public:
    static const QList<LWContactListColumn>& allColumns();
    // Null for an identifier that is no list column.
    static const LWContactListColumn* columnWithIdentifier(const QString& identifier);
    static QStringList defaultColumnIdentifiers();

    // The person's value for the column: address columns the entry of the
    // primary address, multi-value columns the primary value, others the
    // property. "Icon" stands for whether the person is a company.
    static QVariant valueForColumn(const QKPerson& person, const QString& identifier);
    // Stores an edited cell value into the person, making the primary
    // address or multi-value entry (labelled home) when there is none.
    static void setValueForColumn(QKPerson& person, const QString& identifier, const QVariant& value);
};
