// Archive codecs of the text system: attributed strings (and text storage
// written as one) as "NSAttributedString", paragraph styles as
// "NSParagraphStyle", text shadows as "NSShadow" and attachments as
// "NSTextAttachment"; fonts and colours are built into the archive. They are
// registered when the application object is made (and by any text made before
// it); a program without one calls registerTextArchiveCodecs before reading
// archives.
#pragma once

namespace platform {

void registerTextArchiveCodecs();

} // namespace platform
