// One item of an image browser view: what its cell shows and where its
// picture comes from. The picture is read on a worker thread, so an item
// names a file or gives a loader, never bytes read on the main thread.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace platform {

struct ImageBrowserItem {
    // Identifies the item across reloads; cached pictures are kept by it.
    QString imageUID;
    // The picture: the file at representationPath, or, when that is empty,
    // the bytes the loader answers (called on a worker thread, so it must
    // touch nothing of the main thread). Neither gives an empty cell.
    QString representationPath;
    std::function<QByteArray()> representationLoader;
    // A new version makes the view drop the cached picture and read it again.
    qint64 imageVersion = 0;
    QString imageTitle;
    QString imageSubtitle;
};

} // namespace platform
