// The contents of new library entries: from a picture file (stored or
// linked) and from graphics copied out of a design.
#pragma once

#include "labelora/shell/RBLibraryStore.h"

#include "labelora/model/RBGraphicsStore.h"

#include <QVariantList>

#include <optional>

// The entry of the picture file, or nothing when the file is to be skipped:
// an extension that is no picture type, or bytes that are no readable picture.
// Copied EPS is stored as PDF.
std::optional<RBLibraryEntryContents> RBEntryForImageFile(const QString& path, bool copyFile);
// One entry of the graphics, of type 2 whatever their role (the role stays in
// the graphics), with their picture bytes and a thumbnail drawn at the zoom.
RBLibraryEntryContents RBEntryForGraphics(const RBLayer& graphics, double zoom);

// The picture bytes of a multi-graphic entry: a list with, per graphic, its
// fill picture's bytes or "No File"; empty when none has a picture.
QByteArray RBImageFileDataForGroup(const RBLayer& graphics);
// That list read back; empty for anything else.
QVariantList RBImageFileArrayForData(const QByteArray& data);
