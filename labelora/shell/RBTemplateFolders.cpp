#include "labelora/shell/RBTemplateFolders.h"

#include "labelora/shell/RBLabelLayoutRecord.h"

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
    return designExtensions.contains(info.suffix());
}

// Real folders only: no links, no packages, no names beginning with ".".
QFileInfoList plainFolders(const QString& folder)
{
    QFileInfoList folders;
    for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!info.isSymLink() && !isPackage(info) && !info.fileName().startsWith(u'.'))
            folders.append(info);
    }
    return folders;
}

// Depth limit for a walk of a designs tree.
constexpr int maximumDepth = 32;

void collect(const QString& folder, int depth, QStringList& templates)
{
    if (depth > maximumDepth)
        return;
    for (const QFileInfo& info :
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name)) {
        if (info.isSymLink())
            continue;
        if (info.isDir() && !isPackage(info))
            collect(info.filePath(), depth + 1, templates);
        if (isPackage(info))
            templates.append(info.filePath());
    }
}

} // namespace

QString sizeFolderName(const QVariantMap& r)
{
    const QString width
        = rblayout::stripTrailingZerosFromString(r.value(QStringLiteral("labelWidth")).toString());
    QString height
        = rblayout::stripTrailingZerosFromString(r.value(QStringLiteral("labelHeight")).toString());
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
    for (const QFileInfo& group : plainFolders(designsFolder)) {
        for (const QFileInfo& project : plainFolders(group.filePath())) {
            if (!allProjects && project.fileName() != projectFolder)
                continue;
            const QFileInfo size(project.filePath() + u'/' + sizeFolder);
            if (!size.isDir() || size.isSymLink())
                continue;
            for (const QFileInfo& t : plainFolders(size.filePath()))
                folders.append(t.filePath());
        }
    }
    std::sort(folders.begin(), folders.end(), [](const QString& a, const QString& b) {
        return QFileInfo(a).fileName().compare(QFileInfo(b).fileName(), Qt::CaseInsensitive) < 0;
    });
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
    for (const char* name : { "Preview120.jpg", "Preview.jpg", "Preview.gif" }) {
        const QFileInfo preview(packagePath + u'/' + QLatin1String(name));
        if (!preview.exists())
            continue;
        if (!preview.isFile() || preview.isSymLink())
            return {};
        QImageReader reader(preview.filePath());
        QSize size = reader.size();
        if (!size.isValid() || size.isEmpty())
            return {};
        reader.setScaledSize(size.scaled(120, 120, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
        return reader.read();
    }
    return {};
}

} // namespace rbtemplates
