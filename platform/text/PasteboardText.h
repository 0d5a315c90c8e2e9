// Text as it travels on pasteboards and in drags: our archive of an attributed
// string beside plain text, and the plain text of other programs' HTML.
#pragma once

#include "platform/text/AttributedString.h"

#include <QByteArray>
#include <QMimeData>
#include <QString>

#include <optional>

namespace platform {

// The MIME type of the archived attributed string.
extern const QString AttributedStringMimeType; // "application/x-attributed-string-archive"

// Empty when the string cannot be archived.
QByteArray archivedAttributedString(const AttributedString& text);
// Nothing when the data is no archive of an attributed string.
std::optional<AttributedString> attributedStringFromArchive(const QByteArray& data);
QString plainTextOfHTML(const QString& html);

// The archived text, else the plain text (from HTML when that is all there is)
// with the attributes given; nothing without text.
std::optional<AttributedString> attributedStringFromMimeData(
    const QMimeData& data, const QVariantMap& plainAttributes);
// Plain text and the archive, as copy and drags offer them.
void writeAttributedString(const AttributedString& text, QMimeData& data);

} // namespace platform
