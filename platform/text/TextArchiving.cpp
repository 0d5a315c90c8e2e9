/*
 * Turns attributed strings, paragraph styles, shadows and attachments into named archive fields
 * and back. An encoder fills a map of fields; the matching decoder checks the types it finds
 * before it builds a value, and answers bad data with a corrupt-archive error and an empty value.
 * registerTextArchiveCodecs ties these pairs to their archive names once per process, and a
 * startup hook at the end calls it. Encoder and decoder share the field name constants and, for
 * paragraph styles, one table of settings.
 */
#include "platform/text/TextArchiving.h"

#include "platform/foundation/Archive.h"
#include "platform/graphics/Shadow.h"
#include "platform/text/AttributedString.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/TextAttachment.h"

#include <QCoreApplication>
#include <QHash>

#include <cmath>

namespace platform {

namespace {

// These names are stored in the archives, so changing one stops data already written from being
// read back in full.
const QString StringField = QStringLiteral("string");
const QString RunsField = QStringLiteral("runs");
const QString LengthField = QStringLiteral("length");
const QString AttributesField = QStringLiteral("attributes");
const QString IdentitiesField = QStringLiteral("identities");

// A run is stored as its length, without a position, so the order of the list places it in the
// text. The identities lie beside the values under the same attribute names, which lets decodeRun
// pair them again.
ArchiveFields encodeAttributedString(const ArchiveValue& value)
{
    const auto string = value.value<AttributedString>();
    QVariantList runs;
    for (const AttributedString::Run& run : string.runs()) {
        QVariantMap identities;
        const auto& ids = run.attributes.identities();
        // Identities are written as qint64 because IdentityMap::map recognizes just that type; a
        // number of another type would lose the sharing between runs.
        for (auto it = ids.begin(); it != ids.end(); ++it)
            identities.insert(it.key(), static_cast<qint64>(it.value()));
        runs.append(QVariantMap { { LengthField, run.length }, { AttributesField, run.attributes.values() },
            { IdentitiesField, identities } });
    }
    return { { StringField, string.string() }, { RunsField, runs } };
}

// Identities in the data are renumbered so that they never meet live ones;
// runs that shared one still share one.
class IdentityMap {
public:
    // Archived identities 7, 7 and 9 might become 101, 101 and 102: the first 7 makes a new
    // identity and the second finds it again.
    quint64 map(const QVariant& archived)
    {
        const std::optional<qint64> key
            = archived.typeId() == QMetaType::LongLong ? std::optional(archived.toLongLong()) : std::nullopt;
        // A missing identity or one of another type gets a new identity that is not remembered, so
        // the attribute shares it with no other run.
        if (!key)
            return AttributeSet::newIdentity();
        auto found = _identities.find(*key);
        if (found == _identities.end())
            found = _identities.insert(*key, AttributeSet::newIdentity());
        return found.value();
    }

private:
    QHash<qint64, quint64> _identities;
};

// Makes its checks before it writes to the run, so a run that fails is left as it was. Whether the
// length fits the string is not looked at here; fromRuns receives the lengths together with the
// string.
bool decodeRun(const QVariant& item, IdentityMap& identities, AttributedString::Run* run)
{
    if (item.typeId() != QMetaType::QVariantMap)
        return false;
    const QVariantMap fields = item.toMap();
    const auto length = archiveIntegerField(fields, LengthField);
    const QVariant attributes = fields.value(AttributesField);
    // The identities may be missing, which counts as an empty map, but a field of another type
    // fails the run.
    const QVariant ids = fields.value(IdentitiesField, QVariantMap());
    if (!length || attributes.typeId() != QMetaType::QVariantMap || ids.typeId() != QMetaType::QVariantMap)
        return false;
    run->length = *length;
    const QVariantMap values = attributes.toMap();
    const QVariantMap identityValues = ids.toMap();
    for (auto it = values.begin(); it != values.end(); ++it)
        run->attributes.set(it.key(), it.value(), identities.map(identityValues.value(it.key())));
    return true;
}

ArchiveValue decodeAttributedString(const ArchiveFields& fields, Error* error)
{
    const auto string = archiveStringField(fields, StringField);
    const QVariant runsValue = fields.value(RunsField);
    std::vector<AttributedString::Run> runs;
    bool valid = string && runsValue.typeId() == QMetaType::QVariantList;
    // One map serves all runs of this string, so sharing survives from run to run, while equal
    // numbers in two separately decoded strings stay apart.
    IdentityMap identities;
    for (const QVariant& item : runsValue.toList()) {
        AttributedString::Run run;
        // One bad run rejects the whole text. Leaving it out would move the runs after it onto the
        // wrong characters, as they carry lengths and no positions.
        if (!valid || !decodeRun(item, identities, &run)) {
            valid = false;
            break;
        }
        runs.push_back(std::move(run));
    }
    AttributedString result;
    // The string may be dereferenced here because valid is true only if the field was found.
    if (!valid || !AttributedString::fromRuns(*string, std::move(runs), &result)) {
        setError(error, archiveCorruptError(QStringLiteral("The archived text is not valid.")));
        return {};
    }
    return QVariant::fromValue(result);
}

const QString AlignmentField = QStringLiteral("alignment");
const QString DirectionField = QStringLiteral("baseWritingDirection");
const QString LineBreakField = QStringLiteral("lineBreakMode");
const QString TabStopsField = QStringLiteral("tabStops");
const QString LocationField = QStringLiteral("location");

// Ties a field name to the getter and setter of one length, so that encoding and decoding walk the
// same table.
struct LengthSetting {
    QString field;
    double (ParagraphStyle::*get)() const;
    void (ParagraphStyle::*set)(double);
};

// A new length needs one entry here to be both written and read. Archives without its field still
// decode and keep the default of ParagraphStyle.
const QList<LengthSetting>& lengthSettings()
{
    static const QList<LengthSetting> settings {
        { QStringLiteral("firstLineHeadIndent"), &ParagraphStyle::firstLineHeadIndent,
            &ParagraphStyle::setFirstLineHeadIndent },
        { QStringLiteral("headIndent"), &ParagraphStyle::headIndent, &ParagraphStyle::setHeadIndent },
        { QStringLiteral("tailIndent"), &ParagraphStyle::tailIndent, &ParagraphStyle::setTailIndent },
        { QStringLiteral("lineHeightMultiple"), &ParagraphStyle::lineHeightMultiple,
            &ParagraphStyle::setLineHeightMultiple },
        { QStringLiteral("minimumLineHeight"), &ParagraphStyle::minimumLineHeight,
            &ParagraphStyle::setMinimumLineHeight },
        { QStringLiteral("maximumLineHeight"), &ParagraphStyle::maximumLineHeight,
            &ParagraphStyle::setMaximumLineHeight },
        { QStringLiteral("lineSpacing"), &ParagraphStyle::lineSpacing, &ParagraphStyle::setLineSpacing },
        { QStringLiteral("paragraphSpacing"), &ParagraphStyle::paragraphSpacing,
            &ParagraphStyle::setParagraphSpacing },
        { QStringLiteral("paragraphSpacingBefore"), &ParagraphStyle::paragraphSpacingBefore,
            &ParagraphStyle::setParagraphSpacingBefore },
        { QStringLiteral("defaultTabInterval"), &ParagraphStyle::defaultTabInterval,
            &ParagraphStyle::setDefaultTabInterval },
    };
    return settings;
}

ArchiveFields encodeParagraphStyle(const ArchiveValue& value)
{
    const auto style = value.value<ParagraphStyle>();
    // The enumerations are stored as their numbers, so renumbering their values would change the
    // meaning of existing archives, and a new value needs a wider range in decodeParagraphStyle.
    ArchiveFields fields { { AlignmentField, static_cast<qint64>(style.alignment()) },
        { DirectionField, static_cast<qint64>(style.baseWritingDirection()) },
        { LineBreakField, static_cast<qint64>(style.lineBreakMode()) } };
    for (const LengthSetting& setting : lengthSettings())
        fields.insert(setting.field, (style.*setting.get)());
    QVariantList stops;
    for (const TextTab& stop : style.tabStops())
        stops.append(QVariantMap {
            { AlignmentField, static_cast<qint64>(stop.alignment) }, { LocationField, stop.location } });
    fields.insert(TabStopsField, stops);
    return fields;
}

// An enumeration field within [low, high]; a missing field keeps the fallback.
template <typename Enum>
bool readEnum(const ArchiveFields& fields, const QString& key, int low, int high, Enum* value)
{
    if (!fields.contains(key))
        return true;
    const auto number = archiveIntegerField(fields, key);
    // The range is checked before the cast, so no number outside it becomes an Enum. With 0 and 4
    // as limits, 4 is taken and 5 fails, and the value is left unchanged on failure.
    if (!number || *number < low || *number > high)
        return false;
    *value = static_cast<Enum>(*number);
    return true;
}

// Collects the stops in a list of its own and hands them to the style once the last one has
// passed. A missing field leaves the style's own stops in place, while a field that is not a list
// fails.
bool readTabStops(const ArchiveFields& fields, ParagraphStyle* style)
{
    if (!fields.contains(TabStopsField))
        return true;
    const QVariant list = fields.value(TabStopsField);
    if (list.typeId() != QMetaType::QVariantList)
        return false;
    QList<TextTab> stops;
    for (const QVariant& item : list.toList()) {
        TextTab stop;
        // An item that is no map turns into an empty one and fails for want of a location. A
        // missing alignment is accepted and keeps the default of TextTab.
        const auto location = archiveNumberField(item.toMap(), LocationField);
        if (!location || !std::isfinite(*location)
            || !readEnum(item.toMap(), AlignmentField, 0, 4, &stop.alignment))
            return false;
        stop.location = *location;
        stops.append(stop);
    }
    style->setTabStops(stops);
    return true;
}

// Starts from a default style, so a field the archive lacks keeps its default, while a field that
// is present but wrong fails the whole style.
ArchiveValue decodeParagraphStyle(const ArchiveFields& fields, Error* error)
{
    ParagraphStyle style;
    TextAlignment alignment = style.alignment();
    WritingDirection direction = style.baseWritingDirection();
    LineBreakMode lineBreak = style.lineBreakMode();
    bool valid = readEnum(fields, AlignmentField, 0, 4, &alignment)
        && readEnum(fields, DirectionField, -1, 1, &direction)
        && readEnum(fields, LineBreakField, 0, 5, &lineBreak) && readTabStops(fields, &style);
    for (const LengthSetting& setting : lengthSettings()) {
        if (!fields.contains(setting.field))
            continue;
        const auto number = archiveNumberField(fields, setting.field);
        // Once false, valid stays false, so no further setter is called. NaN and infinity are
        // refused along with fields that hold no number.
        valid = valid && number && std::isfinite(*number);
        if (valid)
            (style.*setting.set)(*number);
    }
    if (!valid) {
        setError(error, archiveCorruptError(QStringLiteral("The archived paragraph style is not valid.")));
        return {};
    }
    // The enumerations were read into local variables and reach the style after the last check has
    // passed.
    style.setAlignment(alignment);
    style.setBaseWritingDirection(direction);
    style.setLineBreakMode(lineBreak);
    return QVariant::fromValue(style);
}

const QString OffsetWidthField = QStringLiteral("offsetWidth");
const QString OffsetHeightField = QStringLiteral("offsetHeight");
const QString BlurRadiusField = QStringLiteral("blurRadius");
const QString ColorField = QStringLiteral("color");

ArchiveFields encodeShadow(const ArchiveValue& value)
{
    const auto shadow = value.value<Shadow>();
    // The colour is converted from a QColor because decodeShadow accepts a ColorRef and turns it
    // back with toQColor.
    return { { OffsetWidthField, shadow.shadowOffset().width() },
        { OffsetHeightField, shadow.shadowOffset().height() }, { BlurRadiusField, shadow.shadowBlurRadius() },
        { ColorField, QVariant::fromValue(Color::fromQColor(shadow.shadowColor())) } };
}

ArchiveValue decodeShadow(const ArchiveFields& fields, Error* error)
{
    const auto width = archiveNumberField(fields, OffsetWidthField);
    const auto height = archiveNumberField(fields, OffsetHeightField);
    const auto blur = archiveNumberField(fields, BlurRadiusField);
    const QVariant color = fields.value(ColorField);
    // The four fields are required, unlike those of a paragraph style. The last test is for a
    // ColorRef of the right type that is null, as it is dereferenced below.
    if (!width || !height || !blur || color.metaType() != QMetaType::fromType<ColorRef>()
        || !color.value<ColorRef>()) {
        setError(error, archiveCorruptError(QStringLiteral("The archived shadow is not valid.")));
        return {};
    }
    return QVariant::fromValue(Shadow({ *width, *height }, *blur, color.value<ColorRef>()->toQColor()));
}

const QString FileNameField = QStringLiteral("preferredFilename");
const QString FileContentsField = QStringLiteral("fileContents");

ArchiveFields encodeAttachment(const ArchiveValue& value)
{
    // The variant can hold a null attachment, so the pointer is tested before its file name and
    // contents are asked for.
    const auto attachment = value.value<TextAttachmentRef>();
    if (!attachment)
        return {};
    // Asking for the contents makes the attachment write its picture as file data if it holds no
    // data yet.
    return { { FileNameField, attachment->preferredFilename() },
        { FileContentsField, attachment->fileContents() } };
}

// A file that holds no picture still makes an attachment (it draws nothing),
// so the text around it reads back whole.
ArchiveValue decodeAttachment(const ArchiveFields& fields, Error* error)
{
    const auto name = archiveStringField(fields, FileNameField);
    const QVariant contents = fields.value(FileContentsField);
    // The contents are checked for their type and not for what is in them, so an empty byte array
    // passes.
    if (!name || contents.typeId() != QMetaType::QByteArray) {
        setError(error, archiveCorruptError(QStringLiteral("The archived text attachment is not valid.")));
        return {};
    }
    return QVariant::fromValue(TextAttachment::attachmentWithFileContents(contents.toByteArray(), *name));
}

} // namespace

void registerTextArchiveCodecs()
{
    // The initializer of a local static runs once, even when several threads arrive together, so
    // this function may be called repeatedly and from several places.
    static const bool registered = [] {
        ArchiveCodecRegistry::registerCodec<AttributedString>(
            QStringLiteral("NSAttributedString"), encodeAttributedString, decodeAttributedString);
        ArchiveCodecRegistry::registerCodec<ParagraphStyle>(
            QStringLiteral("NSParagraphStyle"), encodeParagraphStyle, decodeParagraphStyle);
        ArchiveCodecRegistry::registerCodec<Shadow>(QStringLiteral("NSShadow"), encodeShadow, decodeShadow);
        ArchiveCodecRegistry::registerCodec<TextAttachmentRef>(
            QStringLiteral("NSTextAttachment"), encodeAttachment, decodeAttachment);
        // The value has no meaning of its own; the static needs something to be initialized with.
        return true;
    }();
    (void)registered;
}

} // namespace platform

namespace {

// The startup macro below builds further function names out of the name it is given, so it needs
// one without a namespace in front; this function passes the call on.
void registerTextArchiveCodecsAtStartup()
{
    platform::registerTextArchiveCodecs();
}

} // namespace

// Every program that links the text system can read text from archives as
// soon as its application object exists.
Q_COREAPP_STARTUP_FUNCTION(registerTextArchiveCodecsAtStartup)
