// Pasteboard type names and the MIME types they travel under, so other
// programs read the files, images and text we put on a pasteboard.
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

extern const QString FilenamesPboardType; // "NSFilenamesPboardType", as "text/uri-list"
extern const QString StringPboardType; // "NSStringPboardType", as "text/plain"
extern const QString TIFFPboardType; // "NeXT TIFF v4.0 pasteboard type", as "image/tiff"
extern const QString PNGPboardType; // "Apple PNG pasteboard type", as "image/png"
extern const QString JPEGPboardType; // "public.jpeg", as "image/jpeg"
extern const QString PDFPboardType; // "Apple PDF pasteboard type", as "application/pdf"
extern const QString PICTPboardType; // "Apple PICT pasteboard type", as "image/x-pict"
extern const QString PostScriptPboardType; // "NeXT Encapsulated PostScript v1.2 pasteboard type"
extern const QString ColorPboardType; // "NSColor pasteboard type", as "application/x-color"
// Styled text: our archive of an attributed string (the text view's copy).
extern const QString
    RTFDPboardType; // "NeXT RTFD pasteboard type", as "application/x-attributed-string-archive"
extern const QString HTMLPboardType; // "Apple HTML pasteboard type", as "text/html"
extern const QString VCardPboardType; // "NSVCardPboardType", as "text/vcard"
// Events and tasks as iCalendar text: "public.calendar-event", as "text/calendar".
extern const QString ICalendarPboardType;
// A file's address as a string: "CorePasteboardFlavorType 0x6675726C".
extern const QString FileURLPboardType;
// Labelora's graphics data "QUOM Print Line" and "QUOM Print Line 1" travel as
// "application/x-quom-print-line" and "application/x-quom-print-line-1".

// The picture types a pasteboard may offer that Image reads, in order of preference.
QStringList imagePasteboardTypes();

// The MIME type of a pasteboard type: the standard one of the types above,
// for any other name "application/x-varimel-pasteboard." followed by the
// name's UTF-8 bytes percent-encoded (all but letters, digits and "-._~").
QString mimeTypeForPasteboardType(const QString& type);

// The reverse; the empty string for a MIME type that no pasteboard type maps to.
QString pasteboardTypeForMimeType(const QString& mimeType);

} // namespace platform
