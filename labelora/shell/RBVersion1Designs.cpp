/*
 * Finds first-version design packages below the designs folder, shrinks their previews and renames
 * each to the extension of its kind. One method chooses the folders to search, the next reads the
 * kind from a folder's name and gathers its designs, and the last converts a single package. The
 * user is asked when the first design turns up, and _convertingV1Files carries a yes over to the
 * folders that follow. A no points RBDesignsFolderPath at the designs inside the application and
 * ends the walk with the setting unchanged.
 */
#include "labelora/shell/RBVersion1Designs.h"
#include "labelora/shell/RBStringTables.h"

#include "frameworks/QKAppKit/QKProgressWindow.h"
#include "labelora/shell/RBAppController.h"
#include "labelora/shell/RBSettings.h"

#include "platform/appkit/Alert.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/FileOperations.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ImageWriting.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

namespace {

constexpr int maximumPreviewSide = 120;
constexpr qint64 maximumPreviewBytes = qint64(64) << 20;
const QString checkSetting = QStringLiteral("Check For Version 1 Files");

// The entries of a folder in name order, links left out.
QStringList sortedEntries(const QString& folder)
{
    const QStringList names
        = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden, QDir::Name);
    QStringList paths;
    for (const QString& name : names)
        paths.append(QDir(folder).filePath(name));
    return paths;
}

// isDir() follows links, so links are ruled out separately. Packages are folders on disk too, and
// leaving them out keeps the walk from searching inside a document.
bool isPlainFolder(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir() && !info.isSymLink() && !RBVersion1Designs::isPackage(path);
}

// Every version-1 design below the folder, depth first in name order; packages are not entered.
void collectDesigns(const QString& folder, QStringList& designs)
{
    for (const QString& path : sortedEntries(folder)) {
        const QFileInfo info(path);
        // The suffix is tested before the folder test, so a design is listed and not entered. A
        // plain file with this suffix is listed as well; updateVersion1FileAtPath turns it away.
        if (info.suffix() == QLatin1String("quomh"))
            designs.append(path);
        else if (isPlainFolder(path))
            collectDesigns(path, designs);
    }
}

// The shrunk preview of the package as JPEG data, or empty when it stays.
QByteArray shrunkPreview(const QString& package, QString* oldPreview)
{
    // The GIF comes first, and the first regular file found decides alone: if it cannot be read or
    // is small enough already, the result is empty and the other name is not tried.
    for (const char* name : { "Preview.gif", "Preview.jpg" }) {
        const QString path = QDir(package).filePath(QString::fromLatin1(name));
        const QFileInfo info(path);
        if (info.isSymLink() || !info.isFile())
            continue;
        *oldPreview = path;
        const std::optional<QByteArray> data = platform::readRegularFile(path, maximumPreviewBytes);
        QImage image;
        if (!data || !image.loadFromData(*data))
            return {};
        const QSize size = RBVersion1Designs::convertedPreviewSize(image.size());
        if (size == image.size())
            return {};
        QImage scaled(size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, and the picture may have see-through parts that
        // drawing would not cover.
        scaled.fill(Qt::transparent);
        QPainter painter(&scaled);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(QPoint(0, 0), size), image);
        // The painter has to let go of the image before it is encoded.
        painter.end();
        return platform::JPEGRepresentation(scaled, 0.7);
    }
    return {};
}

} // namespace

RBVersion1Designs::RBVersion1Designs(NewDocument newDocument)
    : _newDocument(std::move(newDocument))
{
}

RBVersion1Designs::~RBVersion1Designs() = default;

bool RBVersion1Designs::isPackage(const QString& path)
{
    const QFileInfo info(path);
    return info.isDir()
        && (RBAppController::isDesignOrWorkOrderExtension(info.suffix()) || info.suffix() == QLatin1String("vellumark"));
}

QSize RBVersion1Designs::convertedPreviewSize(const QSize& size)
{
    const int w = size.width();
    const int h = size.height();
    if (w <= maximumPreviewSide && h <= maximumPreviewSide)
        return size;
    // The longer side becomes 120: 400 × 300 gives 120 × 90, and 300 × 400 gives 90 × 120.
    // Whole-number division would turn 1000 × 5 into a height of 0, so 1 is the least. A square
    // takes the last line, where h is above 120 and cannot divide by zero.
    if (w > h)
        return { maximumPreviewSide, std::max(1, h * maximumPreviewSide / w) };
    return { std::max(1, w * maximumPreviewSide / h), maximumPreviewSide };
}

void RBVersion1Designs::updateVersion1TemplateFiles()
{
    const QString designs = RBDesignsFolderPath;
    if (!isPlainFolder(designs))
        return;
    for (const QString& path : sortedEntries(designs)) {
        if (!isPlainFolder(path))
            continue;
        // "Matched Sets" is searched as one folder. For other folders the subfolders are handed on
        // one by one, because their names give the kind of design.
        QStringList folders;
        if (QFileInfo(path).fileName() == QLatin1String("Matched Sets")) {
            folders.append(path);
        } else {
            for (const QString& inner : sortedEntries(path))
                if (isPlainFolder(inner))
                    folders.append(inner);
        }
        // False means the user chose to convert later. The question comes before the progress
        // window is made, so there is no sheet to end on this return.
        for (const QString& folder : folders)
            if (!processVersion1FilesAtPath(folder))
                return;
    }
    // The window exists only when at least one design was found. The sheet is ended before its
    // object goes.
    if (_conversionProgressWindow) {
        _conversionProgressWindow->endSheet();
        _conversionProgressWindow.reset();
    }
    // Reached when no old design was found, too. Results for single designs are not looked at, so
    // one that could not be renamed does not keep the setting on.
    platform::UserDefaults::standardUserDefaults().setBool(false, checkSetting);
    if (_newDocument)
        _newDocument();
}

bool RBVersion1Designs::askToConvert()
{
    platform::Alert alert;
    alert.setMessageText(RBDialogString(QStringLiteral("Convert your ready-made designs?")));
    alert.setInformativeText(
        RBDialogString(QStringLiteral("This version of the software uses a new file format. Your ready-made designs "
                                    "must be converted before they can be used. This may take several minutes. "))
        + QStringLiteral("\r\r")
        + RBDialogString(QStringLiteral(
            "Note: once you convert your files, you will no longer be able to see them in older versions of this "
            "application."))
        + QStringLiteral("\r\r") + RBDialogString(QStringLiteral("Do you want convert them now?")));
    alert.addButtonWithTitle(RBDialogString(QStringLiteral("Convert Now")));
    alert.addButtonWithTitle(RBDialogString(QStringLiteral("Convert Later")));
    // The answer goes by the order in which the buttons were added: swapping the two calls above
    // would swap yes and no.
    return alert.runModal() == platform::AlertFirstButtonReturn;
}

bool RBVersion1Designs::processVersion1FilesAtPath(const QString& folder)
{
    // Takes off a trailing slash, without which the file name would be empty and the endings below
    // would not match.
    const QString cleaned = QDir::cleanPath(folder);
    const QString last = QFileInfo(cleaned).fileName();
    // An ending is enough for labels and envelopes, so "Mailing Labels" counts as well, while
    // matched sets and contact lists need the exact name. What fits none of these is letterhead.
    const bool isLabel = cleaned.endsWith(QLatin1String("Labels"));
    const bool isEnvelope = cleaned.endsWith(QLatin1String("Envelopes"));
    const bool isMatchedSet = last == QLatin1String("Matched Sets");
    const bool isContactList = last == QLatin1String("Contact Lists");
    const bool isLetterhead = !isLabel && !isEnvelope && !isMatchedSet && !isContactList;

    QStringList designs;
    // The list is complete before the first rename, so packages that change their names do not
    // disturb the walk.
    collectDesigns(cleaned, designs);
    for (const QString& design : designs) {
        if (!_convertingV1Files) {
            if (!askToConvert()) {
                const platform::Bundle& bundle = platform::Bundle::mainBundle();
                QString resources = QDir(bundle.resourcePath()).filePath(QStringLiteral("Designs"));
                // Where no "Designs" folder ships, the application's own designs folder.
                if (!QFileInfo(resources).isDir())
                    resources = QDir(bundle.resourcePath()).filePath(QStringLiteral("Designs3"));
                // From here on the designs folder is the one inside the application. The flag
                // stays false, so a later call that meets an old design asks again.
                RBDesignsFolderPath = resources + QLatin1Char('/');
                if (_newDocument)
                    _newDocument();
                return false;
            }
            _conversionProgressWindow = std::make_unique<QKProgressWindow>();
            _conversionProgressWindow->setTitle(RBDialogString(QStringLiteral("Converting ready-made designs")));
            _conversionProgressWindow->setMaxValue(10);
            _conversionProgressWindow->setIndeterminate(true);
            _conversionProgressWindow->beginSheet(nullptr);
            // Stays set after the walk, so later folders and later calls on this object convert
            // without asking.
            _convertingV1Files = true;
        }
        updateVersion1FileAtPath(design, isLabel, isEnvelope, isLetterhead, isContactList, isMatchedSet);
    }
    return true;
}

bool RBVersion1Designs::updateVersion1FileAtPath(const QString& path, bool isLabel, bool isEnvelope,
    bool isLetterhead, bool isContactList, bool isMatchedSet)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isDir())
        return false;

    // 1. The preview, written beside the old one before anything moves.
    QString oldPreview;
    const QByteArray preview = shrunkPreview(path, &oldPreview);
    QString writtenPreview;
    if (!preview.isEmpty()) {
        writtenPreview = platform::siblingTemporaryPath(QDir(path).filePath(QStringLiteral("Preview.jpg")),
            QStringLiteral("convert"));
        // A preview that cannot be written does not stop the conversion: the design is then
        // renamed with its old picture.
        if (!platform::writeNewFile(writtenPreview, preview, nullptr, platform::FileAccess::Shared))
            writtenPreview.clear();
    }

    // 2., 3. The kind, for a matched set from the design's own name.
    const QString base = QDir(info.path()).filePath(info.completeBaseName());
    // In a matched set the folder says nothing about the kind. "Spring Envelope" becomes quomev
    // and "Spring Card" becomes quompg; a name with both words becomes quomlb, since labels are
    // tested first.
    if (isMatchedSet) {
        const QString name = info.completeBaseName();
        isLabel = name.contains(QLatin1String("Label"));
        isEnvelope = name.contains(QLatin1String("Envelope"));
    }
    const QString extension = isLabel ? QStringLiteral("quomlb")
        : isEnvelope                  ? QStringLiteral("quomev")
        : isContactList               ? QStringLiteral("quomcl")
                                      : QStringLiteral("quompg");

    // 4. The rename; when it fails the design stays as it was.
    const QString converted = base + QLatin1Char('.') + extension;
    // An existing design with the new name is not overwritten. The rename then fails, and the new
    // preview is taken out of the package again.
    if (!platform::moveItemNoReplace(path, converted)) {
        if (!writtenPreview.isEmpty())
            platform::removeItemAtPath(writtenPreview);
        return false;
    }
    if (!writtenPreview.isEmpty()) {
        // The package has moved, so the paths inside it are built anew from its new name.
        const QString movedPreview = QDir(converted).filePath(QFileInfo(writtenPreview).fileName());
        const QString finalPreview = QDir(converted).filePath(QStringLiteral("Preview.jpg"));
        const QString movedOld = QDir(converted).filePath(QFileInfo(oldPreview).fileName());
        if (const auto replaced = platform::replaceItem(movedPreview, finalPreview)) {
            if (!replaced->isEmpty())
                platform::removeItemAtPath(*replaced);
            // An old Preview.gif is now left over and goes. An old Preview.jpg has the same path
            // as the new picture, so removing it here would delete the result.
            if (movedOld != finalPreview)
                platform::removeItemAtPath(movedOld);
        } else {
            platform::removeItemAtPath(movedPreview);
        }
    }
    // True means the package has its new name, whether or not the preview could be replaced.
    return true;
}
