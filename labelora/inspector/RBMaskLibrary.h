// The mask library shipped with the application: an object store of masks
// ("MaskObject", each with its picture in a "MaskData"), opened read-only the
// first time the masks are asked for and fetched in the order of their index.
#pragma once

#include "platform/foundation/Error.h"
#include "platform/store/ObjectContext.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

extern const QString RBMaskLibraryResourceName; // "Masks Library"
extern const QString RBMaskObjectEntity; // "MaskObject"
extern const QString RBMaskDataEntity; // "MaskData"

class RBMaskLibrary {
public:
    using MaskRef = std::shared_ptr<platform::StoredObject>;

    // The store at the path; an empty path means the bundle resource.
    explicit RBMaskLibrary(const QString& path = {});

    // The entities the application reads: names, thumbnails, indexes, softness and pictures.
    static std::shared_ptr<const platform::ObjectModel> managedObjectModel();
    // The store, opened on first use; null (with the error filled once) when it cannot be.
    std::shared_ptr<platform::PersistentStore> persistentStoreCoordinator(platform::Error* error);
    // The context over the store; null when the store could not be opened.
    platform::ObjectContext* managedObjectContext(platform::Error* error);

    // Every mask, sorted by "index"; none with the error when the store or the fetch fails.
    std::optional<QList<MaskRef>> fetchMasks(platform::Error* error);
    // The sort of the list: 1 when a's index is greater, else -1 (never "the same").
    static int compareMaskIndex(const MaskRef& a, const MaskRef& b);

    // What the application reads of a mask.
    static QString name(const MaskRef& mask);
    static QByteArray thumbnail(const MaskRef& mask);
    static QByteArray imageData(const MaskRef& mask);
    static qint64 defaultSoftness(const MaskRef& mask);

private:
    QString _path;
    bool _triedToOpen = false;
    std::shared_ptr<platform::PersistentStore> _store;
    std::unique_ptr<platform::ObjectContext> _context;
};
