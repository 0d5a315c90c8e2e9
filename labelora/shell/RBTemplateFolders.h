// The ready-made designs for a sheet: the size folder name of a paper record,
// the template folders found below a designs folder, the design packages in
// them, and their thumbnails.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace rbtemplates {

// The six design package extensions.
extern const QStringList designExtensions;

// "%@x%@ %@" from the stored label width and height and the unit; only the
// height gets a leading zero before "." and loses the last digit of ".3333".
QString sizeFolderName(const QVariantMap& cardStockRecord);

// The template folders for the size below designsFolder: group folders, then
// the project folders named projectFolder (every one when allProjects), then
// the size folder; sorted by name ignoring case. Links to folders and packages
// are not followed.
QStringList templateFolders(
    const QString& designsFolder, const QString& projectFolder, bool allProjects, const QString& sizeFolder);
// The sub-folders of a folder that are real folders: no links, no packages,
// no names beginning with ".".
QStringList plainFolders(const QString& folder);
// Orders paths by their last component, ignoring case.
bool compareFileNames(const QString& a, const QString& b);

// The design packages inside a folder, depth first, without following links.
QStringList templatesInFolder(const QString& folder);
// The thumbnail of a package: "Preview120.jpg", else "Preview.jpg", else
// "Preview.gif", read only when a regular file inside the package and decoded
// to fit 120 × 120; null without one.
QImage templateThumbnail(const QString& packagePath);

} // namespace rbtemplates
