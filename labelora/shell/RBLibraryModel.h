// The object model of the graphics libraries (favourites and shapes):
// collections of categories of entries, each entry with its data.
#pragma once

#include "platform/store/ObjectModel.h"

#include <QString>

#include <memory>

extern const QString RBCollectionEntityName; // "Collection"
extern const QString RBCategoryEntityName; // "Category"
extern const QString RBObjectEntityName; // "Object"
extern const QString RBObjectDataEntityName; // "ObjectData"

// Kinds of entry (the `type` of an Object).
enum RBLibraryEntryType : qint64 {
    RBLibraryStoredPicture = 0,
    RBLibraryLinkedPicture = 1,
    RBLibraryGraphics = 2,
    RBFirstBuiltInShape = 9999,
    RBLastBuiltInShape = 10037,
};

// The model "RBElementsModel": deleting a collection deletes its categories,
// their entries and the entries' data.
std::shared_ptr<const platform::ObjectModel> RBLibraryObjectModel();
