// A pasteboard with typed data on QMimeData.
#include "platform/appkit/Pasteboard.h"

#include "platform/foundation/PropertyList.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QUrl>

#include <cstring>

namespace platform {

namespace {

void copyFormats(const QMimeData& from, QMimeData& to)
{
    for (const QString& format : from.formats())
        to.setData(format, from.data(format));
}

// The pasteboard types of the formats held, each once, in the order held.
QStringList typesOfFormats(const QMimeData& data)
{
    QStringList types;
    for (const QString& format : data.formats()) {
        const QString type = pasteboardTypeForMimeType(format);
        // Several formats can stand for one type, and formats with no type of ours are left out.
        if (!type.isEmpty() && !types.contains(type))
            types.append(type);
    }
    return types;
}

} // namespace

Pasteboard::Pasteboard()
    : _data(std::make_unique<QMimeData>())
{
}

Pasteboard::Pasteboard(const QMimeData& data)
    : Pasteboard()
{
    copyFormats(data, *_data);
    _declaredTypes = typesOfFormats(data);
}

Pasteboard::Pasteboard(QClipboard* clipboard)
    : Pasteboard()
{
    // Makes the clipboard delete this object, which is why generalPasteboard never does.
    setParent(clipboard);
    _clipboard = clipboard;
    // Until types are declared here, reads go to whatever the clipboard holds.
    _ownsContent = false;
    // With the flag off, a change of the clipboard raises the count and ends ownership: reads turn
    // from _data to the clipboard, and the setters refuse until declareTypes is called again.
    connect(clipboard, &QClipboard::dataChanged, this, [this] {
        if (!_publishing) {
            ++_changeCount;
            _ownsContent = false;
        }
    });
}

Pasteboard::~Pasteboard() = default;

Pasteboard& Pasteboard::generalPasteboard()
{
    // Lives as long as the clipboard it belongs to.
    static Pasteboard* general = new Pasteboard(QGuiApplication::clipboard());
    return *general;
}

// Has no clipboard, so publish does nothing here and an owner is asked for data just when someone
// reads or copies it.
Pasteboard& Pasteboard::dragPasteboard()
{
    static Pasteboard drag;
    return drag;
}

qint64 Pasteboard::declareTypes(const QStringList& types, const std::shared_ptr<PasteboardOwner>& owner)
{
    _owner.reset();
    _providedTypes.clear();
    const qint64 count = declareTypes(types);
    // Set after the call above, which drops the owner. The reference is weak, so the caller must
    // keep the owner alive for as long as its data may be wanted.
    _owner = owner;
    // The system clipboard is read by other programs: everything goes at once.
    if (_clipboard)
        publish();
    return count;
}

// Fills in promised data on first demand. Each type is asked for at most once per declaration,
// even if the owner then supplies nothing; the read methods call this before they look at the
// content.
void Pasteboard::provideDataForType(const QString& type) const
{
    // Holding the lock keeps the owner alive throughout its callback.
    const std::shared_ptr<PasteboardOwner> owner = _owner.lock();
    if (!owner || !isDeclared(type) || _providedTypes.contains(type))
        return;
    // Noted before the call, because the owner answers through the setters. On the clipboard those
    // publish, which asks for all the data again, and an unmarked type would recurse without end.
    _providedTypes.append(type);
    owner->pasteboardProvideDataForType(const_cast<Pasteboard&>(*this), type);
}

void Pasteboard::provideAllData() const
{
    if (_owner.expired())
        return;
    for (const QString& type : _declaredTypes)
        provideDataForType(type);
}

qint64 Pasteboard::declareTypes(const QStringList& types)
{
    _owner.reset();
    _providedTypes.clear();
    // Earlier data goes with the earlier types; on the clipboard, the publish below replaces the
    // old content with an empty set.
    _data = std::make_unique<QMimeData>();
    _declaredTypes.clear();
    _ownsContent = true;
    for (const QString& type : types) {
        if (!_declaredTypes.contains(type))
            _declaredTypes.append(type);
    }
    // Counts each declaration, not each later setData, so a caller can compare the returned number
    // to see whether the content was replaced.
    ++_changeCount;
    publish();
    return _changeCount;
}

bool Pasteboard::setData(const QByteArray& data, const QString& type)
{
    // Also refuses a type declared earlier if ownership has been lost since.
    if (!isDeclared(type))
        return false;
    _data->setData(mimeTypeForPasteboardType(type), data);
    publish();
    return true;
}

bool Pasteboard::setString(const QString& string, const QString& type)
{
    return setData(string.toUtf8(), type);
}

bool Pasteboard::setPropertyList(const QVariant& plist, const QString& type)
{
    if (!isDeclared(type))
        return false;
    // File names travel as a list of URLs, the form in which other programs exchange files, not as
    // a property list. propertyListForType turns them back into paths.
    if (type == FilenamesPboardType) {
        QList<QUrl> urls;
        for (const QVariant& path : plist.toList())
            urls.append(QUrl::fromLocalFile(path.toString()));
        _data->setUrls(urls);
        publish();
        return true;
    }
    const QByteArray data = dataFromPropertyList(plist, PropertyListFormat::XML);
    // An empty result means the value could not be written as a property list; what was held
    // before stays.
    if (data.isEmpty())
        return false;
    return setData(data, type);
}

QStringList Pasteboard::types() const
{
    return _ownsContent ? _declaredTypes : typesOfFormats(content());
}

QString Pasteboard::availableTypeFromArray(const QStringList& wanted) const
{
    const QStringList held = types();
    // The caller's order decides, not the pasteboard's: wanting B then A from one that holds A and
    // B gives B.
    for (const QString& type : wanted) {
        if (held.contains(type))
            return type;
    }
    return QString();
}

QByteArray Pasteboard::dataForType(const QString& type) const
{
    provideDataForType(type);
    return content().data(mimeTypeForPasteboardType(type));
}

QString Pasteboard::stringForType(const QString& type) const
{
    provideDataForType(type);
    if (type == StringPboardType)
        return content().text();
    return QString::fromUtf8(dataForType(type));
}

QVariant Pasteboard::propertyListForType(const QString& type) const
{
    provideDataForType(type);
    if (type == FilenamesPboardType) {
        // No URLs at all gives a null value, while URLs of which none is a local file give an
        // empty list.
        if (!content().hasUrls())
            return QVariant();
        QVariantList paths;
        for (const QUrl& url : content().urls()) {
            if (url.isLocalFile())
                paths.append(url.toLocalFile());
        }
        return paths;
    }
    const QByteArray data = dataForType(type);
    if (data.isEmpty())
        return QVariant();
    return propertyListFromData(data);
}

// Tries three forms in turn: Qt's own colour data, eight raw bytes, then text such as a name or
// #80ff0000. A missing format or unreadable text gives an invalid colour.
QColor Pasteboard::colorForType(const QString& type) const
{
    provideDataForType(type);
    const QMimeData& held = content();
    const QString mime = mimeTypeForPasteboardType(type);
    if (!held.hasFormat(mime))
        return QColor();
    if (mime == QLatin1String("application/x-color")) {
        const QVariant color = held.colorData();
        if (color.metaType() == QMetaType::fromType<QColor>() && color.value<QColor>().isValid())
            return color.value<QColor>();
    }
    const QByteArray data = held.data(mime);
    if (data.size() == 8) {
        quint16 channels[4];
        // Four 16-bit channels, red, green, blue and alpha, in the machine's byte order. Copied
        // because the bytes need not be aligned for 16-bit access.
        std::memcpy(channels, data.constData(), sizeof channels);
        return QColor::fromRgba64(channels[0], channels[1], channels[2], channels[3]);
    }
    return QColor::fromString(QString::fromLatin1(data).trimmed());
}

bool Pasteboard::setColor(const QColor& color, const QString& type)
{
    if (!isDeclared(type) || !color.isValid())
        return false;
    const QString mime = mimeTypeForPasteboardType(type);
    if (mime == QLatin1String("application/x-color"))
        _data->setColorData(color);
    else
        _data->setData(mime, color.name(QColor::HexArgb).toLatin1());
    publish();
    return true;
}

// The copy goes to a receiver that cannot ask the owner later, so all promised data is fetched
// first.
std::unique_ptr<QMimeData> Pasteboard::copyMimeData() const
{
    provideAllData();
    auto copy = std::make_unique<QMimeData>();
    copyFormats(content(), *copy);
    return copy;
}

// The reference may point into the clipboard's own data, so use it at once and do not keep it.
// When the clipboard offers nothing, _data stands in.
const QMimeData& Pasteboard::content() const
{
    if (!_ownsContent) {
        if (const QMimeData* held = _clipboard->mimeData())
            return *held;
    }
    return *_data;
}

// False for all types while another program's content is on the clipboard, which makes the setters
// refuse and keeps the owner from being asked.
bool Pasteboard::isDeclared(const QString& type) const
{
    return _ownsContent && _declaredTypes.contains(type);
}

void Pasteboard::publish()
{
    if (!_clipboard)
        return;
    _publishing = true;
    // The clipboard takes ownership of what it is given, so it gets a full copy each time, and
    // _data stays here to receive further types.
    _clipboard->setMimeData(copyMimeData().release());
    _publishing = false;
}

} // namespace platform
