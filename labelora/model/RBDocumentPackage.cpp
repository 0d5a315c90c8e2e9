// RBDocument's design package: document types and extensions, the document
// dictionary in "Contents.quomd", reading a package, writing one with its
// previews, "QuickLook" folder and "Spotlight" file, and the conversion of
// older generic designs.
//
// A package comes from outside: its entries are read only as regular files
// inside it (never through a link that leads out), picture paths in its
// dictionary name entries of the package only, and a dictionary that cannot
// be parsed gives an error and leaves the document as it was.
#include "labelora/model/RBDocument.h"

#include "labelora/model/ImageScaling.h"
#include "labelora/model/RBDesignPackage.h"
#include "labelora/model/RBGraphic.h"
#include "labelora/model/RBTextArea.h"
#include "labelora/model/RBValueForms.h"

#include "platform/foundation/Archive.h"
#include "platform/foundation/FileOperations.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/PropertyListValues.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/StandardFolders.h"
#include "platform/foundation/StringTable.h"
#include "platform/graphics/GraphicsContext.h"
#include "platform/text/TextArchiving.h"
#include "platform/text/TextStorage.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using platform::ArchiveKind;
using platform::Error;
using platform::isData;
using platform::isList;
using platform::isMap;
using platform::isString;
using namespace rbvalues;

namespace {

// Archived values.

QByteArray archived(const QVariant& value)
{
    // The empty result is the sign of failure; the error only supplies the text for the log. A
    // caller that must not store an empty value tests for it, as the entry for
    // "ARCalendarsEnabledKey" does.
    Error error;
    const QByteArray data = platform::archivedDataWithRootObject(value, ArchiveKind::NonKeyed, &error);
    if (data.isEmpty())
        platform::logWarning(
            QStringLiteral("A design setting could not be archived: %1").arg(error.localizedDescription()));
    return data;
}

// A missing colour is archived too, as a null object, so its key is written in any case. The
// placeholder colours go through colorOrNothing in the key table instead, which leaves the key out
// when there is no colour.
QByteArray archivedColor(const platform::ColorRef& color)
{
    return archived(color ? QVariant::fromValue(color) : QVariant::fromValue(nullptr));
}

// Gives null for a value that is not data. The readers of the background and header colours then
// keep the colour they have, while the placeholder colours hand the null on to their setters.
platform::ColorRef unarchivedColor(const QVariant& value)
{
    return isData(value) ? platform::unarchiveColor(value.toByteArray(), ArchiveKind::NonKeyed) : nullptr;
}

// No value and an empty list are different answers. An archived empty list comes back as a list
// and replaces what the document holds; a value that is not data, or an archive whose root is not
// a list, gives nullopt, and the readers leave their field alone.
std::optional<QVariantList> unarchivedList(const QVariant& value)
{
    if (!isData(value))
        return std::nullopt;
    const QVariant root = platform::unarchiveObjectWithData(value.toByteArray(), ArchiveKind::NonKeyed);
    return isList(root) ? std::optional(root.toList()) : std::nullopt;
}

// An item that is not a string becomes a null string instead of being dropped, because positions
// carry meaning here. In imported rows of 3 columns, dropping cell 1 would move cell 3 from the
// second row into the first; in the layer names it would give a layer its neighbour's name.
QStringList stringsOf(const QVariantList& list)
{
    QStringList strings;
    for (const QVariant& item : list)
        strings.append(isString(item) ? item.toString() : QString());
    return strings;
}

QVariantList listOf(const QStringList& strings)
{
    return QVariantList(strings.begin(), strings.end());
}

// Calendar dates in their description form, "2001-01-01 00:00:00 +0000".
QString dateDescription(const QDateTime& date)
{
    // Whole minutes, with the sign split off first so that the divisions below work on a positive
    // number. An offset of -5400 seconds becomes -90 minutes and is written as "-", "01" and "30",
    // that is "-0130".
    const int offset = date.offsetFromUtc() / 60;
    const QChar sign = offset < 0 ? QLatin1Char('-') : QLatin1Char('+');
    return date.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss "))
        + QStringLiteral("%1%2%3")
              .arg(sign)
              .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
              .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'));
}

// The reverse of dateDescription. A value that is not a string or does not have the form gives an
// invalid date, which the writing side of the date keys then leaves out.
QDateTime dateFromDescription(const QVariant& value)
{
    // Anchored at the start only: blanks before the date are skipped and text after the offset is
    // ignored. The offset must be there, since without it the moment in time would be open.
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\d{4})-(\\d{2})-(\\d{2}) (\\d{2}):(\\d{2}):(\\d{2}) ([+-])(\\d{2})(\\d{2})"));
    const QRegularExpressionMatch match
        = isString(value) ? form.match(value.toString()) : QRegularExpressionMatch();
    if (!match.hasMatch())
        return {};
    const auto number = [&match](int group) { return match.captured(group).toInt(); };
    // Seconds east of UTC, as Qt counts them: "-0130" gives -1 * (1 * 3600 + 30 * 60) = -5400.
    const int offset
        = (match.captured(7) == QLatin1String("-") ? -1 : 1) * (number(8) * 3600 + number(9) * 60);
    const QDateTime date(QDate(number(1), number(2), number(3)), QTime(number(4), number(5), number(6)),
        Qt::OffsetFromUTC, offset);
    // Digits can fit the form and still name no date, such as month 13, so validity is tested
    // after parsing. The conversion keeps the moment but changes the offset to the local one, so a
    // date saved again may be written with another offset than it was read with.
    return date.isValid() ? date.toLocalTime() : QDateTime();
}

QByteArray jpegData(const QImage& image)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // Quality 70 on Qt's scale of 0 to 100. If encoding fails, empty data is returned instead of
    // whatever the buffer received up to then.
    return image.save(&buffer, "JPG", 70) ? data : QByteArray();
}

} // namespace

// Reading the data of the package being opened.
struct RBDocument::DocumentContents {
    // The dictionary after its picture paths were rewritten for the package. It stays beside the
    // finished graphics because applyDocumentContents still reads the remaining keys from it.
    QVariantMap dictionary;
    // Built from the dictionary before the document is touched. After parseDocument the pages are
    // filled for a flat list as well, so applyDocumentContents looks at the pages only.
    RBGraphicsList graphics;
};

// Types.

std::vector<platform::DocumentType> RBDocument::documentTypes() const
{
    return RBDesignPackage::documentTypes();
}

QString RBDocument::documentTypeStringForExtension(const QString& extension)
{
    return RBDesignPackage::documentTypeStringForExtension(extension);
}

bool RBDocument::isDesignType(const QString& type)
{
    return RBDesignPackage::isDesignType(type);
}

// The order of the tests decides. DYMO comes first, so an envelope type such as 5 gives "quomlb"
// there; with Seiko or Brother type 5 skips the envelope test and ends as "quomlb" too, and with
// another maker it gives "quomev". Types 7 and 8 give "quompg" for every maker. Auto-recover names
// and the conversion of older designs depend on this result.
QString RBDocument::docExtensionForSelectedCardType() const
{
    const qint64 labelType = integerValue(_dimensionInfo.value(QStringLiteral("labelType")));
    const QString maker = _dimensionInfo.value(QStringLiteral("paperManufacturer")).toString();
    const bool page = labelType == 7 || labelType == 8;
    // 1. A label printer.
    if (maker == QLatin1String("DYMO"))
        return page ? QStringLiteral("quompg") : QStringLiteral("quomlb");
    // 2. Envelopes.
    if ((labelType == 5 || labelType == 6) && maker != QLatin1String("Seiko")
        && maker != QLatin1String("Brother"))
        return QStringLiteral("quomev");
    // 3. Pages or labels.
    return page ? QStringLiteral("quompg") : QStringLiteral("quomlb");
}

// The document dictionary.

QVariantMap RBDocument::dictionaryForGraphics(const RBGraphicsStore& pages)
{
    return RBDesignPackage::dictionaryForGraphics(pages);
}

QVariantMap RBDocument::dictionaryForGraphics(const RBLayer& graphics)
{
    return RBDesignPackage::dictionaryForGraphics(graphics);
}

std::optional<QVariantMap> RBDocument::dictionaryFromDocumentData(const QByteArray& data, Error* error)
{
    return RBDesignPackage::dictionaryFromDocumentData(data, error);
}

RBGraphicsList RBDocument::graphicsFromDocumentDictionary(const QVariantMap& dictionary)
{
    return RBDesignPackage::graphicsFromDocumentDictionary(dictionary);
}

// One table serves both directions. addAuxiliaryDocumentInfoToDict calls each write function and
// leaves out a key whose value is invalid; applyDocumentContents calls the read function of each
// key that the dictionary holds, in table order. A new setting needs one entry here, placed after
// the entries whose effects its reader relies on.
const std::vector<RBDocument::DocumentKey>& RBDocument::documentKeys()
{
    using D = RBDocument;
    using Dictionary = QVariantMap;
    // For keys that are written but need no reader of their own, such as the column count, which
    // the reader of the imported rows fetches itself.
    const auto none = [](D&, const QVariant&, const Dictionary&) {};
    // Numbers of a field, read back as integers.
    const auto number = [](const char* key, qint64 D::*field) {
        // The member pointer is captured by value, as the entry stays in the static table long
        // after this helper has returned.
        return DocumentKey { QLatin1String(key), [field](D& d) { return QVariant(d.*field); },
            [field](D& d, const QVariant& value, const Dictionary&) { d.*field = integerValue(value); } };
    };
    // Booleans of a field, written as numbers.
    const auto boolean = [](const char* key, bool D::*field) {
        return DocumentKey { QLatin1String(key), [field](D& d) { return QVariant(d.*field); },
            [field](D& d, const QVariant& value, const Dictionary&) { d.*field = boolValue(value); } };
    };
    // A setting of the background placeholder, written only while there is one.
    const auto placeholder = [](const char* key, std::function<QVariant(D&)> write,
                                 std::function<void(D&, const QVariant&)> read) {
        // Only writing depends on the placeholder flag. Reading passes on whatever the design
        // holds, and "HasBackgroundPlaceholder" stands before the other placeholder keys, so the
        // flag is set first.
        return DocumentKey { QLatin1String(key),
            [write](D& d) { return d._hasBackgroundPlaceholder ? write(d) : QVariant(); },
            [read](D& d, const QVariant& value, const Dictionary&) { read(d, value); } };
    };
    // While a package is being written, a pending path goes before the current one, so the
    // dictionary names the picture as it is in the new package. The field itself follows only
    // after a successful write, in writeWithBackupToFile.
    const auto backgroundPath
        = [](D& d) { return d._pendingBackgroundImagePath.value_or(d._backgroundImagePath); };
    // Without a background picture the value is dropped, so scaling and transparency are not
    // written for a picture that does not exist.
    const auto ifBackground = [backgroundPath](D& d, const QVariant& value) {
        return backgroundPath(d).isEmpty() ? QVariant() : value;
    };
    const auto colorOrNothing
        = [](const platform::ColorRef& color) { return color ? QVariant(archivedColor(color)) : QVariant(); };

    // Built once and shared by all documents, so no entry may hold on to one document; each
    // function gets it as an argument. The helpers above are locals and are therefore captured by
    // copy.
    static const std::vector<DocumentKey> keys {
        { QStringLiteral("DocumentVersion"), [](D&) { return QVariant(QStringLiteral("4400")); }, none },
        { QStringLiteral("PrintInfo"),
            [](D& d) { return QVariant(d.printInfo()->archivedData(ArchiveKind::NonKeyed)); },
            [](D& d, const QVariant& value, const Dictionary&) {
                if (!isData(value))
                    return;
                // An archive that yields no print info leaves the document's current one in place.
                if (platform::PrintInfoRef info
                    = platform::PrintInfo::printInfoWithArchivedData(value.toByteArray()))
                    d.ourSetPrintInfo(info);
            } },
        { QStringLiteral("DimensionInfo"), [](D& d) { return QVariant(d._dimensionInfo); },
            [](D& d, const QVariant& value, const Dictionary&) {
                if (isMap(value))
                    d.setDimensionInfo(value.toMap());
            } },
        // The picture's scaling and transparency are read before the picture.
        { QStringLiteral("BackgroundImageScaling"),
            [ifBackground](D& d) { return ifBackground(d, QString::number(d._backgroundImageScaling)); },
            [](D& d, const QVariant& value, const Dictionary&) {
                d.setBackgroundImageScaling(integerValue(value));
            } },
        { QStringLiteral("BackgroundImageTransparency"),
            [ifBackground](
                D& d) { return ifBackground(d, QString::number(d._backgroundImageTransparency, 'f', 6)); },
            [](D& d, const QVariant& value, const Dictionary&) {
                d.setBackgroundImageTransparency(floatValue(value));
            } },
        // The background picture: embedded by older versions, else a file of the package.
        { QStringLiteral("BackgroundImage"), [](D&) { return QVariant(); },
            [](D& d, const QVariant& value, const Dictionary&) {
                // The entry only reads: its write function gives an invalid value, so a design
                // saved again no longer embeds its picture but names it through
                // "BackgroundImageName".
                if (!isData(value))
                    return;
                if (const QString embedded = d.extractEmbeddedBackgroundImageWithData(value.toByteArray());
                    !embedded.isEmpty()) {
                    d.setBackgroundImagePath(embedded, false);
                    // Loading the picture here also tells readFromFile that nothing is left to
                    // fetch: it looks for a background file in the package only while
                    // _backgroundImage is null.
                    d._backgroundImage = d.loadPicture(embedded);
                }
            } },
        // A path names an entry of the package; only an older design's absolute
        // path inside the application's own folders is kept as it is.
        { QStringLiteral("BackgroundImageName"),
            [backgroundPath](D& d) {
                // Only the last part of the path is written: "/pictures/sky.jpg" becomes
                // "sky.jpg", the name of the entry in the package.
                const QString path = backgroundPath(d);
                return path.isEmpty() ? QVariant() : QVariant(QFileInfo(path).fileName());
            },
            [](D& d, const QVariant& value, const Dictionary& dictionary) {
                // A picture that an older design embedded, read already, goes first.
                const QVariant embedded = dictionary.value(QStringLiteral("BackgroundImage"));
                if (!isString(value) || (isData(embedded) && !embedded.toByteArray().isEmpty()))
                    return;
                const QString path = value.toString();
                const bool own = QFileInfo(path).isAbsolute() && isInApplicationFolders(path);
                // Cuts a path down to its last part unless it is one of the application's own:
                // "../../sky.jpg" becomes "sky.jpg". "pictures/" leaves an empty name and
                // "pictures/.." leaves "..", and neither names a file, so both are turned down
                // below.
                const QString entry = own ? path : QFileInfo(path).fileName();
                if (entry.isEmpty() || entry == QLatin1String(".."))
                    return;
                d.setBackgroundImagePath(entry, false);
                // Set after the path, and true only for an absolute path taken over from the
                // design as it stands; a bare entry name sets it to false.
                d._backgroundImagePathFromDesign = own;
            } },
        { QStringLiteral("BackgroundColor"), [](D& d) { return QVariant(archivedColor(d._backgroundColor)); },
            [](D& d, const QVariant& value, const Dictionary&) {
                if (const platform::ColorRef color = unarchivedColor(value))
                    d.setBackgroundColor(color);
            } },
        { QStringLiteral("DrawBackgroundColor"),
            [](D& d) { return QVariant(flagString(d._drawBackgroundColor)); },
            [](D& d, const QVariant& value, const Dictionary&) {
                d.setDrawBackgroundColor(flagValue(value));
            } },
        { QStringLiteral("PrintBackgroundColor"),
            [](D& d) { return QVariant(flagString(d._printBackgroundColor)); },
            [](D& d, const QVariant& value, const Dictionary&) {
                d.setPrintBackgroundColor(flagValue(value));
            } },
        placeholder(
            "HasBackgroundPlaceholder", [](D&) { return QVariant(flagString(true)); },
            [](D& d, const QVariant& value) { d.setHasBackgroundPlaceholder(flagValue(value)); }),
        placeholder(
            "BackgroundPlaceholderLabel",
            [](D& d) {
                // Null and empty differ here: a label never set is left out, while one set to
                // empty text is written and comes back as empty text.
                return d._placeholderStyle.label.isNull() ? QVariant() : QVariant(d._placeholderStyle.label);
            },
            [](D& d, const QVariant& value) {
                if (isString(value))
                    d.setPlaceholderLabel(value.toString());
            }),
        placeholder(
            "BackgroundPlaceholderLabelPosition",
            [](D& d) { return QVariant(QString::number(d._placeholderStyle.labelPosition)); },
            [](D& d, const QVariant& value) { d.setPlaceholderLabelPosition(integerValue(value)); }),
        placeholder(
            "BackgroundPlaceholderLabelIsVertical",
            [](D& d) { return QVariant(flagString(d._placeholderStyle.labelIsVertical)); },
            [](D& d, const QVariant& value) { d.setPlaceholderLabelIsVertical(flagValue(value)); }),
        placeholder(
            "BackgroundPlaceholderColor",
            [colorOrNothing](D& d) { return colorOrNothing(d._placeholderStyle.color); },
            [](D& d, const QVariant& value) { d.setPlaceholderColor(unarchivedColor(value)); }),
        placeholder(
            "BackgroundPlaceholderPatternIndex",
            [](D& d) { return QVariant(QString::number(d._placeholderStyle.patternIndex)); },
            [](D& d, const QVariant& value) { d.setPlaceholderPatternIndex(integerValue(value)); }),
        placeholder(
            "BackgroundPlaceholderLabelColor",
            [colorOrNothing](D& d) { return colorOrNothing(d._placeholderStyle.labelColor); },
            [](D& d, const QVariant& value) { d.setPlaceholderLabelColor(unarchivedColor(value)); }),
        { QStringLiteral("ProjectDescription"),
            [](D& d) { return d._projectDescription ? QVariant(*d._projectDescription) : QVariant(); },
            [](D& d, const QVariant& value, const Dictionary&) {
                if (isMap(value))
                    d.setProjectDescription(value.toMap());
            } },
        // The imported rows count only with their number of columns.
        { QStringLiteral("ImportTextArray"),
            [](D& d) {
                return d._importTextArray ? QVariant(archived(listOf(*d._importTextArray))) : QVariant();
            },
            [](D& d, const QVariant& value, const Dictionary& dictionary) {
                // The column count is taken straight from the dictionary because its own entry
                // comes later in the table and has no reader. A count of 0 leaves the rows unread,
                // as they could not be divided into records.
                const qint64 columns = integerValue(dictionary.value(QStringLiteral("NumImportColumns")));
                if (columns == 0)
                    return;
                if (const std::optional<QVariantList> rows = unarchivedList(value))
                    d.setImportTextArray(stringsOf(*rows), columns);
            } },
        { QStringLiteral("NumImportColumns"),
            [](D& d) { return d._importTextArray ? QVariant(d._numImportColumns) : QVariant(); }, none },
        number("PostnetBarcode", &D::_postnetBarcodeLocation),
        number("FIMType", &D::_FIMType),
        { QStringLiteral("DrawAuxiliaryInfo"), [](D& d) { return QVariant(qint64(d._drawAuxiliaryInfo)); },
            [](D& d, const QVariant& value, const Dictionary&) {
                d._drawAuxiliaryInfo = static_cast<quint8>(integerValue(value));
            } },
        number("Label Repeat Count", &D::_labelRepeatCount),
        { QStringLiteral("ParentPages"),
            [](D& d) {
                return d._parentPages
                    ? QVariant(archived(QVariantList(d._parentPages->begin(), d._parentPages->end())))
                    : QVariant();
            },
            [](D& d, const QVariant& value, const Dictionary&) {
                const std::optional<QVariantList> pages = unarchivedList(value);
                if (!pages)
                    return;
                // The list is created even when the archive holds no pages, so an empty list is
                // kept apart from no list and is written again on the next save. The early return
                // above leaves the field as it was.
                d._parentPages = QList<qint64>();
                for (const QVariant& page : *pages)
                    d._parentPages->append(integerValue(page));
            } },
        // The flow's text after the graphics: each of its boxes gets its container again.
        { QStringLiteral("MultitextStorage"),
            [](D& d) {
                if (!d._multitextStorage)
                    return QVariant();
                // The codecs must be registered before text is archived, and before it is
                // unarchived in the reader below. Either can be the first to run in a session, so
                // both ask for it.
                platform::registerTextArchiveCodecs();
                return QVariant(
                    archived(QVariant::fromValue(platform::AttributedString(*d._multitextStorage))));
            },
            [](D& d, const QVariant& value, const Dictionary&) {
                if (!isData(value))
                    return;
                platform::registerTextArchiveCodecs();
                const QVariant text
                    = platform::unarchiveObjectWithData(value.toByteArray(), ArchiveKind::NonKeyed);
                // The exact type is checked before the value is taken out. Any other root object
                // leaves the flow unrestored instead of replacing it with empty text.
                if (text.userType() == qMetaTypeId<platform::AttributedString>())
                    d.restoreMultitextStorage(text.value<platform::AttributedString>());
            } },
        { QStringLiteral("LayerNameArray"),
            [](D& d) { return QVariant(archived(listOf(d._layerNameArray))); },
            [](D& d, const QVariant& value, const Dictionary&) {
                if (const std::optional<QVariantList> names = unarchivedList(value))
                    d._layerNameArray = stringsOf(*names);
            } },
        { QStringLiteral("LayerVisibilityArray"),
            [](D& d) {
                return QVariant(
                    archived(QVariantList(d._layerVisibilityArray.begin(), d._layerVisibilityArray.end())));
            },
            [](D& d, const QVariant& value, const Dictionary&) {
                const std::optional<QVariantList> flags = unarchivedList(value);
                if (!flags)
                    return;
                // Cleared only once the archive has proved to be a list. The flags go by layer
                // position, and a layer beyond the end of the list counts as visible when the page
                // picture is drawn.
                d._layerVisibilityArray.clear();
                for (const QVariant& flag : *flags)
                    d._layerVisibilityArray.append(boolValue(flag));
            } },
        number("SelectedLayerIndex", &D::_selectedLayerIndex),
        { QStringLiteral("ARStartDateKey"),
            [](D& d) {
                return d._activityStartDate.isValid() ? QVariant(dateDescription(d._activityStartDate))
                                                      : QVariant();
            },
            [](D& d, const QVariant& value, const Dictionary&) {
                // Assigned without a test: a text that cannot be read as a date makes the start
                // date invalid, and the key is then left out of the next save. The end date is
                // handled the same way.
                d._activityStartDate = dateFromDescription(value);
            } },
        { QStringLiteral("AREndDateKey"),
            [](D& d) {
                return d._activityEndDate.isValid() ? QVariant(dateDescription(d._activityEndDate))
                                                    : QVariant();
            },
            [](D& d, const QVariant& value, const Dictionary&) {
                d._activityEndDate = dateFromDescription(value);
            } },
        { QStringLiteral("ARCalendarsEnabledKey"),
            [](D& d) {
                // No calendar list and a list that could not be archived both end as empty data
                // here, and both leave the key out. An empty list that is archived does get its
                // key, so it stays different from no list.
                const QByteArray data
                    = d._calendarsEnabledArray ? archived(*d._calendarsEnabledArray) : QByteArray();
                return data.isEmpty() ? QVariant() : QVariant(data);
            },
            [](D& d, const QVariant& value, const Dictionary&) {
                if (const std::optional<QVariantList> calendars = unarchivedList(value))
                    d._calendarsEnabledArray = calendars;
            } },
        number("ARCalendarColorTextTypeKey", &D::_calendarColorTextType),
        boolean("ARShowEventsKey", &D::_showEvents),
        boolean("ARShowTasksKey", &D::_showTasks),
        boolean("ARInsertActivityDateKey", &D::_insertActivityDate),
        boolean("ARInsertBlankLineKey", &D::_insertActivityBlankLine),
        { QStringLiteral("ARHeaderFontKey"),
            [](D& d) { return QVariant(archived(QVariant::fromValue(d._activityHeaderFont))); },
            [](D& d, const QVariant& value, const Dictionary&) {
                if (!isData(value))
                    return;
                const QVariant root
                    = platform::unarchiveObjectWithData(value.toByteArray(), ArchiveKind::NonKeyed);
                // A root object of another type leaves the header font as it is.
                if (root.userType() == qMetaTypeId<platform::FontDescriptor>())
                    d._activityHeaderFont = root.value<platform::FontDescriptor>();
            } },
        { QStringLiteral("ARHeaderColorKey"),
            [](D& d) { return QVariant(archivedColor(d._activityHeaderColor)); },
            [](D& d, const QVariant& value, const Dictionary&) {
                if (const platform::ColorRef color = unarchivedColor(value))
                    d._activityHeaderColor = color;
            } },
        number("ARHeaderHAlignmentKey", &D::_activityHeaderHAlignment),
        number("ARHeaderVAlignmentKey", &D::_activityHeaderVAlignment),
        { QStringLiteral("RBDownsampledImageDPI"), [](D&) { return QVariant(RBCurrentImageDPI); },
            [](D& d, const QVariant& value, const Dictionary&) {
                // Holds the value the design was saved with. The writing side does not give this
                // field back but stores RBCurrentImageDPI, so after a save the file states the
                // current value.
                d._downsampledImageDPI = integerValue(value);
            } },
    };
    return keys;
}

QVariantMap RBDocument::addAuxiliaryDocumentInfoToDict(QVariantMap d)
{
    // Invalid and empty are not the same: an empty string or empty list is a valid value and is
    // written. The dictionary comes in by value with the graphics already in it, and a key of the
    // same name would be replaced.
    for (const DocumentKey& key : documentKeys()) {
        if (const QVariant value = key.write(*this); value.isValid())
            d.insert(key.key, value);
    }
    return d;
}

QByteArray RBDocument::documentData()
{
    // A design file names its pictures by their entries in the package, never
    // by the user's own paths.
    QVariantMap graphics = dictionaryForGraphics(_graphics);
    graphics[RBDesignPackage::GraphicsListKey]
        = RBDesignPackage::withPackagePicturePaths(graphics.value(RBDesignPackage::GraphicsListKey), {});
    const QVariantMap dictionary = addAuxiliaryDocumentInfoToDict(graphics);
    // The OpenStep form knows strings, data, lists and maps, but no numbers, booleans or dates.
    // That is why numbers go through integerValue, floatValue or boolValue on reading and dates
    // are written as text.
    return platform::dataFromPropertyList(dictionary, platform::PropertyListFormat::OpenStep);
}

QByteArray RBDocument::dataRepresentationOfType(const QString& type)
{
    // Empty data stands for failure; writeToFile checks for it and fails the package.
    return isDesignType(type) ? documentData() : QByteArray();
}

// Reading.

std::optional<RBDocument::DocumentContents> RBDocument::parseDocument(
    const QByteArray& data, const QString& packagePath, Error* error) const
{
    // Works on local values only and changes nothing in the document, so a caller can give up on a
    // damaged design at no cost.
    std::optional<QVariantMap> dictionary = dictionaryFromDocumentData(data, error);
    if (!dictionary)
        return std::nullopt;
    // The paths are rewritten in the dictionary before the graphics are built from it. In the
    // other order the graphics would keep the paths as the file states them.
    const auto list = dictionary->find(RBDesignPackage::GraphicsListKey);
    if (list != dictionary->end())
        *list = RBDesignPackage::withPackagePicturePaths(*list, packagePath);
    DocumentContents contents { *dictionary, graphicsFromDocumentDictionary(*dictionary) };
    // A flat list is no design form; it becomes one page with the graphics in front.
    if (contents.graphics.isFlat)
        contents.graphics.pages = { RBPage { RBLayer(), contents.graphics.graphics } };
    return contents;
}

void RBDocument::applyDocumentContents(DocumentContents& contents)
{
    const QVariantMap& d = contents.dictionary;
    // Loading is no edit: the history is dropped at the end in any case.
    const platform::UndoRegistrationDisabler noUndo(undoManager());

    // 3. One page per listed page, filled through setGraphics.
    for (const RBPage& page : std::as_const(_graphics)) {
        // Each graphic lets go of the document before the lists are cleared, so one that is still
        // held elsewhere does not go on pointing to a document it no longer belongs to.
        for (const RBLayer& layer : page) {
            for (const RBGraphicRef& graphic : layer)
                graphic->setDocument(nullptr);
        }
    }
    _graphics.clear();
    // The page is appended first because setGraphics fills an existing page by its index. A design
    // that lists no pages gets one page with two empty layers below, so a loaded document has at
    // least one page.
    for (qsizetype page = 0; page < contents.graphics.pages.size(); ++page) {
        _graphics.append(RBPage { RBLayer() });
        setGraphics(contents.graphics.pages[page], page);
    }
    if (_graphics.isEmpty())
        _graphics.append(RBPage { RBLayer(), RBLayer() });

    // 4.-6. The other keys in the table's order; absent keys keep the defaults.
    for (const DocumentKey& key : documentKeys()) {
        if (const auto found = d.find(key.key); found != d.end())
            key.read(*this, *found, d);
    }

    // 7. No history.
    undoManager()->removeAllActions();
}

void RBDocument::restoreMultitextStorage(const platform::AttributedString& text)
{
    // The old flow goes before the new storage takes its place, and the new storage is set up
    // before any box is attached to it. The boxes must already be in _graphics, so this is called
    // from the key table, after the pages.
    deleteMultitextStorage();
    _multitextStorage = std::make_shared<platform::TextStorage>(text);
    setupMultitextStorage();
    std::vector<RBTextArea*> boxes;
    for (const RBPage& page : std::as_const(_graphics)) {
        for (const RBLayer& layer : page) {
            for (const RBGraphicRef& graphic : layer) {
                if (auto* box = dynamic_cast<RBTextArea*>(graphic.get()); box && box->isInTextFlow())
                    boxes.push_back(box);
            }
        }
    }
    // Boxes are found in page and layer order but attached in flow order: boxes with the indexes
    // 2, 0 and 1 are handled as 0, 1, 2. The stable sort keeps boxes with equal indexes in the
    // order in which they were found.
    std::stable_sort(boxes.begin(), boxes.end(), [](const RBTextArea* a, const RBTextArea* b) {
        return a->multitextContainerIndex() < b->multitextContainerIndex();
    });
    for (RBTextArea* box : boxes)
        box->setMultitextContainerIndex(box->multitextContainerIndex(), true);
}

// Works from the bytes of the dictionary alone. There is no package path, so unlike readFromFile
// it loads no picture files and does not reset the change count. A work order returns true with
// the document unchanged.
bool RBDocument::loadDataRepresentation(const QByteArray& data, const QString& type, Error* error)
{
    // 1. Work orders are read elsewhere; other types are no designs.
    if (type == RBWorkOrderDocumentType)
        return true;
    if (!isDesignType(type)) {
        platform::setError(error,
            Error(platform::DocumentErrorDomain, platform::DocumentUnknownTypeError,
                { { platform::LocalizedDescriptionKey,
                    QStringLiteral("“%1” is not a kind of design.").arg(type) } }));
        return false;
    }
    // 2. Parsed and rebuilt before anything of the document changes.
    std::optional<DocumentContents> contents = parseDocument(data, {}, error);
    if (!contents)
        return false;
    applyDocumentContents(*contents);
    return true;
}

// The document changes only after the dictionary has been read and parsed, so each failure below
// leaves it as it was. The change count is reset on the next turn of the run loop, which also
// covers changes counted during the rest of this one.
bool RBDocument::readFromFile(const QString& path, const QString& type, Error* error)
{
    if (type == RBWorkOrderDocumentType)
        return true;
    const QString designName = QFileInfo(path).fileName();
    // 1. A folder holding "Contents.quomd".
    std::optional<QByteArray> data;
    Error readError;
    if (isDesignType(type) && QFileInfo(path).isDir())
        data = RBDesignPackage::readEntry(
            path, RBDesignPackage::ContentsName, RBDesignPackage::MaxContentsSize, &readError);
    if (!data) {
        // Only EFBIG is reported as too large. Other causes, among them a type that is no design
        // or a path that is no folder, share the second text. That text names the design first,
        // but the numbered places still put the file name at %1 and the design at %2.
        const QString description = readError.code() == EFBIG
            ? QStringLiteral("The file “%1” of the design “%2” is too large to be opened.")
            : QStringLiteral("The design “%2” has no file “%1”.");
        platform::setError(error,
            RBDesignPackage::corruptError(description.arg(RBDesignPackage::ContentsName, designName), path));
        return false;
    }
    // 2. The document dictionary, parsed whole before the document changes.
    Error parseError;
    // Parsed with an error of its own, because its description becomes the last part of the
    // message given to the caller.
    std::optional<DocumentContents> contents = parseDocument(*data, path, &parseError);
    if (!contents) {
        platform::setError(error,
            RBDesignPackage::corruptError(
                QStringLiteral("The file “%1” of the design “%2” is damaged: %3")
                    .arg(RBDesignPackage::ContentsName, designName, parseError.localizedDescription()),
                path + QLatin1Char('/') + RBDesignPackage::ContentsName));
        return false;
    }
    applyDocumentContents(*contents);
    // 3. The pictures from the package.
    loadImageFilesFromDocumentFileWrappers(path);
    // A picture that was embedded in the dictionary has been loaded by the key table already and
    // must not be replaced by a file of the package.
    if (_backgroundImage.isNull())
        loadBackgroundImageFromDocumentFileWrappers(path);
    // 4. Opened, not edited.
    platform::RunLoop::mainRunLoop().performOnNextTurn(this, [this] { resetChangeCount(); });
    return true;
}

bool RBDocument::initWithContentsOfFile(const QString& path, const QString& type, Error* error)
{
    // A work order becomes a new untitled design holding its records.
    const QString typeName = type.isEmpty() ? typeForExtension(QFileInfo(path).suffix()) : type;
    if (typeName == RBWorkOrderDocumentType)
        return initWithWorkOrder(path, error);
    // Set before the base class opens the file, so the flag already holds while the design is
    // read; a failure takes it back.
    _openedExistingFile = true;
    if (!platform::Document::initWithContentsOfFile(path, type, error)) {
        _openedExistingFile = false;
        return false;
    }
    _addQUOMLabelControls = true;
    return true;
}

QVariantMap RBDocument::metadataDictionary() const
{
    // The text of every text box and shape with text, each followed by a
    // blank; the flow's text once, at its first box.
    QString text;
    // Kept apart from the text because every area adds a blank: two empty boxes give a text of two
    // blanks, which is not empty, yet the design has nothing to search for and an empty dictionary
    // is returned.
    bool hasText = false;
    bool flowTaken = false;
    for (const RBPage& page : _graphics) {
        for (const RBLayer& layer : page) {
            for (const RBGraphicRef& graphic : layer) {
                const auto* area = dynamic_cast<const RBTextArea*>(graphic.get());
                if (!area || !(area->isTextBox() || area->isShapeWithText()))
                    continue;
                if (area->isInTextFlow()) {
                    // Boxes of the flow share one text, which would otherwise be listed once per
                    // box. The first box is the first one met in page, layer and list order,
                    // whatever its index in the flow.
                    if (flowTaken)
                        continue;
                    flowTaken = true;
                }
                const std::shared_ptr<platform::TextStorage> contents = area->contents();
                const QString string = contents ? contents->string() : QString();
                hasText = hasText || !string.isEmpty();
                text += string + QLatin1Char(' ');
            }
        }
    }
    if (!hasText)
        return {};
    return { { QStringLiteral("kMDItemTextContent"), text } };
}

// Writing.

QStringList RBDocument::earlierPackages() const
{
    // The document's own file comes first, then the auto-recover copies. During
    // writeTemporaryCopy, _temporaryFilePath already names the copy being made and
    // _oldTemporaryFilePath the previous one; outside it the latter is empty. Paths that are not
    // existing folders are left out.
    QStringList packages;
    for (const QString& candidate : { fileName(), _temporaryFilePath, _oldTemporaryFilePath }) {
        if (!candidate.isEmpty() && QFileInfo(candidate).isDir())
            packages.append(candidate);
    }
    return packages;
}

bool RBDocument::writeToFile(const QString& path, const QString& type, Error* error)
{
    // 1. Designs only.
    if (!isDesignType(type)) {
        platform::setError(error,
            Error::withDescription(platform::DocumentErrorDomain, platform::DocumentUnknownTypeError,
                QStringLiteral("“%1” is not a kind of design.").arg(type)));
        return false;
    }
    // 2. The package folder, which must be new.
    if (::mkdir(QFile::encodeName(path).constData(), 0755) != 0) {
        // mkdir fails if something already exists at the path, so this method never writes into an
        // earlier package; errno tells the caller the reason.
        platform::setError(error,
            platform::posixError(errno, QStringLiteral("The design package %2 could not be made: %1"), path));
        return false;
    }
    // From here on errors are gathered in the writer and the steps do not return early. The pages
    // are therefore put back in every case, and finish gives the one result at the end.
    RBDesignPackage::Writer writer(path, _packageWriteHook);
    // 3. The pages at their origin while the package is written.
    RBDocumentWindowDelegate* window = windowController();
    // The same call moves the pages to their origin here and back again after the writing, so the
    // two calls must stay paired. The flag tells TIFFRepresentationForPageWithGraphics that the
    // move is done; a further call there would undo it.
    if (window) {
        window->repositionGraphicsIfNeccessary();
        _graphicsAreRepositioned = true;
    }
    // 4. The pictures first: placing them may rename them.
    moveImageFilesIntoDocumentPackage(writer);
    if (!_backgroundImagePath.isEmpty())
        moveBackgroundImageIntoDocumentPackage(writer);
    // 5. The document dictionary.
    const QByteArray contents = dataRepresentationOfType(type);
    // Comes after the dictionary is built, since that needs the names the pictures got in the
    // package. The graphics take such names for good only after a successful write, through
    // applyPictureNames in writeWithBackupToFile.
    takeBackPictureNames();
    if (contents.isEmpty())
        writer.fail(Error::withDescription(platform::DocumentErrorDomain, platform::DocumentWriteError,
            QStringLiteral("The document dictionary could not be written.")));
    writer.addFile(RBDesignPackage::ContentsName, contents);
    // 6.-8. Previews, the "QuickLook" folder and the "Spotlight" file.
    if (_createFilePreview) {
        writePreviews(writer);
        writeQuickLookAndSpotlight(writer);
    }
    // 9. The pages back in their places.
    if (window) {
        window->repositionGraphicsIfNeccessary();
        _graphicsAreRepositioned = false;
    }
    return writer.finish(error);
}

bool RBDocument::writePreviews(RBDesignPackage::Writer& writer)
{
    const QImage picture = TIFFRepresentationForPageWithGraphics(_graphics);
    // No pages or an empty page area gives no picture. The previews are then left out, without
    // failing the package for that reason.
    if (picture.isNull())
        return false;
    if (!writer.addFile(QStringLiteral("Preview.jpg"), jpegData(picture)))
        return false;
    const bool spread = boolValue(_dimensionInfo.value(QStringLiteral("isPageSpread")));
    // A spread gets twice the width, 240 by 120, since it shows two pages side by side.
    const QImage small = imageScaledToSize(picture, QSize(spread ? 240 : 120, 120), true, true);
    return writer.addFile(QStringLiteral("Preview120.jpg"), jpegData(small));
}

void RBDocument::writeQuickLookAndSpotlight(RBDesignPackage::Writer& writer)
{
    const QString folder = QStringLiteral("QuickLook");
    writer.addFolder(folder);
    // The folder must exist before anything is put into it. The targets are relative and are
    // resolved from inside "QuickLook", so "../Preview.jpg" is the file at the top of the package
    // and the links still hold after the design is moved or renamed.
    writer.addLink(folder + QStringLiteral("/Thumbnail.jpg"), QStringLiteral("../Preview.jpg"));
    writer.addLink(folder + QStringLiteral("/Preview.jpg"), QStringLiteral("../Preview.jpg"));
    writer.addFile(QStringLiteral("Spotlight"),
        platform::dataFromPropertyList(metadataDictionary(), platform::PropertyListFormat::XML));
}

QSizeF RBDocument::pagePictureSize(const QSizeF& editableSize)
{
    // The longer side is brought to 128 and the other follows in proportion: 612 by 792 is
    // multiplied by 128 / 792 and becomes about 98.9 by 128. A page of 100 by 50 stays as it is,
    // since nothing is enlarged.
    const double longer = std::max(editableSize.width(), editableSize.height());
    if (longer <= 128)
        return editableSize;
    return editableSize * (128 / longer);
}

// The result is an image in memory, not TIFF data; writePreviews encodes it as JPEG. Only the
// first page is drawn, and a null image is returned if there is no page or its area is empty.
QImage RBDocument::TIFFRepresentationForPageWithGraphics(const RBGraphicsStore& graphics)
{
    // 1. The size of the picture.
    const QSizeF editable = editableDocumentSize();
    if (graphics.isEmpty() || editable.width() <= 0 || editable.height() <= 0)
        return {};
    const QSizeF size = pagePictureSize(editable);
    // 2. The pages at their origin.
    RBDocumentWindowDelegate* window = windowController();
    // Skipped when writeToFile has already moved the pages, because a second call would move them
    // back. The matching call at the end has the same condition.
    if (!_graphicsAreRepositioned && window)
        window->repositionGraphicsIfNeccessary();
    // 3.-4. The first page drawn for output: background, then the visible layers from the bottom.
    QImage picture(QSize(std::max(1, qCeil(size.width())), std::max(1, qCeil(size.height()))),
        QImage::Format_ARGB32_Premultiplied);
    // Filled white because a new QImage has undefined contents and JPEG has no transparency. The
    // size is rounded up and is at least 1 pixel, so 98.9 gives 99 pixels.
    picture.fill(Qt::white);
    {
        // The block ends the painter before the image is returned; a QImage should not be handed
        // on while a painter is still active on it.
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // From here on everything is drawn in document units. Using the size before rounding gives
        // both axes the same factor, about 0.16 for a page of 612 by 792, so nothing is distorted.
        painter.scale(size.width() / editable.width(), size.height() / editable.height());
        if (_drawBackgroundColor && _backgroundColor)
            painter.fillRect(QRectF(QPointF(), editable), _backgroundColor->toQColor());
        if (!_backgroundImage.isNull()) {
            // The stored value acts as opacity: 1 shows the picture in full and 0 hides it. It can
            // come from a design file, so it is held to that range, and 1.5 acts as 1. It is set
            // back to 1 afterwards, or the graphics would be drawn with it too.
            painter.setOpacity(std::clamp(_backgroundImageTransparency, 0.0, 1.0));
            painter.drawImage(QRectF(QPointF(), editable), _backgroundImage);
            painter.setOpacity(1);
        }
        platform::GraphicsContext context(painter, platform::GraphicsContext::Destination::Output);
        const RBPage& page = graphics.first();
        for (qsizetype layer = 0; layer < page.size(); ++layer) {
            // A layer without a flag counts as visible, so a list of flags that is shorter than
            // the page hides nothing by accident.
            if (layer < _layerVisibilityArray.size() && !_layerVisibilityArray[layer])
                continue;
            // The first graphic of a layer lies in front, so drawing starts with the last: of
            // three graphics, 2 is drawn first and 0 last. The index is signed, and an empty layer
            // starts at -1 and draws nothing.
            for (qsizetype index = page[layer].size() - 1; index >= 0; --index) {
                RBGraphic& graphic = *page[layer][index];
                painter.save();
                // Takes the origin of the graphic's page out of its position: with an origin of
                // (612, 0) it is drawn 612 units further left. Saving and restoring the painter
                // keeps these shifts from adding up from one graphic to the next.
                painter.translate(-graphic.visiblePageOrigin());
                graphic.drawInView(nullptr, false);
                painter.restore();
            }
        }
    }
    // 5. The pages back.
    if (!_graphicsAreRepositioned && window)
        window->repositionGraphicsIfNeccessary();
    return picture;
}

bool RBDocument::writeWithBackupToFile(
    const QString& path, const QString& type, platform::SaveOperation operation, Error* error)
{
    // Names left from an earlier write must not be applied to this one, so both are cleared before
    // the base class writes and again after they have been used.
    _pendingBackgroundImagePath.reset();
    _pendingPictureNames.clear();
    const bool written = platform::Document::writeWithBackupToFile(path, type, operation, error);
    // Picture names given by the write hold only for a package that exists; a
    // copy saved aside by the user leaves the graphics with their own files.
    if (written && _pendingBackgroundImagePath)
        _backgroundImagePath = *_pendingBackgroundImagePath;
    _pendingBackgroundImagePath.reset();
    const bool copy = operation == platform::SaveOperation::SaveTo;
    // An auto-recover copy is also written with SaveTo but does pass its picture names on. It is
    // recognised by its path, so writeTemporaryCopy has to set _temporaryFilePath before it calls
    // this method.
    if (written && (!copy || path == _temporaryFilePath))
        applyPictureNames(QFileInfo(path).absoluteFilePath());
    _pendingPictureNames.clear();
    // 10. An older generic design takes the extension of its layout.
    if (written && QFileInfo(path).suffix() == QLatin1String("quomh")) {
        // The package is renamed for copies as well, but only a real save changes the document's
        // own file name. That happens on the next turn of the run loop, after the save that led
        // here has returned.
        const QString converted = convertOldPackage(QFileInfo(path).absoluteFilePath());
        if (!converted.isEmpty() && operation != platform::SaveOperation::SaveTo)
            platform::RunLoop::mainRunLoop().performOnNextTurn(
                this, [this, converted] { setFileName(converted); });
    }
    return written;
}

QString RBDocument::convertOldPackage(const QString& path)
{
    const QFileInfo old(path);
    // Only the last extension is cut off, so "Cards.v2.quomh" keeps the stem "Cards.v2".
    const QString stem = old.absolutePath() + QLatin1Char('/') + old.completeBaseName();
    const QString extension = docExtensionForSelectedCardType();
    QString target = stem + QLatin1Char('.') + extension;
    // Looks for a free name: if "Cards.quomlb" is taken, "Cards[1].quomlb" is tried, then
    // "Cards[2].quomlb", and so on.
    for (int number = 1; platform::itemExists(target); ++number)
        target = QStringLiteral("%1[%2].%3").arg(stem).arg(number).arg(extension);
    platform::Error moveError;
    // The move itself refuses to replace, since an item can appear under the name after the search
    // above. On failure the package stays under its old name, and the empty result tells the
    // caller to keep that name.
    if (!platform::moveItemNoReplace(path, target, &moveError)) {
        platform::logError(QStringLiteral("The design %1 could not be renamed to %2: %3")
                               .arg(path, target, moveError.localizedDescription()));
        return {};
    }
    return target;
}

// Older generic designs.

bool RBDocument::saveDocument(Error* error)
{
    // False here means that nothing has been saved yet: the user's answer to the alert carries on
    // in oldFileAlertDidEnd. Without a window there is nobody to ask, and the save goes ahead at
    // once.
    if (_checkForOldFiles && QFileInfo(fileName()).suffix() == QLatin1String("quomh") && windowController()) {
        displayOldFileAlert();
        return false;
    }
    return platform::Document::saveDocument(error);
}

bool RBDocument::saveDocumentAs(const QString& path, const QString& type, Error* error)
{
    const auto isOld = [](const QString& file) { return QFileInfo(file).suffix() == QLatin1String("quomh"); };
    if (!isOld(fileName()))
        return platform::Document::saveDocumentAs(path, type, error);
    const QString extension = docExtensionForSelectedCardType();
    const auto withExtension = [&extension](const QString& file) {
        const QFileInfo info(file);
        return info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QLatin1Char('.')
            + extension;
    };
    // Name and type are kept because both are changed before the base class saves; if that save
    // fails, they are put back together, as one must fit the other.
    const QString oldName = fileName();
    const QString oldType = fileType();
    setFileName(withExtension(oldName));
    setFileType(documentTypeStringForExtension(extension));
    // A target with the old extension is moved to the new one along with its type: "Cards.quomh"
    // becomes "Cards.quomlb" for a label layout. Another target is used as given.
    const bool toOldName = isOld(path);
    if (platform::Document::saveDocumentAs(
            toOldName ? withExtension(path) : path, toOldName ? fileType() : type, error))
        return true;
    // A failed save leaves the document with its file.
    setFileName(oldName);
    setFileType(oldType);
    return false;
}

void RBDocument::displayOldFileAlert()
{
    // The English text itself is the key of the string table, so a change to the wording below
    // also needs a change of the key in the table.
    const auto text
        = [](const QString& key) { return platform::localizedString(key, QStringLiteral("DialogStrings")); };
    RBDocumentAlert alert;
    alert.messageText
        = text(QStringLiteral("This document was created with an older version of the application."));
    alert.informativeText
        = text(QStringLiteral("Do you want to save the document as a new file or replace the old "
                              "file? If you replace the old file, you will no longer be able to "
                              "open it with older versions."));
    // The order fixes the codes handled in oldFileAlertDidEnd: the first button makes a new file
    // and the third replaces the old one. Moving a title here without changing the cases there
    // would swap their effects.
    alert.buttonTitles
        = { QStringLiteral("New File..."), QStringLiteral("Cancel"), QStringLiteral("Replace Old File") };
    alert.warningStyle = true;
    if (RBDocumentWindowDelegate* window = windowController())
        window->beginAlertSheet(alert, [this](qint64 returnCode) { oldFileAlertDidEnd(returnCode); });
}

void RBDocument::oldFileAlertDidEnd(qint64 returnCode)
{
    switch (returnCode) {
    case RBDocumentWindowDelegate::AlertFirstButtonReturn: {
        // A new file beside the old one, in the form of the layout.
        const QFileInfo old(fileName());
        const QString extension = docExtensionForSelectedCardType();
        saveDocumentAs(
            old.absolutePath() + QLatin1Char('/') + old.completeBaseName() + QLatin1Char('.') + extension,
            documentTypeStringForExtension(extension), nullptr);
        break;
    }
    case RBDocumentWindowDelegate::AlertThirdButtonReturn:
        // Calls the base class directly, so the question is not asked again, and the flag covers a
        // call of saveDocument that may come while this save runs. The old name is written first;
        // writeWithBackupToFile then renames the package to the extension of its layout.
        _checkForOldFiles = false;
        platform::Document::saveDocument(nullptr);
        _checkForOldFiles = true;
        break;
    // Cancel, or any other answer, saves nothing and leaves the document with its old file, so the
    // next save asks again.
    default:
        break;
    }
}
