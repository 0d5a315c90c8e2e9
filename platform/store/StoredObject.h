// One object of a store entity: its attribute values by name and its to-one
// relations. Objects of a context come from its fetches and inserts; an
// object made on its own belongs to no store and is never saved.
#pragma once

#include "platform/store/ObjectModel.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <memory>

namespace platform {

class ObjectContext;

class StoredObject {
public:
    // An object of the entity that belongs to no store.
    StoredObject(std::shared_ptr<const ObjectModel> model, const QString& entityName);

    const EntityDescription& entity() const { return _model->entities().at(_entityIndex); }
    // The row of the saved object; 0 before it is saved.
    qint64 objectID() const { return _id; }
    ObjectContext* context() const { return _context; }
    bool isDeleted() const { return _deleted; }

    // A null variant for an attribute without value or not of the entity.
    QVariant value(const QString& key) const;
    QString string(const QString& key) const { return value(key).toString(); }
    void setValue(const QString& key, const QVariant& value);

    // The destination of a to-one relation, or nullptr.
    std::shared_ptr<StoredObject> relationship(const QString& name) const;
    void setRelationship(const QString& name, const std::shared_ptr<StoredObject>& destination);
    // Attributes reached through to-one relations ("kit.author").
    QVariant valueForKeyPath(const QString& keyPath) const;

private:
    friend class ObjectContext;

    std::shared_ptr<const ObjectModel> _model;
    int _entityIndex = 0;
    ObjectContext* _context = nullptr;
    qint64 _id = 0;
    QList<QVariant> _values;
    QList<QVariant> _savedValues;
    QList<qint64> _toOneIDs;
    QList<qint64> _savedToOneIDs;
    mutable QList<std::shared_ptr<StoredObject>> _toOne;
    bool _inserted = false;
    bool _deleted = false;
    bool _changed = false;
};

} // namespace platform
