/*
 * Builds the object model that library stores are opened with: four entities in a chain, from
 * collection to category to entry to the entry's data. Each link is declared from both sides, and
 * the two declarations name each other as inverse. RBLibraryStore spells out the same attribute
 * and relationship names when it fetches and sets values, so a renamed one has to change there
 * too.
 */
#include "labelora/shell/RBLibraryModel.h"

const QString RBCollectionEntityName = QStringLiteral("Collection");
const QString RBCategoryEntityName = QStringLiteral("Category");
const QString RBObjectEntityName = QStringLiteral("Object");
const QString RBObjectDataEntityName = QStringLiteral("ObjectData");

std::shared_ptr<const platform::ObjectModel> RBLibraryObjectModel()
{
    using namespace platform;
    // Built on the first call and shared by later ones; a local static is initialised once, even
    // when threads arrive together.
    static const std::shared_ptr<const ObjectModel> model = [] {
        auto m = std::make_shared<ObjectModel>(1);
        EntityDescription collection(RBCollectionEntityName);
        collection.addAttribute({ QStringLiteral("name") });
        collection.addRelationship(
            { QStringLiteral("categories"), RBCategoryEntityName, true, QStringLiteral("collection") });
        EntityDescription category(RBCategoryEntityName);
        category.addAttribute({ QStringLiteral("name") });
        category.addRelationship({ QStringLiteral("collection"), RBCollectionEntityName, false,
            QStringLiteral("categories"), true });
        category.addRelationship(
            { QStringLiteral("objects"), RBObjectEntityName, true, QStringLiteral("category") });
        EntityDescription object(RBObjectEntityName);
        object.addAttribute({ QStringLiteral("index"), AttributeType::Integer })
            .addAttribute({ QStringLiteral("name") })
            .addAttribute({ QStringLiteral("thumbnail"), AttributeType::Blob })
            .addAttribute({ QStringLiteral("type"), AttributeType::Integer })
            .addAttribute({ QStringLiteral("filePath") });
        object.addRelationship(
            { QStringLiteral("category"), RBCategoryEntityName, false, QStringLiteral("objects"), true });
        // Declared with the same flag as categories and objects, so the data is looked up as a
        // list, of which RBLibraryStore::dataOf takes the first.
        object.addRelationship(
            { QStringLiteral("objectData"), RBObjectDataEntityName, true, QStringLiteral("object") });
        EntityDescription data(RBObjectDataEntityName);
        data.addAttribute({ QStringLiteral("graphicData"), AttributeType::Blob })
            .addAttribute({ QStringLiteral("imageData"), AttributeType::Blob });
        data.addRelationship(
            { QStringLiteral("object"), RBObjectEntityName, false, QStringLiteral("objectData"), true });
        m->addEntity(collection);
        m->addEntity(category);
        m->addEntity(object);
        m->addEntity(data);
        // The three indexed relationships are the ones RBLibraryStore filters by to find the
        // children of a collection, category or entry.
        m->addIndex({ RBCategoryEntityName, { QStringLiteral("collection") } });
        m->addIndex({ RBObjectEntityName, { QStringLiteral("category") } });
        m->addIndex({ RBObjectDataEntityName, { QStringLiteral("object") } });
        return m;
    }();
    return model;
}
