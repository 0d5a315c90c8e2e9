/*
 * Opens the mask store lazily and reads masks from it. fetchMasks asks for the context, which asks
 * for the store, which uses the shared object model; a failure at any stage comes back as an empty
 * result. The static readers then take single values out of a fetched mask.
 */
#include "labelora/inspector/RBMaskLibrary.h"

#include "platform/foundation/Bundle.h"
#include "platform/store/PersistentStore.h"

#include <algorithm>

const QString RBMaskLibraryResourceName = QStringLiteral("Masks Library");
const QString RBMaskObjectEntity = QStringLiteral("MaskObject");
const QString RBMaskDataEntity = QStringLiteral("MaskData");

namespace {

const QString NameKey = QStringLiteral("name");
const QString ThumbnailKey = QStringLiteral("thumbnail");
const QString IndexKey = QStringLiteral("index");
const QString MaskDataKey = QStringLiteral("maskData");
const QString ImageDataKey = QStringLiteral("imageData");
const QString DefaultSoftnessKey = QStringLiteral("defaultSoftness");

} // namespace

RBMaskLibrary::RBMaskLibrary(const QString& path)
    : _path(path)
{
}

std::shared_ptr<const platform::ObjectModel> RBMaskLibrary::managedObjectModel()
{
    using namespace platform;
    // Built once, on the first call, and shared by every library object afterwards.
    static const std::shared_ptr<const ObjectModel> model = [] {
        auto made = std::make_shared<ObjectModel>(1);
        EntityDescription mask(RBMaskObjectEntity);
        mask.addAttribute({ NameKey })
            .addAttribute({ ThumbnailKey, AttributeType::Blob })
            .addAttribute({ IndexKey, AttributeType::Integer })
            .addAttribute({ DefaultSoftnessKey, AttributeType::Integer });
        // The two relationships name each other: "maskData" leads from a mask to its picture,
        // "masks" leads back. Renaming one means changing both.
        mask.addRelationship({ MaskDataKey, RBMaskDataEntity, false, QStringLiteral("masks") });
        EntityDescription data(RBMaskDataEntity);
        data.addAttribute({ ImageDataKey, AttributeType::Blob });
        data.addRelationship({ QStringLiteral("masks"), RBMaskObjectEntity, true, MaskDataKey });
        made->addEntity(mask);
        made->addEntity(data);
        return made;
    }();
    return model;
}

std::shared_ptr<platform::PersistentStore> RBMaskLibrary::persistentStoreCoordinator(platform::Error* error)
{
    // One attempt only: after a failure later calls return null at once and leave the error
    // untouched, so the first caller has to report it.
    if (_triedToOpen)
        return _store;
    _triedToOpen = true;
    const QString path = _path.isEmpty()
        ? platform::Bundle::mainBundle().pathForResource(RBMaskLibraryResourceName, QString())
        : _path;
    if (path.isEmpty()) {
        platform::setError(error,
            platform::Error::withDescription(QStringLiteral("RBMaskLibraryErrorDomain"), 4,
                QStringLiteral("The mask library \"%1\" is missing.").arg(RBMaskLibraryResourceName)));
        return nullptr;
    }
    _store = platform::PersistentStore::openReadOnly(managedObjectModel(), path, error);
    return _store;
}

platform::ObjectContext* RBMaskLibrary::managedObjectContext(platform::Error* error)
{
    // Created only once a store exists. The library keeps ownership, so the returned pointer must
    // not outlive it.
    if (!_context)
        if (std::shared_ptr<platform::PersistentStore> store = persistentStoreCoordinator(error))
            _context = std::make_unique<platform::ObjectContext>(store);
    return _context.get();
}

std::optional<QList<RBMaskLibrary::MaskRef>> RBMaskLibrary::fetchMasks(platform::Error* error)
{
    platform::ObjectContext* context = managedObjectContext(error);
    if (!context)
        return std::nullopt;
    platform::FetchRequest request;
    request.entityName = RBMaskObjectEntity;
    std::optional<QList<MaskRef>> masks = context->executeFetchRequest(request, error);
    // A failed fetch gives nullopt, while a store without masks gives an empty list; callers can
    // tell the two apart.
    if (!masks) {
        context->rollback();
        return std::nullopt;
    }
    // For indexes 3, 1, 2 the result is 1, 2, 3. Masks with equal indexes compare false both ways
    // here and so keep their fetched order.
    if (masks->size() > 1)
        // Ordered by the comparison with the sides swapped, a strict order std::sort can use.
        std::stable_sort(masks->begin(), masks->end(),
            [](const MaskRef& a, const MaskRef& b) { return compareMaskIndex(b, a) > 0; });
    return masks;
}

// Equal indexes give -1 whichever way round they are passed, so testing for "< 0" would not be a
// valid order for a standard sort.
int RBMaskLibrary::compareMaskIndex(const MaskRef& a, const MaskRef& b)
{
    return a->value(IndexKey).toLongLong() > b->value(IndexKey).toLongLong() ? 1 : -1;
}

QString RBMaskLibrary::name(const MaskRef& mask)
{
    return mask->string(NameKey);
}

QByteArray RBMaskLibrary::thumbnail(const MaskRef& mask)
{
    return mask->value(ThumbnailKey).toByteArray();
}

QByteArray RBMaskLibrary::imageData(const MaskRef& mask)
{
    // The picture lives in a separate object; a mask without one yields an empty array.
    const MaskRef data = mask->relationship(MaskDataKey);
    return data ? data->value(ImageDataKey).toByteArray() : QByteArray();
}

qint64 RBMaskLibrary::defaultSoftness(const MaskRef& mask)
{
    return mask->value(DefaultSoftnessKey).toLongLong();
}
