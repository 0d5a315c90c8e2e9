// The kit library folder: $XDG_DATA_HOME/Varimel/Vellumark Library.vellumarklib
// with the kit packages in "Kits" and the store file "data".
#pragma once

#include "platform/foundation/Error.h"

#include <QString>

// The library folder's path, set when a browser controller is made.
extern QString YTLibraryPath;

// Sets YTLibraryPath and creates the maker's folder, the library folder and
// its Kits folder where they are missing.
bool YTCreateLibraryFolders(platform::Error* error = nullptr);
