// The definition of a form that notes can be filled in with: a name and
// its fields as a text.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

class QKFormDefinition : public QKRecord {
public:
    explicit QKFormDefinition(QString uniqueId = {})
        : QKRecord(QStringLiteral("QKFormDefinition"), std::move(uniqueId))
    {
    }

    QString name() const { return valueForProperty(QStringLiteral("name")).toString(); }
    void setName(const QString& name) { setValue(name, QStringLiteral("name")); }
    QString fieldsXML() const { return valueForProperty(QStringLiteral("fieldsXML")).toString(); }
    void setFieldsXML(const QString& xml) { setValue(xml, QStringLiteral("fieldsXML")); }
    void removeAllFields() { setValue(QVariant(), QStringLiteral("fieldsXML")); }
};
