// The pictures the photo browser offers: the folders under a root (the root
// first, then its sub-folders by path), the picture files of one folder
// filtered by name, and whether a root holds any picture at all.
#pragma once

#include <QString>
#include <QStringList>

namespace QKPictureFolders {

// Hidden folders and symbolic links are not followed, so a link cannot loop.
QStringList foldersUnder(const QString& root);
// A regular file whose suffix names a picture format that can be read.
bool isPictureFile(const QString& path);
// The pictures of the folder itself, by name ignoring case; a non-empty search
// keeps the names that contain it, ignoring case.
QStringList picturesInFolder(const QString& folder, const QString& search);
// The root exists and it or one of its folders holds a picture.
bool folderHoldsPicture(const QString& root);

} // namespace QKPictureFolders
