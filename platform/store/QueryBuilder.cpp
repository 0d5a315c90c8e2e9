/*
 * Writes the text of one SELECT and collects the values for its placeholders. build() clears the
 * shared joins and bindings, has condition() walk the predicate tree and then resolves the sort
 * keys. Both ways lead through resolve(), which adds joins as key paths need them, so the FROM
 * clause can only be written after them. Each value is appended as its question mark is written,
 * which keeps the bindings in the order of the placeholders.
 */
#include "platform/store/QueryBuilder.h"

#include "platform/store/Connection.h"
#include "platform/store/StoreError.h"
#include "platform/store/TextFolding.h"

#include <sqlite3.h>

namespace platform {

// Only references are kept, so the model and the entity must outlive the builder.
QueryBuilder::QueryBuilder(const ObjectModel& model, const EntityDescription& entity)
    : _model(model)
    , _entity(entity)
{
}

bool QueryBuilder::hasWildcard(const QString& pattern)
{
    return pattern.contains(QLatin1Char('*')) || pattern.contains(QLatin1Char('?'));
}

QString QueryBuilder::globPattern(const QString& pattern)
{
    QString glob;
    glob.reserve(pattern.size() + 8);
    for (const QChar c : pattern) {
        // An opening bracket starts a character class in GLOB, so it is wrapped in a class of its
        // own: "a[1]*" becomes "a[[]1]*".
        if (c == QLatin1Char('['))
            glob.append(QStringLiteral("[[]"));
        else
            glob.append(c);
    }
    return glob;
}

// Walks the path part by part, starting at the fetched entity's table t0. For "kit.author", with
// "kit" a to-one relation, the first part joins its destination as t1 on t0's "kit" column, and
// the second gives the "author" column of t1.
bool QueryBuilder::resolve(const QString& keyPath, Column* column, Error* error)
{
    const QStringList parts = keyPath.split(QLatin1Char('.'));
    const EntityDescription* entity = &_entity;
    QString table = QStringLiteral("t0");
    QString path;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        const bool last = i == parts.size() - 1;
        const int attribute = entity->attributeIndex(part);
        // An attribute can only end a path; a path that tries to go on through one finds no
        // relation and fails.
        if (last && attribute >= 0) {
            column->attribute = &entity->attributes().at(attribute);
            column->table = table;
            column->sql = table + QLatin1Char('.') + ObjectModel::quoted(part);
            return true;
        }
        const RelationshipDescription* relationship = entity->relationship(part);
        if (!relationship || relationship->toMany)
            break;
        // A path ending in a relation needs no join, since its column already holds the
        // destination's id. The attribute pointer stays null.
        if (last) {
            column->sql = table + QLatin1Char('.') + ObjectModel::quoted(part);
            return true;
        }
        path += part + QLatin1Char('.');
        // Joins are keyed by the path walked so far, so a condition and a sort over the same
        // relation share one, while two relations to the same entity get separate aliases.
        qsizetype join = _joinPaths.indexOf(path);
        if (join < 0) {
            join = _joinPaths.size();
            _joinPaths.append(path);
            // The alias is one above the index because t0 is the fetched table. The LEFT JOIN
            // keeps objects whose relation is null.
            const QString alias = QStringLiteral("t%1").arg(join + 1);
            _joins.append(QStringLiteral(" LEFT JOIN %1 AS %2 ON %2.\"id\" = %3.%4")
                              .arg(ObjectModel::quoted(relationship->destination), alias, table,
                                  ObjectModel::quoted(part)));
        }
        table = QStringLiteral("t%1").arg(join + 1);
        entity = _model.entity(relationship->destination);
        if (!entity)
            break;
    }
    setError(error,
        Error::withDescription(StoreErrorDomain, SQLITE_ERROR,
            QStringLiteral("The key path %1 is not part of %2.").arg(keyPath, _entity.name())));
    return false;
}

bool QueryBuilder::condition(const Predicate& predicate, QString* sql, Error* error)
{
    if (predicate.kind() != Predicate::Kind::Comparison) {
        const bool isAnd = predicate.kind() == Predicate::Kind::And;
        // The constants are the neutral values: 1 for AND, 0 for OR.
        if (predicate.subpredicates().isEmpty()) {
            *sql = isAnd ? QStringLiteral("1") : QStringLiteral("0");
            return true;
        }
        QStringList parts;
        for (const Predicate& sub : predicate.subpredicates()) {
            QString part;
            if (!condition(sub, &part, error))
                return false;
            // AND binds tighter than OR in SQL, so without the parentheses an OR nested in an AND
            // would be regrouped.
            parts.append(QLatin1Char('(') + part + QLatin1Char(')'));
        }
        *sql = parts.join(isAnd ? QStringLiteral(" AND ") : QStringLiteral(" OR "));
        return true;
    }
    Column column;
    if (!resolve(predicate.keyPath(), &column, error))
        return false;
    const QVariant& value = predicate.value();
    switch (predicate.op()) {
    // IS also matches null with null, where "=" would yield null and select no row.
    case Predicate::Operator::Equal:
        *sql = column.sql + QStringLiteral(" IS ?");
        _bindings.append(value);
        return true;
    case Predicate::Operator::Like: {
        const QString pattern = value.toString();
        // A null pattern matches nothing; converted to text it would compare with the empty
        // string.
        if (value.isNull()) {
            *sql = QStringLiteral("0");
        } else if (hasWildcard(pattern)) {
            *sql = column.sql + QStringLiteral(" GLOB ?");
            _bindings.append(globPattern(pattern));
        } else {
            *sql = column.sql + QStringLiteral(" = ?");
            _bindings.append(pattern);
        }
        return true;
    }
    // instr() knows no wildcards, so "*" or "%" in the value needs no escaping.
    case Predicate::Operator::Contains:
        *sql = QStringLiteral("instr(%1, ?) > 0").arg(column.sql);
        _bindings.append(value.toString());
        return true;
    case Predicate::Operator::ContainsIgnoringCaseAndDiacritics:
        // The searched text is folded either way, read from the stored copy or folded row by row;
        // the value is folded below to match it.
        if (column.attribute && column.attribute->keepsFoldedCopy) {
            *sql = QStringLiteral("instr(%1.%2, ?) > 0")
                       .arg(column.table,
                           ObjectModel::quoted(ObjectModel::foldedColumn(column.attribute->name)));
        } else {
            *sql = QStringLiteral("instr(%1(%2), ?) > 0")
                       .arg(QLatin1String(Connection::foldFunction()), column.sql);
        }
        _bindings.append(foldedForSearch(value.toString()));
        return true;
    }
    return false;
}

bool QueryBuilder::build(const FetchRequest& request, Query* query, Error* error)
{
    // Clearing these lets one builder serve several requests without leftover joins or values.
    _joins.clear();
    _joinPaths.clear();
    _bindings.clear();
    // The column order is fixed: with two attributes and one to-one relation, the id is column 0,
    // the attributes 1 and 2, the relation 3.
    QStringList columns { QStringLiteral("t0.\"id\"") };
    for (const AttributeDescription& attribute : _entity.attributes())
        columns.append(QStringLiteral("t0.") + ObjectModel::quoted(attribute.name));
    for (const RelationshipDescription* relationship : _entity.toOneRelationships())
        columns.append(QStringLiteral("t0.") + ObjectModel::quoted(relationship->name));

    QString where;
    if (request.predicate && !condition(*request.predicate, &where, error))
        return false;
    QStringList order;
    for (const SortDescriptor& sort : request.sortDescriptors) {
        Column column;
        if (!resolve(sort.keyPath, &column, error))
            return false;
        QString term = column.sql;
        if (sort.ignoringCase)
            term += QStringLiteral(" COLLATE ") + QLatin1String(Connection::caseInsensitiveCollation());
        term += sort.ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
        order.append(term);
    }
    // The id settles ties, so rows with equal sort keys come in a definite order.
    order.append(QStringLiteral("t0.\"id\""));

    query->sql = QStringLiteral("SELECT %1 FROM %2 AS t0%3")
                     .arg(columns.join(QStringLiteral(", ")), ObjectModel::quoted(_entity.name()),
                         _joins.join(QString()));
    if (!where.isEmpty())
        query->sql += QStringLiteral(" WHERE ") + where;
    query->sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    query->bindings = _bindings;
    return true;
}

} // namespace platform
