/*
 * Finds design packages on disk by folder structure and reads their previews. The expected tree is
 * group, project, size, template; templateFolders walks it level by level, templatesInFolder then
 * gathers the packages at any depth up to a limit, and templateThumbnail decodes one package's
 * picture. The name from sizeFolderName has to match the folder on disk. Symbolic links are
 * skipped at each level of these walks.
 */
#include "labelora/shell/RBTemplateFolders.h"

#include "labelora/model/RBDesignPackage.h"
#include "labelora/shell/RBLabelLayoutRecord.h"

#include <QBuffer>

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

namespace rbtemplates {

const QStringList designExtensions = { QStringLiteral("quomh"), QStringLiteral("quomlb"),
    QStringLiteral("quomev"), QStringLiteral("quompg"), QStringLiteral("quomcl"), QStringLiteral("quomar") };

namespace {

bool isPackage(const QFileInfo& info)
{
    // Judged by the name alone: the part after the last dot, compared case-sensitively. A plain
    // file with such an extension counts too.
    return designExtensions.contains(info.suffix());
}

QFileInfoList plainFolderInfos(const QString& folder)
{
    QFileInfoList folders;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!info.isSymLink() && !isPackage(info) && !info.fileName().startsWith(u'.'))
            folders.append(info);
    }
    return folders;
}

// The most that is read and decoded of a template's preview.
constexpr qint64 maximumPreviewBytes = 16 * 1024 * 1024;
constexpr int maximumPreviewSide = 16384;

// Depth limit for a walk of a designs tree.
constexpr int maximumDepth = 32;

void collect(const QString& folder, int depth, QStringList& templates)
{
    // The starting folder has depth 0, so folders down to depth 32 are still read.
    if (depth > maximumDepth)
        return;
    for (const QFileInfo& info :
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name)) {
        // Links are skipped first, so a link back to a parent folder cannot make the walk go
        // round.
        if (info.isSymLink())
            continue;
        // A package is a directory that is listed but not entered; its inner files do not show up
        // as templates.
        if (info.isDir() && !isPackage(info))
            collect(info.filePath(), depth + 1, templates);
        if (isPackage(info))
            templates.append(info.filePath());
    }
}

} // namespace

QStringList plainFolders(const QString& folder)
{
    QStringList paths;
    for (const QFileInfo& info : plainFolderInfos(folder))
        paths.append(info.filePath());
    return paths;
}

bool compareFileNames(const QString& a, const QString& b)
{
    return QFileInfo(a).fileName().compare(QFileInfo(b).fileName(), Qt::CaseInsensitive) < 0;
}

QString sizeFolderName(const QVariantMap& r)
{
    const QString width
        = rblayout::stripTrailingZerosFromString(r.value(QStringLiteral("labelWidth")).toString());
    QString height
        = rblayout::stripTrailingZerosFromString(r.value(QStringLiteral("labelHeight")).toString());
    // The zero goes in before the next step, so ".3333" becomes "0.3333" and then "0.333";
    // likewise "1.3333" becomes "1.333". The width is left as it is, and both must agree with the
    // folder names on disk.
    if (height.startsWith(u'.'))
        height.prepend(u'0');
    if (height.endsWith(QLatin1String(".3333")))
        height.chop(1);
    return QStringLiteral("%1x%2 %3")
        .arg(width, height, rblayout::usesInches(r) ? QStringLiteral("in") : QStringLiteral("mm"));
}

QStringList templateFolders(
    const QString& designsFolder, const QString& projectFolder, bool allProjects, const QString& sizeFolder)
{
    QStringList folders;
    for (const QFileInfo& group : plainFolderInfos(designsFolder)) {
        for (const QFileInfo& project : plainFolderInfos(group.filePath())) {
            if (!allProjects && project.fileName() != projectFolder)
                continue;
            // The path is built rather than listed, so the checks that plainFolderInfos makes for
            // links and directories are repeated here.
            const QFileInfo size(project.filePath() + u'/' + sizeFolder);
            if (!size.isDir() || size.isSymLink())
                continue;
            for (const QFileInfo& t : plainFolderInfos(size.filePath()))
                folders.append(t.filePath());
        }
    }
    // The folders come from several groups, so the order by name has to be made over the whole
    // list. Names that differ just in case compare as equal and have no fixed order between them.
    std::sort(folders.begin(), folders.end(), compareFileNames);
    return folders;
}

QStringList templatesInFolder(const QString& folder)
{
    QStringList templates;
    collect(folder, 0, templates);
    return templates;
}

QImage templateThumbnail(const QString& packagePath)
{
    // "Preview120.jpg" when it is a regular file of the package; else
    // "Preview.jpg" when present, else "Preview.gif", each only when regular.
    std::optional<QByteArray> data
        = RBDesignPackage::readEntry(packagePath, QStringLiteral("Preview120.jpg"), maximumPreviewBytes);
    if (!data) {
        // The choice goes by existence, not by success: a "Preview.jpg" that is there but cannot
        // be read gives no thumbnail, and the GIF is not tried.
        const QString name = QFileInfo::exists(packagePath + QStringLiteral("/Preview.jpg"))
            ? QStringLiteral("Preview.jpg")
            : QStringLiteral("Preview.gif");
        data = RBDesignPackage::readEntry(packagePath, name, maximumPreviewBytes);
    }
    if (!data)
        return {};
    // The buffer refers to the bytes in data without copying them, so data must outlive the
    // reader.
    QBuffer buffer(&*data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // The size is asked for before decoding, so an image that is too large, or whose size is
    // unknown, is turned down without its pixels being allocated.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || size.width() > maximumPreviewSide
        || size.height() > maximumPreviewSide)
        return {};
    // A 16000 by 100 picture scales to 120 by 0 in whole numbers; expandedTo makes that 120 by 1.
    // Small pictures are enlarged: 60 by 30 becomes 120 by 60.
    reader.setScaledSize(size.scaled(120, 120, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return reader.read();
}

} // namespace rbtemplates
