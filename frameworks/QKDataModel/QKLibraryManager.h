// The libraries of this process: the local one, which Daymora, Tandrel and
// Chimewell share, and any added (subscriptions, servers).
#pragma once

#include "frameworks/QKDataModel/QKLibrary.h"

#include <QList>

extern const QString QKLocalLibraryFileName; // "Library.qkdb"

class QKLibraryManager {
public:
    static QKLibraryManager& sharedManager();

    // In $XDG_DATA_HOME/Varimel/ (folder mode 0700, file mode 0600).
    QKLibrary* localLibrary();
    static QString localLibraryPath();
    QList<QKLibrary*> libraries();
    // In a stable order, subscriptions last.
    QList<QKLibrary*> librariesSupportingModelMask(int mask);
    // Every library but the local one, in the order of `libraries`.
    QList<QKLibrary*> librariesOtherThanLocalLibrary();
    void addLibrary(std::unique_ptr<QKLibrary> library);
    void removeLibrary(QKLibrary* library);

private:
    QKLibraryManager() = default;
    void releaseLibraries();
    std::unique_ptr<QKLibrary> _local;
    std::vector<std::unique_ptr<QKLibrary>> _others;
};
