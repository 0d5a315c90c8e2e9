// Records of the data model.
#include "frameworks/QKDataModel/QKRecord.h"

#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKRecordClasses.h"
#include "platform/foundation/Uuid.h"

#include <algorithm>

// The class name comes after the last dash, where qkRecordClassOfUniqueId looks for it, so a class
// name must not contain a dash itself.
QString qkNewUniqueId(const QString& className)
{
    return platform::uuidString() + QLatin1Char('-') + className;
}

QString qkRecordKey(const QString& uniqueId)
{
    // Ids are ASCII (a UUID and a class name): upper-cased without the Unicode tables.
    const qsizetype size = uniqueId.size();
    const QChar* from = uniqueId.constData();
    qsizetype first = 0;
    // Skips the part that needs no change; an id without lower-case letters is returned as it is,
    // with no new buffer. In "AB-QKPerson" the scan stops at index 6, the "e": six characters are
    // copied and the rest converted, giving "AB-QKPERSON".
    while (first < size && from[first].unicode() < 0x80
        && !(from[first].unicode() >= 'a' && from[first].unicode() <= 'z'))
        ++first;
    if (first == size)
        return uniqueId;
    QString upper(size, Qt::Uninitialized);
    QChar* to = upper.data();
    std::copy(from, from + first, to);
    for (qsizetype i = first; i < size; ++i) {
        const char16_t c = from[i].unicode();
        // Upper-casing beyond ASCII can change the length, which the fixed buffer cannot follow,
        // so the half-filled buffer is dropped and Qt converts the whole id.
        if (c >= 0x80)
            return uniqueId.toUpper();
        to[i] = QChar(c >= 'a' && c <= 'z' ? char16_t(c - ('a' - 'A')) : c);
    }
    return upper;
}

// Members are initialized in the order of their declaration: _uniqueId comes first and reads
// className before the next line moves it away. Declaring _className first would make new ids from
// a moved-from string.
QKRecord::QKRecord(QString className, QString uniqueId)
    : _uniqueId(uniqueId.isEmpty() ? qkNewUniqueId(className) : std::move(uniqueId))
    , _className(std::move(className))
{
}

QVariant QKRecord::valueForProperty(const QString& property) const
{
    // A linear search is enough, as the list holds only a few entries. copyWithValues keeps one
    // entry for a name, so the first match is the only one.
    for (const auto& [name, value] : _ownValues) {
        if (name == property)
            return value;
    }
    return _values.value(property);
}

QHash<QString, QVariant> QKRecord::allValues() const
{
    if (_ownValues.isEmpty())
        return _values;
    QHash<QString, QVariant> values = _values;
    for (const auto& [name, value] : _ownValues) {
        if (value.isValid())
            values.insert(name, value);
        else
            values.remove(name);
    }
    return values;
}

void QKRecord::settleOwnValues()
{
    if (_ownValues.isEmpty())
        return;
    _values = allValues();
    _ownValues.clear();
}

void QKRecord::setValue(const QVariant& value, const QString& property)
{
    // Must come first: an own value of the same name would go on hiding the value written to
    // _values below.
    settleOwnValues();
    if (!value.isValid() || value.isNull())
        _values.remove(property);
    else
        _values.insert(property, value);
    // Removals are marked too, so that a save can learn of them. The mark is set even when the new
    // value equals the old one.
    _changed.insert(property);
}

QStringList QKRecord::properties() const
{
    const QKRecordClass* recordClass = qkRecordClass(_className);
    return recordClass ? recordClass->properties : QStringList();
}

bool QKRecord::isSavedProperty(const QString& property) const
{
    return properties().contains(property);
}

bool QKRecord::isMultiValueProperty(const QString& property) const
{
    const QKRecordClass* recordClass = qkRecordClass(_className);
    return recordClass && recordClass->multiValueProperties.contains(property);
}

QStringList QKRecord::changedProperties() const
{
    QStringList changed;
    for (const QString& property : _changed) {
        if (isSavedProperty(property))
            changed.append(property);
    }
    // The set has no fixed order; sorting makes the result the same each time.
    changed.sort();
    return changed;
}

bool QKRecord::hasUnsavedChanges() const
{
    return !changedProperties().isEmpty() || _ownerChanged || !_memberAdds.isEmpty()
        || !_memberRemoves.isEmpty();
}

void QKRecord::setOwnerId(const QString& ownerId)
{
    // The same id in another case is no new owner, and must not count as an unsaved change.
    if (ownerId.compare(_ownerId, Qt::CaseInsensitive) == 0)
        return;
    _ownerId = ownerId;
    _ownerChanged = true;
}

QKRecordRef QKRecord::owner() const
{
    return _library && !_ownerId.isEmpty() ? _library->recordWithUniqueId(_ownerId) : nullptr;
}

QKRecordList QKRecord::children() const
{
    return childrenWithStored(_library ? _library->recordsOwnedBy(_uniqueId) : QKRecordList());
}

QKRecordList QKRecord::childrenWithStored(QKRecordList read) const
{
    QKRecordList result = std::move(read);
    if (result.isEmpty())
        return _newChildren;
    QSet<const QKRecord*> stored;
    for (const QKRecordRef& child : std::as_const(result))
        stored.insert(child.get());
    // A new child may be in the stored list already; it is recognized by its object, not by its
    // id, and listed once.
    for (const QKRecordRef& child : _newChildren) {
        if (!stored.contains(child.get()))
            result.append(child);
    }
    return result;
}

void QKRecord::addChild(const QKRecordRef& child)
{
    child->setOwnerId(_uniqueId);
    if (!_newChildSet.contains(child.get())) {
        _newChildSet.insert(child.get());
        _newChildren.append(child);
    }
}

void QKRecord::removeChild(const QKRecordRef& child)
{
    if (_newChildSet.remove(child.get()))
        _newChildren.removeAll(child);
    // A child that has been given to another owner in the meantime keeps that owner.
    if (child->ownerId().compare(_uniqueId, Qt::CaseInsensitive) == 0)
        child->setOwnerId(QString());
}

QStringList QKRecord::memberIds(const QString& relation) const
{
    return _members.value(relation);
}

void QKRecord::addMemberId(const QString& relation, const QString& uniqueId)
{
    QStringList& members = _members[relation];
    if (members.contains(uniqueId, Qt::CaseInsensitive))
        return;
    members.append(uniqueId);
    // Adding back a member whose removal is not saved yet only cancels the removal, so the two
    // edits leave nothing to save.
    if (!_memberRemoves[relation].remove(uniqueId))
        _memberAdds[relation].insert(uniqueId);
    // The lookup above creates an empty set when there was none. It has to go, since
    // hasUnsavedChanges() asks only whether the map has entries.
    if (_memberRemoves[relation].isEmpty())
        _memberRemoves.remove(relation);
}

void QKRecord::removeMemberId(const QString& relation, const QString& uniqueId)
{
    QStringList& members = _members[relation];
    const qsizetype index = members.indexOf(uniqueId);
    if (index < 0)
        return;
    members.removeAt(index);
    // The mirror of addMemberId: a member added and removed between two saves leaves no trace in
    // either map.
    if (!_memberAdds[relation].remove(uniqueId))
        _memberRemoves[relation].insert(uniqueId);
    if (_memberAdds[relation].isEmpty())
        _memberAdds.remove(relation);
}

QKRecordList QKRecord::memberRecords(const QString& relation) const
{
    return _library ? _library->recordsWithUniqueIDs(memberIds(relation)) : QKRecordList();
}

// Takes over the change marks as well, so a copy of an edited record has the same unsaved edits.
// The id and class name are not copied, since the constructor sets them. New children are shared
// objects, not copies.
void QKRecord::copyStateFrom(const QKRecord& other)
{
    _library = other._library;
    _values = other._values;
    _ownValues = other._ownValues;
    _versions = other._versions;
    _changed = other._changed;
    _ownerId = other._ownerId;
    _ownerChanged = other._ownerChanged;
    _members = other._members;
    _memberAdds = other._memberAdds;
    _memberRemoves = other._memberRemoves;
    _newChildren = other._newChildren;
    _newChildSet = other._newChildSet;
}

QKRecordRef QKRecord::copy() const
{
    const QKRecordClass* recordClass = qkRecordClass(_className);
    QKRecordRef copy = recordClass->make(_uniqueId);
    copy->copyStateFrom(*this);
    return copy;
}

QKRecordRef QKRecord::copyWithValues(QList<std::pair<QString, QVariant>> values) const
{
    QKRecordRef made = copy();
    // The values stay shared with this record: the copy keeps only those set. A copy
    // of a record without own values takes the list itself.
    QList<std::pair<QString, QVariant>>& own = made->_ownValues;
    qsizetype next = 0;
    if (own.isEmpty()) {
        own.swap(values);
        values.clear();
    }
    // Writes the entry over an earlier one of the same name among the first `before` entries and
    // returns true; otherwise returns false and leaves the entry to the caller. Null values become
    // invalid ones, the form that hides a shared value.
    const auto take = [&own](qsizetype before, std::pair<QString, QVariant>&& entry) {
        if (!entry.second.isValid() || entry.second.isNull())
            entry.second = QVariant();
        const QString& property = entry.first;
        const auto end = own.begin() + before;
        const auto kept = std::find_if(own.begin(), end,
            [&property](const std::pair<QString, QVariant>& held) { return held.first == property; });
        if (kept == end)
            return false;
        kept->second = std::move(entry.second);
        return true;
    };
    // Values taken with the list: a later one of a name replaces the earlier.
    while (next < own.size()) {
        if (take(next, std::move(own[next])))
            own.removeAt(next);
        else
            ++next;
    }
    for (std::pair<QString, QVariant>& entry : values) {
        if (!take(own.size(), std::move(entry)))
            own.append(std::move(entry));
    }
    return made;
}

QKRecordRef QKRecord::newDuplicate() const
{
    const QKRecordClass* recordClass = qkRecordClass(_className);
    QKRecordRef duplicate = recordClass->make(QString());
    const QHash<QString, QVariant> values = allValues();
    for (auto it = values.begin(); it != values.end(); ++it) {
        QVariant value = it.value();
        if (value.typeId() == qMetaTypeId<QKMultiValue>())
            value = QVariant::fromValue(value.value<QKMultiValue>().withNewIdentifiers());
        // setValue marks each value as changed, so that the whole duplicate is written when it is
        // saved.
        duplicate->setValue(value, it.key());
    }
    duplicate->_ownerId = _ownerId;
    // Set directly, because setOwnerId would not mark an owner that equals the current one.
    duplicate->_ownerChanged = true;
    for (auto it = _members.begin(); it != _members.end(); ++it) {
        for (const QString& member : it.value())
            duplicate->addMemberId(it.key(), member);
    }
    // Each child is duplicated with its own children in turn; it starts with the old owner's id,
    // and addChild then gives it the duplicate's.
    for (const QKRecordRef& child : children())
        duplicate->addChild(child->newDuplicate());
    return duplicate;
}

// Only the marks go; the values stay in the record and are simply not reported as changed.
void QKRecord::forgetChanges(const QStringList& properties)
{
    for (const QString& property : properties)
        _changed.remove(property);
}

// Once the new children are forgotten, children() finds them only through the library, so they
// have to be stored by then.
void QKRecord::markSaved()
{
    _changed.clear();
    _ownerChanged = false;
    _memberAdds.clear();
    _memberRemoves.clear();
    _newChildren.clear();
    _newChildSet.clear();
}
