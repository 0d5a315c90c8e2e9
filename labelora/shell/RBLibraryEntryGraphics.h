// A library entry turned back into graphics: pictures written to new
// temporary files, graphics rebuilt through the graphics reader.
#pragma once

#include "labelora/shell/RBLibraryStore.h"

#include "labelora/model/RBGraphicsStore.h"

#include <QSizeF>
#include <QString>

#include <optional>

// The graphics of a stored picture, a linked picture or stored graphics;
// nothing for a linked file that is gone, for unreadable data or another type.
// Pictures larger than the page come back at 90% of it on their limiting side.
std::optional<RBLayer> RBGraphicsForEntry(RBLibraryStore& store, const RBStoredObjectRef& entry,
    const QSizeF& pageSize, const QString& temporaryFolder);

// Writes the bytes to a new file of the folder named by the time ("%@%f",
// with the position appended when it is not negative); never an existing file.
std::optional<QString> RBWriteTemporaryPicture(
    const QString& folder, const QByteArray& bytes, qint64 position);
