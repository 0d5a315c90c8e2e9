/*
 * Keeps a picture together with its file data and makes either from the other:
 * attachmentWithFileContents reads the picture from bytes, and fileContents writes bytes from the
 * picture. The free functions put an attachment into text as an attribute of a single character
 * and get it back from a run's attributes.
 */
#include "platform/text/TextAttachment.h"

#include "platform/graphics/ImageWriting.h"
#include "platform/text/AttributeSet.h"
#include "platform/text/TextAttributes.h"

#include <cmath>

namespace platform {

TextAttachment::TextAttachment(ImageRef image, QString preferredFilename)
    : _image(std::move(image))
    , _preferredFilename(std::move(preferredFilename))
{
}

std::shared_ptr<const TextAttachment> TextAttachment::attachmentWithFileContents(
    const QByteArray& contents, const QString& preferredFilename)
{
    auto attachment = std::make_shared<TextAttachment>(Image::imageWithData(contents), preferredFilename);
    // Keeping the given bytes lets fileContents return them unchanged instead of encoding the
    // picture again.
    attachment->_contents = contents;
    return attachment;
}

QByteArray TextAttachment::fileContents() const
{
    if (_contents.isEmpty() && _image) {
        // The case of the ending is ignored, so "Plot.PDF" is written as PDF too. The result is
        // kept for later calls.
        if (_preferredFilename.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
            _contents = PDFRepresentation(*_image);
        else
            _contents = TIFFRepresentation(_image->bitmap());
    }
    return _contents;
}

QSizeF TextAttachment::size() const
{
    if (!_image)
        return {};
    const QSizeF size = _image->size();
    // Each side is checked by itself: -3 by 20 gives 0 by 20, and NaN or infinity also gives 0.
    const auto valid = [](double v) { return std::isfinite(v) && v > 0 ? v : 0.0; };
    return { valid(size.width()), valid(size.height()) };
}

AttributedString attributedStringWithAttachment(const TextAttachmentRef& attachment)
{
    return AttributedString(QString(QChar(AttachmentCharacter)),
        QVariantMap { { AttachmentAttributeName, QVariant::fromValue(attachment) } });
}

TextAttachmentRef attachmentOfAttributes(const AttributeSet& attributes)
{
    const QVariant value = attributes.value(AttachmentAttributeName);
    // The type has to match exactly, so a missing attribute or a value of another type gives null
    // without any conversion.
    return value.metaType() == QMetaType::fromType<TextAttachmentRef>() ? value.value<TextAttachmentRef>()
                                                                        : nullptr;
}

} // namespace platform
