// Text on pasteboards and in drags.
#include "platform/text/PasteboardText.h"

#include "platform/foundation/Archive.h"

#include <QTextDocumentFragment>

namespace platform {

const QString AttributedStringMimeType = QStringLiteral("application/x-attributed-string-archive");

QByteArray archivedAttributedString(const AttributedString& text)
{
    return archivedDataWithRootObject(QVariant::fromValue(text), ArchiveKind::Keyed);
}

std::optional<AttributedString> attributedStringFromArchive(const QByteArray& data)
{
    if (data.isEmpty())
        return std::nullopt;
    const QVariant value = unarchiveObjectWithData(data, ArchiveKind::Keyed);
    // The type is compared first because value() would turn any other content into an empty string
    // object instead of reporting failure.
    if (value.metaType() != QMetaType::fromType<AttributedString>())
        return std::nullopt;
    return value.value<AttributedString>();
}

QString plainTextOfHTML(const QString& html)
{
    return QTextDocumentFragment::fromHtml(html).toPlainText();
}

std::optional<AttributedString> attributedStringFromMimeData(
    const QMimeData& data, const QVariantMap& plainAttributes)
{
    if (data.hasFormat(AttributedStringMimeType)) {
        // An archive that can't be read does not end the search; the plain text below is tried
        // next.
        if (auto text = attributedStringFromArchive(data.data(AttributedStringMimeType)))
            return text;
    }
    QString plain = data.hasText() ? data.text() : QString();
    // HTML is used only when the plain text is missing or empty. Its formatting is dropped, and
    // the result carries plainAttributes throughout.
    if (plain.isEmpty() && data.hasHtml())
        plain = plainTextOfHTML(data.html());
    if (plain.isEmpty())
        return std::nullopt;
    return AttributedString(plain, plainAttributes);
}

void writeAttributedString(const AttributedString& text, QMimeData& data)
{
    data.setText(text.string());
    // The plain text is already set, so a string that can't be archived still travels without its
    // attributes, and no empty archive is offered.
    const QByteArray archived = archivedAttributedString(text);
    if (!archived.isEmpty())
        data.setData(AttributedStringMimeType, archived);
}

} // namespace platform
