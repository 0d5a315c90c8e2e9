// One rule of a smart folder of notes: a logic (1 all, 2 any), an attribute
// of the note, an operator and one or two values; for the attributes "label
// is" (6) and "is (not) in folder" (12, 13) the first value names a record.
// The smart folder owns its rules.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

class QKNoteSmartFolderRule : public QKRecord {
public:
    explicit QKNoteSmartFolderRule(QString uniqueId = {})
        : QKRecord(QStringLiteral("QKNoteSmartFolderRule"), std::move(uniqueId))
    {
    }

    int logic() const { return valueForProperty(QStringLiteral("logic")).toInt(); }
    void setLogic(int logic) { setValue(logic, QStringLiteral("logic")); }
    int attribute() const { return valueForProperty(QStringLiteral("attribute")).toInt(); }
    void setAttribute(int attribute) { setValue(attribute, QStringLiteral("attribute")); }
    int ruleOperator() const { return valueForProperty(QStringLiteral("ruleOperator")).toInt(); }
    void setRuleOperator(int ruleOperator) { setValue(ruleOperator, QStringLiteral("ruleOperator")); }
    int dateUnit() const { return valueForProperty(QStringLiteral("dateUnit")).toInt(); }
    void setDateUnit(int unit) { setValue(unit, QStringLiteral("dateUnit")); }
    // A value is a text, or a record kept by its unique identifier.
    void setValue1(const QString& text) { setValue(text, QStringLiteral("value1")); }
    void setValue1(const QKRecordRef& record) { setValue(record->uniqueId(), QStringLiteral("value1")); }
    void setValue2(const QString& text) { setValue(text, QStringLiteral("value2")); }
    QString value1AsString() const { return valueForProperty(QStringLiteral("value1")).toString(); }
    QString value2AsString() const { return valueForProperty(QStringLiteral("value2")).toString(); }
    QKRecordRef parentFolder() const { return owner(); }

    using QKRecord::setValue;
};
