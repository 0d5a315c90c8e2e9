// What every record of the data model has: a unique id that ends with its
// class name, values by property name, an owner whose removal removes it,
// and membership lists. Changes are tracked per property so that a save
// writes only what changed.
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class QKLibrary;
class QKRecord;
using QKRecordRef = std::shared_ptr<QKRecord>;
using QKRecordList = QList<QKRecordRef>;

class QKRecord : public std::enable_shared_from_this<QKRecord> {
public:
    virtual ~QKRecord() = default;
    QKRecord(const QKRecord&) = delete;
    QKRecord& operator=(const QKRecord&) = delete;

    const QString& uniqueId() const { return _uniqueId; }
    const QString& className() const { return _className; }
    // The library the record was added to or read from; null while new.
    QKLibrary* library() const { return _library; }

    QVariant valueForProperty(const QString& property) const;
    // An invalid or null value removes the property. Keys that are not
    // properties of the class stay in memory and are never saved.
    void setValue(const QVariant& value, const QString& property);
    // The properties the class saves.
    QStringList properties() const;
    bool isSavedProperty(const QString& property) const;
    bool isMultiValueProperty(const QString& property) const;
    QStringList changedProperties() const;
    bool hasUnsavedChanges() const;

    // The record that owns this one ("" for none); owned records are removed with it.
    const QString& ownerId() const { return _ownerId; }
    void setOwnerId(const QString& ownerId);
    QKRecordRef owner() const;
    // Stored and unsaved records owned by this one.
    QKRecordList children() const;
    // The same from its stored children read already (in the library's order).
    QKRecordList childrenWithStored(QKRecordList stored) const;
    // Children given before the record is saved (alarms, attendees, ...).
    void addChild(const QKRecordRef& child);
    void removeChild(const QKRecordRef& child);

    // Membership lists by relation ("members", "calendars", ...), in order.
    QStringList memberIds(const QString& relation) const;
    void addMemberId(const QString& relation, const QString& uniqueId);
    void removeMemberId(const QString& relation, const QString& uniqueId);
    QKRecordList memberRecords(const QString& relation) const;

    // An editable copy equal to the stored record, under the same id.
    QKRecordRef copy() const;
    // An unsaved copy with new ids, its own copies of its children and new
    // multi-value entry identifiers.
    virtual QKRecordRef newDuplicate() const;

    // Set when the record went to another owner of its library (an activity
    // dragged to another calendar), so that sync sees a change, not a new record.
    bool recordWasMoved() const { return _recordWasMoved; }
    void setRecordWasMoved(bool moved) { _recordWasMoved = moved; }

protected:
    QKRecord(QString className, QString uniqueId);
    // Values set that are not to be saved as changes.
    void forgetChanges(const QStringList& properties);
    // A copy with some values set (an invalid one removes its property) without
    // marking them changed; the values are copied once, however many are set.
    QKRecordRef copyWithValues(QList<std::pair<QString, QVariant>> values) const;

private:
    friend class QKLibrary;
    friend class QKRecordStore;

    void copyStateFrom(const QKRecord& other);
    void markSaved();
    // The values with the own ones over the shared ones.
    QHash<QString, QVariant> allValues() const;
    // Own values move into `_values` before it changes or is read whole.
    void settleOwnValues();

    QString _uniqueId;
    QString _className;
    QKLibrary* _library = nullptr;
    QHash<QString, QVariant> _values;
    // Values read before `_values` (an invalid one hides its property): a copy
    // made for each of many occurrences keeps its few own times here and
    // shares the rest with its series instead of copying them all.
    QList<std::pair<QString, QVariant>> _ownValues;
    QHash<QString, qint64> _versions; // versions of the stored values read
    QSet<QString> _changed;
    QString _ownerId;
    bool _ownerChanged = false;
    QHash<QString, QStringList> _members;
    QHash<QString, QSet<QString>> _memberAdds;
    QHash<QString, QSet<QString>> _memberRemoves;
    QKRecordList _newChildren;
    QSet<const QKRecord*> _newChildSet; // the same, for lookups
    bool _recordWasMoved = false;
};

// A fresh id for a record of the class: upper-case UUID, "-", class name.
QString qkNewUniqueId(const QString& className);
// The id upper-cased, as records are looked up whatever the case of the id asked.
QString qkRecordKey(const QString& uniqueId);

template <typename T> std::shared_ptr<T> qkRecordCast(const QKRecordRef& record)
{
    return std::dynamic_pointer_cast<T>(record);
}
