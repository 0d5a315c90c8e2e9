// The user's saved custom layouts: "Custom.plist" in the application-support
// folder, an array of label layout records in points, in menu order.
#pragma once

#include "platform/foundation/Error.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace rbcustomlayouts {

// The file's name in the application-support folder.
extern const QString CustomLayoutsFileName; // "Custom.plist"

// The layouts of the file; an empty list without a file. A file that cannot
// be read is moved aside (to "Custom.plist.unreadable", numbered when taken)
// with a warning, so that saving later never replaces it by an empty list.
// Records unsafe to lay out are left out with a warning.
QVariantList loadCustomLayouts(const QString& applicationSupportPath);
// Writes the list atomically; false and the error when it cannot.
bool saveCustomLayouts(
    const QVariantList& layouts, const QString& applicationSupportPath, platform::Error* error = nullptr);

// The first layout equal to the record in labelType, numRows and numColumns
// and, as single-precision numbers, in the seven lengths; -1 when none is.
qsizetype indexOfMatchingLayout(const QVariantList& layouts, const QVariantMap& record);

} // namespace rbcustomlayouts
