// The library's own bundle: <prefix>/share/Vellumark/ beside the folder that
// holds the library file, with the string table "Vellumark" and the licence
// documents.
#pragma once

#include "platform/foundation/Bundle.h"

#include <QString>

namespace VellumarkBundle {

const platform::Bundle& bundle();

// The text for the English key in the table "Vellumark"; the key when missing.
QString localizedString(const QString& key);

} // namespace VellumarkBundle
