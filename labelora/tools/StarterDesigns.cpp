// Builds the designs that come with Labelora: one for the first sheet of each
// project of the card-stock catalogue and one for each of the five commonest
// address-label sizes ("Designs3"), a merge template ("Smart Templates") and a
// matched set of a label, an envelope and a letterhead ("Designs3/Matched
// Sets"). Each is written by the design package writer with its rendered
// previews, in the folders the new-design wizard looks in.
//
//   labelora-starter-designs <"Card Stocks" folder> <resource folder> <stamp file>
#include "labelora/model/RBDesignPackage.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBTextArea.h"
#include "labelora/output/RBContactServer.h"
#include "labelora/output/RBMergeEnvironment.h"
#include "labelora/output/RBPreformattedAddress.h"
#include "labelora/shell/RBLabelLayoutRecord.h"
#include "labelora/shell/RBTemplateFolders.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <memory>
#include <optional>

namespace {

// These names become folder levels in designPath.
const QString starterGroup = QStringLiteral("Labelora Basics");
const QString templateFolder = QStringLiteral("Basics");
const QString smartFolder = QStringLiteral("Smart Templates");

// The five commonest address-label sheets: 2.625 × 1, 4 × 1, 4 × 1.333, 4 × 2
// and 1.75 × 0.5 inches.
const QStringList commonAddressSheets = { QStringLiteral("5160"), QStringLiteral("5161"),
    QStringLiteral("5162"), QStringLiteral("5163"), QStringLiteral("5167") };

// What a project decides about its designs: the file extension, which also selects the document
// type on saving, the two type numbers written into the dimensions, and the sample text.
struct ProjectKind {
    QString extension;
    qint64 labelType;
    qint64 documentType;
    QString text;
};

// Project names are the folder names of the card-stock catalogue. A name not listed here is
// treated as a label project with type 1 and a sample address.
ProjectKind kindOfProject(const QString& project)
{
    // The text stays empty because writeDesign puts merge fields on envelopes and never uses it.
    if (project == QLatin1String("Envelopes"))
        return { QStringLiteral("quomev"), 5, 0, QString() };
    if (project == QLatin1String("Letterhead") || project == QLatin1String("Fax Covers")
        || project == QLatin1String("Invoices"))
        return { QStringLiteral("quompg"), 7, 0,
            project == QLatin1String("Letterhead") ? QStringLiteral("Your Name\n123 Main Street, Anytown")
                                                   : project };
    if (project == QLatin1String("Contact Lists"))
        return { QStringLiteral("quomcl"), 7, 0, project };
    if (project == QLatin1String("Activity Reports"))
        return { QStringLiteral("quomar"), 7, 0, project };
    if (project == QLatin1String("Disc Labels"))
        return { QStringLiteral("quomlb"), 17, 1, QStringLiteral("My Disc") };
    return { QStringLiteral("quomlb"), 1, 1, QStringLiteral("Your Name\n123 Main Street\nAnytown") };
}

// Gives no value when the file does not hold a list at its root. The error text is dropped, so
// callers treat an unreadable file like a missing one; an empty list still counts as read.
std::optional<QVariantList> readSheets(const QString& path)
{
    platform::Error error;
    const QVariant root = platform::propertyListFromFile(path, nullptr, &error);
    if (root.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    return root.toList();
}

// The first sheet of a project folder: of its first US maker file, else of its first file.
std::optional<QVariantMap> firstSheet(const QDir& project)
{
    QStringList files = project.entryList({ QStringLiteral("*.plist") }, QDir::Files, QDir::Name);
    // The partition is stable, so both groups keep their name order: QUOM-A4, QUOM-Letter becomes
    // QUOM-Letter, QUOM-A4.
    std::stable_partition(files.begin(), files.end(),
        [](const QString& f) { return f.endsWith(QLatin1String("-Letter.plist")); });
    // Unreadable and empty files are passed over, so the result can come from a later file.
    for (const QString& file : files) {
        const auto sheets = readSheets(project.filePath(file));
        if (sheets && !sheets->isEmpty())
            return sheets->first().toMap();
    }
    return std::nullopt;
}

// Compares the code as exact text and returns the first match. A missing file and an unknown code
// both give no value.
std::optional<QVariantMap> sheetWithCode(const QString& file, const QString& code)
{
    const auto sheets = readSheets(file);
    if (!sheets)
        return std::nullopt;
    for (const QVariant& sheet : *sheets) {
        if (sheet.toMap().value(QStringLiteral("paperCode")).toString() == code)
            return sheet.toMap();
    }
    return std::nullopt;
}

// Address labels and envelopes carry the recipient's name and address as
// merge fields; the other designs a sample text.
bool mergesAddresses(const QString& project)
{
    return project == QLatin1String("Address Labels") || project == QLatin1String("Envelopes");
}

// A design on the sheet with one text box centred on its first label.
bool writeDesign(const RBPreformattedAddress& blocks, const QVariantMap& sheet, const QString& project,
    const QString& path, QString* why)
{
    // The kind follows from the project and not from the sheet, so one sheet can serve several
    // projects.
    const ProjectKind kind = kindOfProject(project);
    const bool disc = kind.labelType == 17;
    QVariantMap points = rblayout::convertDimensionsToPoints(sheet, false, disc);
    RBDocument document;
    // Starts from the new document's own dimensions and lays the sheet's values over them, so keys
    // the sheet lacks keep the document's defaults.
    QVariantMap d = document.dimensionInfo();
    for (auto it = points.cbegin(); it != points.cend(); ++it)
        d.insert(it.key(), it.value());
    // Written after the merge, so that the project's types win over those in the sheet's record.
    d.insert(QStringLiteral("labelType"), kind.labelType);
    d.insert(QStringLiteral("documentType"), kind.documentType);
    const QSizeF paper = rblayout::paperSizeForName(sheet.value(QStringLiteral("paperSize")).toString());
    // Envelopes (5) and whole pages (7) are their own paper, so the page takes the label's size: a
    // US Letter page is 612 × 792 points. Other labels lie on a larger sheet, whose size comes
    // from the paper name.
    if (kind.labelType == 5 || kind.labelType == 7) {
        d.insert(QStringLiteral("pageWidth"), rblayout::realValue(d, QStringLiteral("labelWidth")));
        d.insert(QStringLiteral("pageHeight"), rblayout::realValue(d, QStringLiteral("labelHeight")));
    } else {
        d.insert(QStringLiteral("pageWidth"), paper.width());
        d.insert(QStringLiteral("pageHeight"), paper.height());
    }
    platform::Error unsafe;
    // The check runs on the completed record, before the document takes it over, so a refused
    // sheet leaves no file behind.
    if (!rblayout::isSafeLayoutRecord(d, &unsafe)) {
        *why = unsafe.localizedDescription();
        return false;
    }
    document.setDimensionInfo(d);

    QSizeF label(rblayout::realValue(d, QStringLiteral("labelWidth")),
        rblayout::realValue(d, QStringLiteral("labelHeight")));
    // Discs, and labels without a usable width or height, get a nominal square of 150 points. It
    // only places the text box; the dimensions already set in the document stay as they are.
    if (disc || label.isEmpty())
        label = QSizeF(150, 150);
    std::shared_ptr<RBTextArea> box;
    if (mergesAddresses(project)) {
        // The recipient's block (no block name: name and address), centred upright.
        box = blocks.textObjForPreformattedFieldStr(QString(), d, std::nullopt, 1.0);
        // The block keeps the size it was made with and only its origin moves. On a 189 × 72
        // label, a block of 100 × 40 would land at (44.5, 16).
        const QSizeF size = box->bounds().size();
        box->setBounds(
            QRectF(QPointF((label.width() - size.width()) / 2, (label.height() - size.height()) / 2), size));
    } else {
        box = std::make_shared<RBTextArea>();
        // The margin is a tenth of the shorter side, the same on all four edges. A US Letter page
        // gets 61.2 points, which leaves a box of 489.6 × 669.6.
        const double inset = std::min(label.width(), label.height()) * 0.1;
        box->setBounds(QRectF(inset, inset, label.width() - 2 * inset, label.height() - 2 * inset));
        box->setContents(kind.text);
    }
    // Picks layer 1 when the document has two or more layers, and layer 0 when it has just one.
    document.insertGraphic(box, 0, std::min<qint64>(1, document.layerCount() - 1), 0);

    platform::Error error;
    // The folder has to exist before the package is saved; if it cannot be made, the save is not
    // tried.
    if (!QDir().mkpath(QFileInfo(path).path())
        || !document.saveDocumentAs(
            path, RBDesignPackage::documentTypeStringForExtension(kind.extension), &error)) {
        *why = error.localizedDescription();
        return false;
    }
    return true;
}

// "<root>/<group>/<project>/<size folder>/<folder>/<name>.<extension>"
QString designPath(const QString& root, const QString& project, const QVariantMap& sheet,
    const QString& folder, QString name)
{
    // A slash would add a folder level to the path, so the name becomes "Size 6 3-4". The
    // parameter is taken by value to allow this change.
    name.replace(u'/', u'-'); // "Size 6 3/4"
    // All values go into one arg call, which fills the places in a single pass. A percent sign
    // with a digit inside a name is therefore not taken for another place.
    return QStringLiteral("%1/%2/%3/%4/%5/%6.%7")
        .arg(root, starterGroup, project, rbtemplates::sizeFolderName(sheet), folder, name,
            kindOfProject(project).extension);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fprintf(
            stderr, "usage: labelora-starter-designs <card-stock folder> <resource folder> <stamp>\n");
        return 2;
    }
    const QDir cardStocks(args[1]);
    const QString designs = args[2] + QStringLiteral("/Designs3");
    const QString smart = args[2] + QStringLiteral("/Smart Templates");
    // Designs of an earlier run go; every one is written again.
    QDir(designs).removeRecursively();
    // Both folders are cleared whole, including anything put there by hand. The rest of the
    // resource folder stays, as the string tables are read from it below.
    QDir(smart).removeRecursively();

    // The field names of the address blocks come from the staged string tables.
    const platform::Bundle resources = platform::Bundle::withPath(args[2]);
    RBMergeEnvironment environment;
    environment.bundle = &resources;
    // The environment points to the bundle, and the lambda in blocks refers to fields. The
    // declaration order keeps each of them alive for as long as its users.
    const RBContactServer fields(nullptr, nullptr, environment);
    const RBPreformattedAddress blocks(
        environment, [&fields](const QString& name) { return fields.fieldAttributeForFieldString(name); });

    // The first count goes into the stamp, the second decides the exit code. A design that fails
    // is reported and the run goes on with the next one.
    int written = 0;
    int failed = 0;
    auto write = [&](const QVariantMap& sheet, const QString& project, const QString& path) {
        QString why;
        if (writeDesign(blocks, sheet, project, path, &why)) {
            ++written;
        } else {
            ++failed;
            std::fprintf(stderr, "Error: %s not written: %s\n", qPrintable(path), qPrintable(why));
        }
    };

    // Each folder name serves as the project name. A folder without a readable sheet is skipped
    // and does not count as failed.
    for (const QString& project : cardStocks.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (const auto sheet = firstSheet(QDir(cardStocks.filePath(project)))) {
            const QString code = sheet->value(QStringLiteral("paperCode")).toString();
            // The name joins project and code, as in "Letterhead US Letter", while the files below
            // begin with "Address ". A sheet used by both loops thus gets two designs instead of
            // one overwriting the other.
            write(
                *sheet, project, designPath(designs, project, *sheet, templateFolder, project + u' ' + code));
        }
    }
    const QString avery = cardStocks.filePath(QStringLiteral("Address Labels/Avery-Letter.plist"));
    // A code that the maker file does not hold is skipped without an error.
    for (const QString& code : commonAddressSheets) {
        if (const auto sheet = sheetWithCode(avery, code)) {
            write(*sheet, QStringLiteral("Address Labels"),
                designPath(designs, QStringLiteral("Address Labels"), *sheet, templateFolder,
                    QStringLiteral("Address ") + code));
        }
    }
    // The merge template and the whole matched set depend on this first sheet: without 5160, the
    // envelope and the letterhead are not written either.
    if (const auto sheet = sheetWithCode(avery, commonAddressSheets.first())) {
        write(*sheet, QStringLiteral("Address Labels"),
            designPath(smart, QStringLiteral("Address Labels"), *sheet, smartFolder,
                QStringLiteral("Merge Address")));
        // The matched set: the label, a Size 10 envelope and a US Letter page in one style.
        const QString set = designs + QStringLiteral("/Matched Sets/Classic/");
        // These paths bypass designPath, so the extensions are spelled out. They must match
        // kindOfProject for the same project, because writeDesign takes the document type from
        // there.
        write(*sheet, QStringLiteral("Address Labels"), set + QStringLiteral("Classic Label.quomlb"));
        if (const auto envelope
            = sheetWithCode(cardStocks.filePath(QStringLiteral("Envelopes/Standard-Letter.plist")),
                QStringLiteral("Size 10")))
            write(*envelope, QStringLiteral("Envelopes"), set + QStringLiteral("Classic Envelope.quomev"));
        if (const auto page
            = sheetWithCode(cardStocks.filePath(QStringLiteral("Letterhead/QUOM-Letter.plist")),
                QStringLiteral("US Letter")))
            write(*page, QStringLiteral("Letterhead"), set + QStringLiteral("Classic Letterhead.quompg"));
    }

    QFile stamp(args[3]);
    if (!stamp.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "Error: cannot write %s\n", qPrintable(args[3]));
        return 1;
    }
    stamp.write(QStringLiteral("%1 starter designs\n").arg(written).toUtf8());
    return failed == 0 ? 0 : 1;
}
