// The text library's object store: one entity, TextObject (index, textData),
// in the SQLite file "Text Library". A missing file is made from the starter
// library, copied beside it and renamed into place. The file is outside input
// (copied or restored by the user), so it is first read in SQLite's
// defensive mode and used only when its schema is exactly ours and its
// quick check passes; any other file is refused untouched.
#pragma once

#include "platform/foundation/Error.h"
#include "platform/store/ObjectModel.h"
#include "platform/store/PersistentStore.h"

#include <QString>

#include <memory>

namespace RBTextLibraryStore {

extern const QString TextObjectEntity; // "TextObject"
extern const QString IndexKey; // "index"
extern const QString TextDataKey; // "textData"

std::shared_ptr<const platform::ObjectModel> model();

// The largest text or blob a library file may hold.
constexpr int maximumValueLength = 64 * 1024 * 1024;

// Reads the file without changing it: true when it is a library of the
// model's schema (tables, indexes and version exactly ours, no trigger or
// view) that passes SQLite's quick check. Otherwise an error naming the file.
bool checkOutsideFile(
    const QString& path, const platform::ObjectModel& model, platform::Error* error = nullptr);

// Copies the starter beside path and renames it into place; a file already
// at path stays.
bool installStarter(const QString& starterPath, const QString& path, platform::Error* error = nullptr);

// The store at path, made from the starter when missing; null with an error
// when the file is refused or cannot be opened.
std::shared_ptr<platform::PersistentStore> open(
    const QString& path, const QString& starterPath, platform::Error* error = nullptr);

} // namespace RBTextLibraryStore
