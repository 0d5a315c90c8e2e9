/*
 * Keeps attribute values and to-one links in lists whose positions come from the entity, so each
 * access by name first looks up an index. A link is held twice, as a row id and as an object
 * loaded on demand. Setters report the change to the context unless the object is still a new
 * insert.
 */
#include "platform/store/StoredObject.h"

#include "platform/store/ObjectContext.h"

namespace platform {

StoredObject::StoredObject(std::shared_ptr<const ObjectModel> model, const QString& entityName)
    : _model(std::move(model))
    , _entityIndex(std::max(0, _model->entityIndex(entityName)))
{
    // The saved values are set when the object is fetched or saved.
    const EntityDescription& description = entity();
    _values.resize(description.attributes().size());
    const qsizetype toOne = description.toOneCount();
    _toOneIDs.fill(0, toOne);
    _toOne.resize(toOne);
}

QVariant StoredObject::value(const QString& key) const
{
    const int index = entity().attributeIndex(key);
    return index < 0 ? QVariant() : _values.at(index);
}

void StoredObject::setValue(const QString& key, const QVariant& value)
{
    const int index = entity().attributeIndex(key);
    if (index < 0)
        return;
    _values[index] = value;
    if (_context && !_inserted)
        _context->objectDidChange(*this);
}

std::shared_ptr<StoredObject> StoredObject::relationship(const QString& name) const
{
    const int index = entity().toOneIndex(name);
    if (index < 0)
        return nullptr;
    // An id without an object is a link not loaded yet. The context fetches it once and the
    // mutable list keeps it.
    if (!_toOne.at(index) && _toOneIDs.at(index) != 0 && _context) {
        const RelationshipDescription* description = entity().toOneRelationships().at(index);
        _toOne[index] = _context->objectWithID(description->destination, _toOneIDs.at(index));
    }
    return _toOne.at(index);
}

void StoredObject::setRelationship(const QString& name, const std::shared_ptr<StoredObject>& destination)
{
    const int index = entity().toOneIndex(name);
    if (index < 0)
        return;
    _toOne[index] = destination;
    // An unsaved destination has id 0, so until it has a row only the object pointer carries the
    // link.
    _toOneIDs[index] = destination ? destination->objectID() : 0;
    if (_context && !_inserted)
        _context->objectDidChange(*this);
}

QVariant StoredObject::valueForKeyPath(const QString& keyPath) const
{
    const qsizetype dot = keyPath.indexOf(QLatin1Char('.'));
    if (dot < 0)
        return value(keyPath);
    // "kit.author" follows "kit" and asks that object for "author"; longer paths recurse, and an
    // empty link ends in a null variant.
    const std::shared_ptr<StoredObject> next = relationship(keyPath.left(dot));
    return next ? next->valueForKeyPath(keyPath.mid(dot + 1)) : QVariant();
}

} // namespace platform
