/*
 * Describes the entities of a store and turns that description into the SQL that creates its
 * tables and indexes. Attributes and relationships keep the order in which they were added, and
 * lookups by name give positions in that order. Those positions are shared: ObjectContext uses
 * them for the values of an object and for the columns of a row, so the order must be settled
 * before objects are made. Column names go through quoted, and folded copies get theirs from
 * foldedColumn.
 */
#include "platform/store/ObjectModel.h"

#include <algorithm>

namespace platform {

// Returns the entity itself so that calls can be chained.
EntityDescription& EntityDescription::addAttribute(const AttributeDescription& attribute)
{
    _attributes.append(attribute);
    return *this;
}

EntityDescription& EntityDescription::addRelationship(const RelationshipDescription& relationship)
{
    _relationships.append(relationship);
    return *this;
}

int EntityDescription::attributeIndex(const QString& name) const
{
    for (int i = 0; i < _attributes.size(); ++i) {
        if (_attributes.at(i).name == name)
            return i;
    }
    return -1;
}

const RelationshipDescription* EntityDescription::relationship(const QString& name) const
{
    for (const RelationshipDescription& relationship : _relationships) {
        if (relationship.name == name)
            return &relationship;
    }
    return nullptr;
}

// The pointers lead into this entity's own list, so they must not be kept past a later
// addRelationship, which may move the entries.
QList<const RelationshipDescription*> EntityDescription::toOneRelationships() const
{
    QList<const RelationshipDescription*> result;
    for (const RelationshipDescription& relationship : _relationships) {
        if (!relationship.toMany)
            result.append(&relationship);
    }
    return result;
}

qsizetype EntityDescription::toOneCount() const
{
    return std::count_if(_relationships.begin(), _relationships.end(),
        [](const RelationshipDescription& relationship) { return !relationship.toMany; });
}

// Counts to-one relationships only. With a to-many first and then two to-one, those two have the
// indexes 0 and 1, which are also their places in an object's to-one ids.
int EntityDescription::toOneIndex(const QString& name) const
{
    const QList<const RelationshipDescription*> toOne = toOneRelationships();
    for (int i = 0; i < toOne.size(); ++i) {
        if (toOne.at(i)->name == name)
            return i;
    }
    return -1;
}

const EntityDescription* ObjectModel::entity(const QString& name) const
{
    const int index = entityIndex(name);
    return index < 0 ? nullptr : &_entities.at(index);
}

int ObjectModel::entityIndex(const QString& name) const
{
    for (int i = 0; i < _entities.size(); ++i) {
        if (_entities.at(i).name() == name)
            return i;
    }
    return -1;
}

// The copy of title is title:folded. The colon makes quoting necessary wherever the name is used
// in SQL.
QString ObjectModel::foldedColumn(const QString& attribute)
{
    return attribute + QStringLiteral(":folded");
}

QString ObjectModel::quoted(const QString& identifier)
{
    QString text = identifier;
    // A quote inside a name is doubled, as SQL asks, so a"b becomes "a""b" and cannot end the
    // identifier early.
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The tables come before the indexes, which need them to exist. Among the tables the order is
// free, since SQLite does not look for a referenced table when creating one.
QStringList ObjectModel::schemaStatements() const
{
    QStringList statements;
    for (const EntityDescription& entity : _entities) {
        // Ids are never used again, so whatever still holds a deleted row's id
        // never reaches a new row.
        QStringList columns { QStringLiteral("\"id\" INTEGER PRIMARY KEY AUTOINCREMENT") };
        for (const AttributeDescription& attribute : entity.attributes()) {
            const char* type = attribute.type == AttributeType::String
                ? "TEXT"
                : (attribute.type == AttributeType::Integer ? "INTEGER" : "BLOB");
            columns.append(quoted(attribute.name) + QLatin1Char(' ') + QLatin1String(type));
            if (attribute.keepsFoldedCopy)
                columns.append(quoted(foldedColumn(attribute.name)) + QStringLiteral(" TEXT"));
        }
        for (const RelationshipDescription* relationship : entity.toOneRelationships()) {
            // Deleting the destination either deletes this row too or empties the reference.
            // SQLite acts on these clauses only while foreign keys are enabled on the connection.
            columns.append(
                QStringLiteral("%1 INTEGER REFERENCES %2(\"id\")%3")
                    .arg(quoted(relationship->name), quoted(relationship->destination),
                        relationship->cascadeFromDestination ? QStringLiteral(" ON DELETE CASCADE")
                                                             : QStringLiteral(" ON DELETE SET NULL")));
        }
        statements.append(QStringLiteral("CREATE TABLE %1 (%2)")
                              .arg(quoted(entity.name()), columns.join(QStringLiteral(", "))));
    }
    for (int i = 0; i < _indexes.size(); ++i) {
        const IndexDescription& index = _indexes.at(i);
        QStringList columns;
        for (const QString& column : index.columns) {
            // The suffix has 7 characters. It is cut off and put back by foldedColumn, so the name
            // is built in the same way as in the table.
            columns.append(column.endsWith(QStringLiteral(":folded"))
                    ? quoted(foldedColumn(column.chopped(7)))
                    : quoted(column));
        }
        // The number is the position among the indexes of the whole model, which keeps names
        // distinct: the third index, if on Note, is Note_index_2.
        statements.append(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                              .arg(quoted(QStringLiteral("%1_index_%2").arg(index.entity).arg(i)),
                                  quoted(index.entity), columns.join(QStringLiteral(", "))));
    }
    return statements;
}

} // namespace platform
