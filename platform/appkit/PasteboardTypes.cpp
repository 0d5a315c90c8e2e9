// Pasteboard type names and their MIME types.
#include "platform/appkit/PasteboardTypes.h"

#include <QUrl>

#include <array>
#include <utility>

namespace platform {

const QString FilenamesPboardType = QStringLiteral("NSFilenamesPboardType");
const QString StringPboardType = QStringLiteral("NSStringPboardType");
const QString TIFFPboardType = QStringLiteral("NeXT TIFF v4.0 pasteboard type");
const QString PNGPboardType = QStringLiteral("Apple PNG pasteboard type");
const QString JPEGPboardType = QStringLiteral("public.jpeg");
const QString PDFPboardType = QStringLiteral("Apple PDF pasteboard type");
const QString PICTPboardType = QStringLiteral("Apple PICT pasteboard type");
const QString PostScriptPboardType = QStringLiteral("NeXT Encapsulated PostScript v1.2 pasteboard type");
const QString ColorPboardType = QStringLiteral("NSColor pasteboard type");
const QString RTFDPboardType = QStringLiteral("NeXT RTFD pasteboard type");
const QString HTMLPboardType = QStringLiteral("Apple HTML pasteboard type");
const QString VCardPboardType = QStringLiteral("NSVCardPboardType");
const QString FileURLPboardType = QStringLiteral("CorePasteboardFlavorType 0x6675726C");
const QString ICalendarPboardType = QStringLiteral("public.calendar-event");

namespace {

// Marks the MIME types made up for names that standardTypes does not list; the reverse lookup
// recognises them by it.
const QString privatePrefix = QStringLiteral("application/x-varimel-pasteboard.");
const QString graphicsType = QStringLiteral("QUOM Print Line");
const QString oldGraphicsType = QStringLiteral("QUOM Print Line 1");

// Pairs each name with its MIME type for both directions; each lookup walks from the top and takes
// the first match, so a MIME type listed twice would read back as the earlier name. The entries
// hold the addresses of the names, not copies, so a lookup reads the constants themselves.
// FileURLPboardType has no entry and therefore travels under the private prefix.
const std::array<std::pair<const QString*, QString>, 15>& standardTypes()
{
    static const std::array<std::pair<const QString*, QString>, 15> table { {
        { &FilenamesPboardType, QStringLiteral("text/uri-list") },
        { &StringPboardType, QStringLiteral("text/plain") },
        { &TIFFPboardType, QStringLiteral("image/tiff") },
        { &PNGPboardType, QStringLiteral("image/png") },
        { &JPEGPboardType, QStringLiteral("image/jpeg") },
        { &PDFPboardType, QStringLiteral("application/pdf") },
        { &PICTPboardType, QStringLiteral("image/x-pict") },
        { &PostScriptPboardType, QStringLiteral("application/postscript") },
        { &ColorPboardType, QStringLiteral("application/x-color") },
        { &RTFDPboardType, QStringLiteral("application/x-attributed-string-archive") },
        { &HTMLPboardType, QStringLiteral("text/html") },
        { &VCardPboardType, QStringLiteral("text/vcard") },
        { &ICalendarPboardType, QStringLiteral("text/calendar") },
        { &graphicsType, QStringLiteral("application/x-quom-print-line") },
        { &oldGraphicsType, QStringLiteral("application/x-quom-print-line-1") },
    } };
    return table;
}

} // namespace

QString mimeTypeForPasteboardType(const QString& type)
{
    for (const auto& [name, mime] : standardTypes()) {
        if (*name == type)
            return mime;
    }
    // The encoded bytes are plain ASCII, so fromLatin1 loses nothing. The space in
    // "CorePasteboardFlavorType 0x6675726C" becomes %20, which gives
    // "application/x-varimel-pasteboard.CorePasteboardFlavorType%200x6675726C".
    return privatePrefix + QString::fromLatin1(QUrl::toPercentEncoding(type));
}

QStringList imagePasteboardTypes()
{
    // The order counts: Pasteboard::availableTypeFromArray answers the first type held, so PDF
    // wins over TIFF when both are there.
    return { PDFPboardType, PostScriptPboardType, TIFFPboardType, PNGPboardType, JPEGPboardType };
}

QString pasteboardTypeForMimeType(const QString& mimeType)
{
    for (const auto& [name, mime] : standardTypes()) {
        if (mime == mimeType)
            return *name;
    }
    if (!mimeType.startsWith(privatePrefix))
        return QString();
    const QByteArray encoded = mimeType.mid(privatePrefix.size()).toLatin1();
    // Decoding accepts more spellings than encoding writes, hence the comparison below. A suffix
    // "a%62" decodes to "ab", which encodes as plain "ab", so the answer is empty. A prefixed
    // "NSStringPboardType" is refused too, since that name maps to "text/plain".
    const QString type = QString::fromUtf8(QByteArray::fromPercentEncoding(encoded));
    // Only the one spelling the forward rule writes names a type.
    return mimeTypeForPasteboardType(type) == mimeType ? type : QString();
}

} // namespace platform
