/*
 * Lists folders and pictures straight from the disk on each call; only the set of readable
 * suffixes is kept. A picture is told by its suffix alone, without opening the file.
 */
#include "frameworks/VARureru/QKPictureFolders.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>

#include <algorithm>

namespace QKPictureFolders {

namespace {

// Built once, on first use, in lower case, so callers must lower the suffix before looking it up.
const QSet<QString>& pictureSuffixes()
{
    static const QSet<QString> suffixes = [] {
        QSet<QString> set;
        for (const QByteArray& format : QImageReader::supportedImageFormats())
            set.insert(QString::fromLatin1(format).toLower());
        return set;
    }();
    return suffixes;
}

void sortByName(QStringList& paths)
{
    // Compares names as plain text, not by number: "Paris 10" comes before "paris 2", since '1'
    // sorts before '2'.
    std::sort(paths.begin(), paths.end(), [](const QString& a, const QString& b) {
        return QString::compare(QFileInfo(a).fileName(), QFileInfo(b).fileName(), Qt::CaseInsensitive) < 0;
    });
}

} // namespace

QStringList foldersUnder(const QString& root)
{
    // A missing root gives an empty list, not a list holding just the root.
    if (!QFileInfo(root).isDir())
        return {};
    QStringList folders;
    QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext())
        folders.append(it.next());
    std::sort(folders.begin(), folders.end(),
        [](const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    // Added after sorting, so the root stays first.
    folders.prepend(QDir::cleanPath(root));
    return folders;
}

bool isPictureFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && !info.isSymLink() && pictureSuffixes().contains(info.suffix().toLower());
}

QStringList picturesInFolder(const QString& folder, const QString& search)
{
    QStringList pictures;
    const QDir dir(folder);
    // Hidden files are left out too, since the filter does not ask for them.
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files | QDir::NoSymLinks)) {
        if (!pictureSuffixes().contains(info.suffix().toLower()))
            continue;
        if (!search.isEmpty() && !info.fileName().contains(search, Qt::CaseInsensitive))
            continue;
        pictures.append(info.filePath());
    }
    sortByName(pictures);
    return pictures;
}

bool folderHoldsPicture(const QString& root)
{
    if (!QFileInfo(root).isDir())
        return false;
    QDirIterator it(root, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // The first match ends the walk, so only a tree without pictures is read to its end.
        if (pictureSuffixes().contains(it.fileInfo().suffix().toLower()))
            return true;
    }
    return false;
}

} // namespace QKPictureFolders
