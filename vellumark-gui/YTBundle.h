// VellumarkGUI's own bundle: <prefix>/share/VellumarkGUI/ beside the folder
// that holds the library file, with the string tables "DialogStrings" and
// "Vellumark View", and the browser's images.
#pragma once

#include "platform/foundation/Bundle.h"

#include <QImage>
#include <QString>

namespace YTBundle {

const platform::Bundle& bundle();

// The text for the English key in "DialogStrings"; the key when missing.
QString dialogString(const QString& key);
// The text for the English key in "Vellumark View"; the key when missing.
QString viewString(const QString& key);
// The bundle image of that name (an extension such as ".tiff" names the same
// image); a null image when there is none. Loaded once and kept.
QImage image(const QString& name);

} // namespace YTBundle
