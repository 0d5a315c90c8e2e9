// Pictures of a graphic read from files: the fill picture and the two masks
// loaded by path, with the path kept beside the picture.
#include "labelora/model/RBGraphic.h"
#include "labelora/model/RBPictureData.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString expandedPath(const QString& path)
{
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        return QDir::cleanPath(QDir::homePath() + path.mid(1));
    return QDir::cleanPath(path);
}

} // namespace

void RBGraphic::setImageFile(const QString& path, int type)
{
    if (type < 0 || type > 2)
        return;
    // 1. Every kind's path comes back with undo, also when nothing loads.
    for (int kind = 0; kind <= 2; ++kind)
        registerUndo([old = imageFilePathOfType(kind), kind](RBGraphic& g) { g.setImageFile(old, kind); });
    // 2.
    if (path.isEmpty()) {
        setImageFilePathField(QString(), type);
        return;
    }
    // 3.-4.
    const QString file = expandedPath(path);
    if (!QFileInfo(file).isFile())
        return;
    // A PDF keeps its vectors for output.
    const platform::ImageRef picture = rbpictures::imageFromFile(file);
    if (!picture || picture->bitmap().isNull())
        return;
    // 5.-6.
    setPicture(picture, type);
    setImageFilePathField(file, type);
    if (type == 0)
        downsampleFillImage(false);
}

void RBGraphic::setImageFilePath(const QString& path, bool copyImageFile, bool locateMask, int type)
{
    if (!copyImageFile) {
        setImageFilePathField(path, type);
        return;
    }
    setImageFile(path, type);
    if (locateMask)
        locateMaskForFile(path);
}
