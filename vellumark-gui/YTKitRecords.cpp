/*
 * Copies a kit's metadata and images into the attributes of stored objects. The kit's record takes
 * its own attributes from the metadata and its summaries from the images, while each image fills a
 * record of its own. Lists are flattened into one text joined by "|", and image values pass
 * through the same display conversion for both kinds of record, so a summary entry on the kit
 * matches the text on its objects. The fill functions write separate attributes and read none
 * back, so they can run in any order.
 */
#include "vellumark-gui/YTKitRecords.h"

#include "Vellumark/source/Framework/VellumarkConstants.h"

#include "frameworks/RUDazizodazi/ColorExtensions.h"
#include "platform/foundation/Uuid.h"

#include <utility>

namespace {

QString display(const QString& value)
{
    return VellumarkImage::convertValueStringToDisplayString(value);
}

// Keeps first-seen order, which a set would lose; the search is linear and suits short lists.
void appendDistinct(QStringList& list, const QString& text)
{
    if (!list.contains(text))
        list.append(text);
}

} // namespace

QString combinedStringFromArray(const QStringList& array)
{
    // The literal is empty but not null, so an empty list is stored as a text and not as a missing
    // value.
    return array.isEmpty() ? QStringLiteral("") : array.join(QLatin1Char('|'));
}

QString englishNameForKitType(const QString& kitType)
{
    // The table holds the addresses of the constants, so their values are read at each comparison
    // and not copied when the table is built on the first call.
    static const QList<std::pair<const QString*, const char*>> names = {
        { &VKAlphabetKitType, "Alphabet" },
        { &VKCompleteKitType, "Complete Kit" },
        { &VKEmbellishmentKitType, "Embellishments" },
        { &VKOverlayKitType, "Overlays" },
        { &VKPaperKitType, "Paper" },
        { &VKQuickAlbumKitType, "Quick Album" },
        { &VKQuickPageKitType, "Quick Page" },
        { &VKStampKitType, "Stamps" },
        { &VKTextureKitType, "Textures" },
        { &VKWordArtKitType, "Word Art" },
    };
    for (const auto& [value, name] : names) {
        if (*value == kitType)
            return QString::fromLatin1(name);
    }
    return QStringLiteral("");
}

QString kitSizeTextForKitSize(const QString& kitSize)
{
    if (kitSize == VK12x12KitSize)
        return QStringLiteral("12x12 inches");
    if (kitSize == VKLetterKitSize)
        return QStringLiteral("8.5x11 inches");
    if (kitSize == VK4x6KitSize)
        return QStringLiteral("4x6 inches");
    // Not applicable is a known value and gets a text of its own; only an unknown size ends in the
    // empty text.
    if (kitSize == VKNotApplicableKitSize)
        return QStringLiteral("Other");
    return QStringLiteral("");
}

void fillKitRecord(platform::StoredObject& kit, const VellumarkInfo& info, const QString& filename)
{
    // The designer's name wins; the contact name stands in only when it is empty, and with neither
    // the author is stored as an empty text.
    QString author = info.designerName();
    if (author.isEmpty())
        author = info.designerContactName();
    kit.setValue(QStringLiteral("UID"), info.UUID());
    kit.setValue(QStringLiteral("name"), info.name());
    kit.setValue(QStringLiteral("filename"), filename);
    kit.setValue(QStringLiteral("author"), author.isEmpty() ? QStringLiteral("") : author);
    kit.setValue(QStringLiteral("kitType"), englishNameForKitType(info.kitType()));
    kit.setValue(QStringLiteral("kitSize"), kitSizeTextForKitSize(info.kitSize()));
    // A null description would be stored as a missing value, so it is turned into an empty text
    // first.
    kit.setValue(QStringLiteral("kitDescription"),
        info.description().isNull() ? QStringLiteral("") : info.description());
    kit.setValue(QStringLiteral("tagString"), combinedStringFromArray(info.tags()));
}

void fillObjectRecord(platform::StoredObject& object, const VellumarkImage& image)
{
    // The two lists run in parallel: the name at one position belongs to the colour at the same
    // position. Repeated names are therefore kept here, unlike in fillKitSummaries, because
    // dropping one would shift the pairs.
    QStringList secondaryNames;
    QStringList secondaryValues;
    for (const VellumarkColorEntry& entry : image.secondaryColors()) {
        secondaryNames.append(display(entry.name));
        secondaryValues.append(varimelStringRepresentation(entry.color));
    }
    // The identifier is new on each call, so filling the same object twice changes its UID; a
    // kit's UID comes from its metadata and stays the same.
    object.setValue(QStringLiteral("UID"), platform::uuidString());
    object.setValue(QStringLiteral("filename"), image.filename());
    object.setValue(QStringLiteral("name"), image.name());
    object.setValue(QStringLiteral("type"), display(image.type()));
    // An image without a subtype stores a null value here, where the other texts are stored as
    // they come from the conversion.
    object.setValue(
        QStringLiteral("subtype"), image.subtype().isEmpty() ? QVariant() : display(image.subtype()));
    object.setValue(QStringLiteral("orientation"), display(image.orientation()));
    object.setValue(QStringLiteral("paperType"), display(image.paperType()));
    // The number is stored as text, and a missing one as null, so a count of 0 is kept as "0" and
    // stays distinct from no count.
    object.setValue(QStringLiteral("numberOfPictures"),
        image.numberOfPictures() ? QVariant(QString::number(*image.numberOfPictures())) : QVariant());
    object.setValue(QStringLiteral("tagString"), combinedStringFromArray(image.tags()));
    object.setValue(QStringLiteral("primaryColorName"), display(image.primaryColorName()));
    object.setValue(QStringLiteral("primaryColorValue"), varimelStringRepresentation(image.primaryColor()));
    object.setValue(QStringLiteral("secondaryColorNames"), combinedStringFromArray(secondaryNames));
    object.setValue(QStringLiteral("secondaryColorValues"), combinedStringFromArray(secondaryValues));
}

void fillKitSummaries(platform::StoredObject& kit, const QList<std::shared_ptr<VellumarkImage>>& images)
{
    QStringList types;
    QStringList subtypes;
    QStringList primaryColors;
    QStringList secondaryColors;
    for (const auto& image : images) {
        // Images of types Paper, Stamps and Paper give "Paper|Stamps". An empty type or colour
        // name is not filtered and takes one entry of its own.
        appendDistinct(types, display(image->type()));
        if (!image->subtype().isEmpty()) {
            const QString subtype = display(image->subtype());
            // Tested a second time because a subtype that is not empty can still convert to an
            // empty display text.
            if (!subtype.isEmpty())
                appendDistinct(subtypes, subtype);
        }
        appendDistinct(primaryColors, display(image->primaryColorName()));
        for (const VellumarkColorEntry& entry : image->secondaryColors())
            appendDistinct(secondaryColors, display(entry.name));
    }
    // Written even when there are no images, so earlier summaries are replaced by empty texts.
    kit.setValue(QStringLiteral("typeString"), combinedStringFromArray(types));
    kit.setValue(QStringLiteral("subtypeString"), combinedStringFromArray(subtypes));
    kit.setValue(QStringLiteral("primaryColorString"), combinedStringFromArray(primaryColors));
    kit.setValue(QStringLiteral("secondaryColorString"), combinedStringFromArray(secondaryColors));
}
