// A picture inside text: an attachment character (U+FFFC) carries it under
// AttachmentAttributeName. It keeps the file it stands for, a preferred file
// name and contents, so that the text can be archived; the picture is drawn
// on the baseline at its size in points and takes that much room in its line.
#pragma once

#include "platform/graphics/Image.h"
#include "platform/text/AttributedString.h"

#include <QByteArray>
#include <QMetaType>
#include <QSizeF>
#include <QString>

#include <memory>

namespace platform {

inline constexpr char16_t AttachmentCharacter = 0xFFFC;

class TextAttachment {
public:
    // The picture in a file of the name; a name ending in ".pdf" holds PDF
    // data, any other TIFF with LZW compression. The contents are written
    // when first asked for.
    TextAttachment(ImageRef image, QString preferredFilename);
    // From a file's contents; without a picture in them the attachment draws nothing.
    static std::shared_ptr<const TextAttachment> attachmentWithFileContents(
        const QByteArray& contents, const QString& preferredFilename);

    const ImageRef& image() const { return _image; }
    const QString& preferredFilename() const { return _preferredFilename; }
    QByteArray fileContents() const;
    // The room the picture takes on its line, in points.
    QSizeF size() const;

private:
    ImageRef _image;
    QString _preferredFilename;
    mutable QByteArray _contents;
};

using TextAttachmentRef = std::shared_ptr<const TextAttachment>;

// One attachment character carrying the attachment.
AttributedString attributedStringWithAttachment(const TextAttachmentRef& attachment);
// The attachment of a run's attributes; null when it has none.
TextAttachmentRef attachmentOfAttributes(const AttributeSet& attributes);

} // namespace platform

Q_DECLARE_METATYPE(platform::TextAttachmentRef)
