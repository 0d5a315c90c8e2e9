// Texts the previews and the kit info sheet show of a kit: its tags, its
// kind and size, its licence, and the addresses of its designer and owner
// that may be opened.
#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace YTKitInfoTexts {

// The tags joined by ", ".
QString joinedTags(const QStringList& tags);
// The tags of a "|"-separated tag string, joined by ", ".
QString joinedTagString(const QString& tagString);
// "12x12 inches", "8.5x11 inches" or "4x6 inches (brag)"; the empty text for other sizes.
QString sizeText(const QString& kitSize);
// "%@, %@" of kind and size when both are there, else whichever is.
QString kindAndSize(const QString& kind, const QString& size);
// "Commercial", "Commercial, exclusive", "Commercial, non-exclusive" or
// "Public Domain", translated; the empty text for any other licence.
QString licenseText(const QString& licenseType);
// The address a kit's text may open: http, https or mailto only, http when
// it names no scheme; nullopt for anything else.
std::optional<QUrl> openableAddress(const QString& text);

} // namespace YTKitInfoTexts
