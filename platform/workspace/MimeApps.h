// The default application of a MIME type as the freedesktop MIME
// Applications Associations lists give it: the "Default Applications" group
// of the mimeapps.list files, desktop-specific lists before the general ones,
// the user's configuration before the system's. Setting a default writes the
// user's mimeapps.list, as `xdg-mime default` does.
#pragma once

#include "platform/foundation/Error.h"

#include <QString>
#include <QStringList>

namespace platform {

class MimeApps {
public:
    // The file id of the first listed default whose entry is installed,
    // visible and passes its TryExec test; empty when there is none.
    static QString defaultApplication(const QString& mimeType);
    // The mimeapps.list files in the order they are read.
    static QStringList listFiles();
    // The ids listed for the type in the "Default Applications" group of one file's text.
    static QStringList defaultsInList(const QByteArray& data, const QString& mimeType);

    // Makes the entry the first default of the type in $XDG_CONFIG_HOME/mimeapps.list,
    // keeping the rest of the file.
    static bool setDefaultApplication(const QString& mimeType, const QString& desktopFileId, Error* error = nullptr);
    // The list's text with the entry first for the type in "Default Applications".
    static QByteArray listWithDefault(const QByteArray& data, const QString& mimeType, const QString& desktopFileId);
};

} // namespace platform
