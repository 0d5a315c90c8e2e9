// Turns a fetch request into one SELECT over the entity's table, joined along
// the to-one relations its key paths walk, with every value as a bound
// parameter.
#pragma once

#include "platform/store/FetchRequest.h"
#include "platform/store/ObjectModel.h"

#include "platform/foundation/Error.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace platform {

struct Query {
    QString sql;
    QList<QVariant> bindings;
};

class QueryBuilder {
public:
    QueryBuilder(const ObjectModel& model, const EntityDescription& entity);

    // Selects "id", every attribute, then every to-one column of the entity.
    // False with an error for a key path the model does not know.
    bool build(const FetchRequest& request, Query* query, Error* error);

    // The pattern of a LIKE as SQLite GLOB: its wildcards kept, "[" made plain.
    static QString globPattern(const QString& pattern);
    static bool hasWildcard(const QString& pattern);

private:
    struct Column {
        QString sql;
        const AttributeDescription* attribute = nullptr;
        QString table;
    };
    bool resolve(const QString& keyPath, Column* column, Error* error);
    bool condition(const Predicate& predicate, QString* sql, Error* error);

    const ObjectModel& _model;
    const EntityDescription& _entity;
    QStringList _joins;
    QStringList _joinPaths;
    QList<QVariant> _bindings;
};

} // namespace platform
