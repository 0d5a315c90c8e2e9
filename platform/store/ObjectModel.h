// The model of an object store: entities with typed attributes, to-one and
// to-many relations, and the indexes its queries need; it gives the schema.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

enum class AttributeType { String, Integer, Blob };

struct AttributeDescription {
    QString name;
    AttributeType type = AttributeType::String;
    // A folded copy (TextFolding) is kept beside the text, so searches that
    // ignore case and diacritics can read it instead of folding every row.
    bool keepsFoldedCopy = false;
};

struct RelationshipDescription {
    QString name;
    QString destination;
    // The to-one side holds the column; its inverse is the to-many side.
    bool toMany = false;
    QString inverse;
    // Deleting the destination of a to-one relation deletes this object too.
    bool cascadeFromDestination = false;
};

// An index over attribute or to-one relation names; a name followed by
// ":folded" means the attribute's folded copy.
struct IndexDescription {
    QString entity;
    QStringList columns;
};

class EntityDescription {
public:
    EntityDescription() = default;
    explicit EntityDescription(QString name)
        : _name(std::move(name))
    {
    }

    const QString& name() const { return _name; }
    const QList<AttributeDescription>& attributes() const { return _attributes; }
    const QList<RelationshipDescription>& relationships() const { return _relationships; }

    EntityDescription& addAttribute(const AttributeDescription& attribute);
    EntityDescription& addRelationship(const RelationshipDescription& relationship);

    // -1 when the entity has no such attribute.
    int attributeIndex(const QString& name) const;
    const RelationshipDescription* relationship(const QString& name) const;
    // The to-one relations in declaration order; each has a column.
    QList<const RelationshipDescription*> toOneRelationships() const;
    qsizetype toOneCount() const;
    int toOneIndex(const QString& name) const;

private:
    QString _name;
    QList<AttributeDescription> _attributes;
    QList<RelationshipDescription> _relationships;
};

class ObjectModel {
public:
    // The version is stored in the file; a file of another version is not opened.
    explicit ObjectModel(int version)
        : _version(version)
    {
    }

    int version() const { return _version; }
    const QList<EntityDescription>& entities() const { return _entities; }
    void addEntity(const EntityDescription& entity) { _entities.append(entity); }
    void addIndex(const IndexDescription& index) { _indexes.append(index); }

    const EntityDescription* entity(const QString& name) const;
    int entityIndex(const QString& name) const;

    // The statements that create the tables and indexes of an empty file.
    QStringList schemaStatements() const;

    // The column of an attribute's folded copy.
    static QString foldedColumn(const QString& attribute);
    static QString quoted(const QString& identifier);

private:
    int _version;
    QList<EntityDescription> _entities;
    QList<IndexDescription> _indexes;
};

} // namespace platform
