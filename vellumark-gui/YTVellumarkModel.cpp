/*
 * Describes the kit library's store: two entities, their string attributes, the relationship
 * between them and the indexes. The first call assembles the model, and later calls hand out the
 * same read-only object through a shared pointer. Entities, attributes and relationships are tied
 * together by name alone, so a renamed one must be changed wherever its string appears, the index
 * lists included.
 */
#include "vellumark-gui/YTVellumarkModel.h"

using platform::AttributeDescription;
using platform::AttributeType;
using platform::EntityDescription;
using platform::IndexDescription;
using platform::ObjectModel;

const QString YTKitEntity = QStringLiteral("Kit");
const QString YTObjectEntity = QStringLiteral("Object");

namespace {

// The attributes that searches compare ignoring case and diacritics keep a folded copy.
AttributeDescription text(const char* name, bool searched = false)
{
    return { QString::fromLatin1(name), AttributeType::String, searched };
}

} // namespace

std::shared_ptr<const ObjectModel> YTVellumarkModel()
{
    // The lambda runs once, on the first call; C++ makes other threads that arrive meanwhile wait
    // for it, so callers never see a half-built model.
    static const std::shared_ptr<const ObjectModel> model = [] {
        auto made = std::make_shared<ObjectModel>(1);
        EntityDescription kit(YTKitEntity);
        kit.addAttribute(text("UID"))
            .addAttribute(text("name", true))
            .addAttribute(text("filename"))
            .addAttribute(text("author", true))
            .addAttribute(text("kitType"))
            .addAttribute(text("kitSize"))
            .addAttribute(text("kitDescription", true))
            .addAttribute(text("tagString", true))
            .addAttribute(text("typeString"))
            .addAttribute(text("subtypeString"))
            .addAttribute(text("primaryColorString"))
            .addAttribute(text("secondaryColorString"));
        // The two sides name each other: objects gives kit as its inverse, and kit below gives
        // objects. A rename has to be made on both.
        kit.addRelationship({ QStringLiteral("objects"), YTObjectEntity, true, QStringLiteral("kit") });
        EntityDescription object(YTObjectEntity);
        object.addAttribute(text("UID"))
            .addAttribute(text("filename"))
            .addAttribute(text("name", true))
            .addAttribute(text("type"))
            .addAttribute(text("subtype"))
            .addAttribute(text("orientation"))
            .addAttribute(text("paperType"))
            .addAttribute(text("numberOfPictures"))
            .addAttribute(text("tagString", true))
            .addAttribute(text("primaryColorName"))
            .addAttribute(text("primaryColorValue"))
            .addAttribute(text("secondaryColorNames"))
            .addAttribute(text("secondaryColorValues"));
        object.addRelationship(
            { QStringLiteral("kit"), YTKitEntity, false, QStringLiteral("objects"), true });
        made->addEntity(kit);
        made->addEntity(object);
        for (const QStringList& columns : { QStringList { "UID" }, QStringList { "filename" },
                 QStringList { "author" }, QStringList { "name" } })
            made->addIndex(IndexDescription { YTKitEntity, columns });
        // Here kit is the object's relationship rather than one of its attributes, and the order
        // within a pair counts: kit comes before type.
        for (const QStringList& columns : { QStringList { "kit", "type" }, QStringList { "type", "subtype" },
                 QStringList { "primaryColorName" } })
            made->addIndex(IndexDescription { YTObjectEntity, columns });
        return made;
    }();
    return model;
}
