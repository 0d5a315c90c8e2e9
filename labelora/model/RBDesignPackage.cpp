// The design package format: types, the "GraphicsList" forms, picture paths,
// capped reading of entries and the package writer.
#include "labelora/model/RBDesignPackage.h"

#include "labelora/model/RBGraphic.h"

#include "platform/foundation/FileOperations.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/PropertyListValues.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using platform::Error;
using platform::isList;
using platform::isMap;
using platform::isString;

// Turns design data into graphics and back, and puts the entries of a package on disk. When
// reading, dictionaryFromDocumentData parses bytes into a dictionary, and
// graphicsFromDocumentDictionary works out from the nesting which form its list has and builds the
// graphics; dictionaryForGraphics goes the other way. Picture paths are rewritten on the
// dictionaries, so withPackagePicturePaths has to run before graphics are built from them for the
// change to reach those graphics. Apart from fixed tables, only the Writer keeps state: its first
// failure makes every later add answer false, and finish hands out the stored error.
const QString RBLabelsDocumentType = QStringLiteral("QUOM Labels Format");
const QString RBEnvelopeDocumentType = QStringLiteral("QUOM Envelope Format");
const QString RBPageDocumentType = QStringLiteral("QUOM Page Format");
const QString RBContactListDocumentType = QStringLiteral("QUOM Contact List Format");
const QString RBActivityReportDocumentType = QStringLiteral("QUOM Activity Report Format");
const QString RBOldDocumentType = QStringLiteral("Labelora Format");
const QString RBWorkOrderDocumentType = QStringLiteral("Vantry Work Order");

const QString RBDesignPackage::ContentsName = QStringLiteral("Contents.quomd");
const QString RBDesignPackage::GraphicsListKey = QStringLiteral("GraphicsList");

namespace {

// Holds the address of one of the constants above, so the string itself is read only when a row is
// used.
struct TypeRow {
    QString extension;
    const QString* type;
};

const std::vector<TypeRow>& typeTable()
{
    static const std::vector<TypeRow> rows {
        { QStringLiteral("quomlb"), &RBLabelsDocumentType },
        { QStringLiteral("quomev"), &RBEnvelopeDocumentType },
        { QStringLiteral("quompg"), &RBPageDocumentType },
        { QStringLiteral("quomcl"), &RBContactListDocumentType },
        { QStringLiteral("quomar"), &RBActivityReportDocumentType },
        { QStringLiteral("quomh"), &RBOldDocumentType },
        { QStringLiteral("quomjvwork"), &RBWorkOrderDocumentType },
    };
    return rows;
}

// Graphics of graphic dictionaries; dictionaries that make no graphic are left out.
RBLayer graphicsFromList(const QVariantList& list)
{
    RBLayer graphics;
    for (const QVariant& item : list) {
        // Items that are not dictionaries are skipped, so the result can be shorter than the list
        // and positions in the two need not match.
        if (!isMap(item))
            continue;
        if (RBGraphicRef graphic = RBGraphic::graphicWithPropertyListRepresentation(item.toMap()))
            graphics.append(std::move(graphic));
    }
    return graphics;
}

// The picture keys of graphic dictionaries in a design file name entries of
// its package: only the last path component counts, joined with the package.
// Paths of pictures that are not loaded yet do not belong in a design file.
QVariantMap graphicWithPackagePicturePaths(QVariantMap graphic, const QString& packagePath)
{
    for (const QString& key : RBDesignPackage::picturePathKeys()) {
        const auto found = graphic.find(key);
        if (found == graphic.end())
            continue;
        // With the package "/tmp/A.quomlb", "/old/place/logo.png" is cut to "logo.png" and stored
        // as "/tmp/A.quomlb/logo.png"; without a package path it stays "logo.png".
        const QString name = isString(*found) ? QFileInfo(found->toString()).fileName() : QString();
        // A value that is no string and a path ending in a slash both give an empty name, and ".."
        // would point at the folder around the package. The key is then dropped instead of
        // rewritten. The erase invalidates the iterator, which is not used again in this round.
        if (name.isEmpty() || name == QLatin1String(".."))
            graphic.erase(found);
        else
            *found = packagePath.isEmpty() ? name : packagePath + QLatin1Char('/') + name;
    }
    graphic.remove(QStringLiteral("LazyImagePathKey"));
    return graphic;
}

// Walks lists down to the graphic dictionaries. Depth counts the lists already entered: a
// dictionary is met at depth 1 in a flat list, 2 in pages of graphics and 3 in pages of layers.
// The dictionary test comes before the depth test so that those at depth 3 are still changed,
// while a list at depth 3 is returned as it is, which bounds the recursion. Lists inside a
// dictionary are not entered here; they are left to change.
QVariant eachGraphicDictionary(
    const QVariant& value, const std::function<QVariantMap(const QVariantMap&)>& change, int depth)
{
    if (isMap(value))
        return change(value.toMap());
    if (!isList(value) || depth >= 3)
        return value;
    QVariantList list = value.toList();
    for (QVariant& item : list)
        item = eachGraphicDictionary(item, change, depth + 1);
    return list;
}

} // namespace

std::vector<platform::DocumentType> RBDesignPackage::documentTypes()
{
    std::vector<platform::DocumentType> types;
    for (const TypeRow& row : typeTable()) {
        // Compares the strings, not the pointers. Both flags come out false for the work order and
        // true for the other six rows.
        const bool design = *row.type != RBWorkOrderDocumentType;
        types.push_back({ *row.type, { row.extension }, design, design });
    }
    return types;
}

// The match is exact, with case and without a dot: "quompg" gives the page type, but "QUOMPG" and
// ".quompg" fall through to labels.
QString RBDesignPackage::documentTypeStringForExtension(const QString& extension)
{
    for (const TypeRow& row : typeTable()) {
        if (row.extension == extension)
            return *row.type;
    }
    return RBLabelsDocumentType;
}

// Lists the types one by one instead of using the table, so a design type added as a table row has
// to be added here too.
bool RBDesignPackage::isDesignType(const QString& type)
{
    return type == RBLabelsDocumentType || type == RBEnvelopeDocumentType || type == RBPageDocumentType
        || type == RBContactListDocumentType || type == RBActivityReportDocumentType
        || type == RBOldDocumentType;
}

// Empty layers and pages are written as empty lists, so the rest keep their index. Each graphic is
// dereferenced unchecked and must not be null.
QVariantMap RBDesignPackage::dictionaryForGraphics(const RBGraphicsStore& pages)
{
    QVariantList pageList;
    for (const RBPage& page : pages) {
        QVariantList layerList;
        for (const RBLayer& layer : page) {
            QVariantList graphics;
            for (const RBGraphicRef& graphic : layer)
                graphics.append(graphic->propertyListRepresentation());
            // The QVariant wrapper keeps the nesting: appending the bare list would pick the
            // overload that adds its elements one by one and merge the layers.
            layerList.append(QVariant(graphics));
        }
        pageList.append(QVariant(layerList));
    }
    return { { GraphicsListKey, pageList } };
}

QVariantMap RBDesignPackage::dictionaryForGraphics(const RBLayer& graphics)
{
    QVariantList list;
    for (const RBGraphicRef& graphic : graphics)
        list.append(graphic->propertyListRepresentation());
    return { { GraphicsListKey, list } };
}

std::optional<QVariantMap> RBDesignPackage::dictionaryFromDocumentData(const QByteArray& data, Error* error)
{
    Error parseError;
    const QVariant root = platform::propertyListFromData(data, nullptr, &parseError);
    if (!root.isValid()) {
        platform::setError(error, parseError);
        return std::nullopt;
    }
    if (!isMap(root)) {
        // Only the bytes are known here, so the error carries an empty path.
        platform::setError(error, corruptError(QStringLiteral("The document data hold no dictionary."), {}));
        return std::nullopt;
    }
    return root.toMap();
}

// The first item decides the form for the whole list: [[[g]]] is read as pages of layers, [[g]] as
// pages of graphics and [g] as a flat list.
RBGraphicsList RBDesignPackage::graphicsFromDocumentDictionary(const QVariantMap& dictionary)
{
    RBGraphicsList result;
    // 1. Nothing listed.
    const QVariant value = dictionary.value(GraphicsListKey);
    // A missing key and a value that is no list both become an empty list, and the result is
    // returned without pages or graphics.
    const QVariantList list = isList(value) ? value.toList() : QVariantList();
    if (list.isEmpty())
        return result;
    const QVariant& first = list.first();
    // 2. Pages of layers.
    if (isList(first) && !first.toList().isEmpty() && isList(first.toList().first())) {
        for (const QVariant& page : list) {
            RBPage layers;
            // A page or layer that is a dictionary instead of a list converts to an empty list, so
            // it still takes up its place and later ones do not shift.
            for (const QVariant& layer : page.toList())
                layers.append(graphicsFromList(layer.toList()));
            result.pages.append(layers);
        }
        return result;
    }
    // 3. Pages of graphics: an empty layer below the page's graphics.
    if (isList(first)) {
        for (const QVariant& page : list)
            result.pages.append(RBPage { RBLayer(), graphicsFromList(page.toList()) });
        return result;
    }
    // 4. A flat list.
    result.graphics = graphicsFromList(list);
    // Tells the caller to look in graphics, not in pages; set even when no item made a graphic.
    result.isFlat = true;
    return result;
}

// A picture key missing from this list would keep its path unchanged in withPackagePicturePaths.
const QStringList& RBDesignPackage::picturePathKeys()
{
    static const QStringList keys { QStringLiteral("FillImageFilePath"), QStringLiteral("ObjectMaskFilePath"),
        QStringLiteral("ImageMaskFilePath"), QStringLiteral("ImageFilePath"),
        QStringLiteral("ImageMaskPath") };
    return keys;
}

QVariant RBDesignPackage::withEachGraphicDictionary(
    const QVariant& graphicsList, const std::function<QVariantMap(const QVariantMap&)>& change)
{
    return eachGraphicDictionary(graphicsList, change, 0);
}

QVariant RBDesignPackage::withPackagePicturePaths(const QVariant& graphicsList, const QString& packagePath)
{
    return withEachGraphicDictionary(graphicsList, [&packagePath](const QVariantMap& graphic) {
        return graphicWithPackagePicturePaths(graphic, packagePath);
    });
}

std::optional<QByteArray> RBDesignPackage::readEntry(
    const QString& packagePath, const QString& name, qint64 maxSize, Error* error)
{
    // Only the last component of the name is looked up, so "pics/a.png" reads "a.png" directly in
    // the package. If it cannot be resolved, nothing is read.
    const std::optional<QString> entry
        = platform::resolveNameInFolder(packagePath, QFileInfo(name).fileName(), error);
    return entry ? platform::readRegularFile(*entry, maxSize, error) : std::nullopt;
}

Error RBDesignPackage::corruptError(const QString& description, const QString& path)
{
    return Error(platform::DocumentErrorDomain, platform::DocumentReadCorruptFileError,
        { { platform::LocalizedDescriptionKey, description }, { platform::FilePathErrorKey, path } });
}

// Always answers false, so that callers can stop and return in one statement. A second direct call
// replaces the stored reason.
bool RBDesignPackage::Writer::fail(const Error& reason)
{
    _stopped = true;
    _error = reason;
    return false;
}

// The name is recorded before the hook is asked, because the entry is already on disk; hasEntry
// thus stays true for it even when the hook stops the write.
bool RBDesignPackage::Writer::entryWritten(const QString& name)
{
    _names.insert(name);
    if (_hook && !_hook(name))
        return fail(Error(platform::DocumentErrorDomain, platform::DocumentWriteError,
            { { platform::LocalizedDescriptionKey, QStringLiteral("The design was not written completely.") },
                { platform::FilePathErrorKey, _path } }));
    return true;
}

bool RBDesignPackage::Writer::addFile(const QString& name, const QByteArray& data)
{
    if (_stopped)
        return false;
    Error writeError;
    if (!platform::writeNewFile(
            _path + QLatin1Char('/') + name, data, &writeError, platform::FileAccess::Shared))
        return fail(writeError);
    return entryWritten(name);
}

bool RBDesignPackage::Writer::addFolder(const QString& name)
{
    if (_stopped)
        return false;
    const QString folder = _path + QLatin1Char('/') + name;
    // mkdir makes one level only and fails when the folder exists, so parents must be added first
    // and adding the same folder twice stops the writer.
    if (::mkdir(QFile::encodeName(folder).constData(), 0755) != 0)
        return fail(
            platform::posixError(errno, QStringLiteral("The folder %2 could not be made: %1"), folder));
    return entryWritten(name);
}

bool RBDesignPackage::Writer::addLink(const QString& name, const QString& target)
{
    if (_stopped)
        return false;
    const QString link = _path + QLatin1Char('/') + name;
    // The target is stored as given and need not exist. A relative one is resolved from the link's
    // own folder: the link "Pics/a.png" needs "../a.png" to reach "a.png" at the top of the
    // package.
    if (::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) != 0)
        return fail(platform::posixError(errno, QStringLiteral("The link %2 could not be made: %1"), link));
    return entryWritten(name);
}

// Writes nothing itself and can be called repeatedly; on success out is left untouched.
bool RBDesignPackage::Writer::finish(Error* out) const
{
    if (_stopped)
        platform::setError(out, _error);
    return !_stopped;
}
