// Texts of a kit for the previews and the kit info sheet.
#include "vellumark-gui/YTKitInfoTexts.h"

#include "vellumark-gui/YTBundle.h"

#include "Vellumark/source/Framework/VellumarkConstants.h"

namespace YTKitInfoTexts {

QString joinedTags(const QStringList& tags)
{
    return tags.join(QStringLiteral(", "));
}

// "red|blue" becomes "red, blue". Empty parts are kept, so "red||blue" becomes "red, , blue".
QString joinedTagString(const QString& tagString)
{
    return tagString.isEmpty() ? QString() : joinedTags(tagString.split(QLatin1Char('|')));
}

// Close to kitSizeTextForKitSize but not interchangeable: this one adds "(brag)" to the smallest
// size and has no text for the not applicable size.
QString sizeText(const QString& kitSize)
{
    if (kitSize == VK12x12KitSize)
        return QStringLiteral("12x12 inches");
    if (kitSize == VKLetterKitSize)
        return QStringLiteral("8.5x11 inches");
    if (kitSize == VK4x6KitSize)
        return QStringLiteral("4x6 inches (brag)");
    return QString();
}

QString kindAndSize(const QString& kind, const QString& size)
{
    if (!kind.isEmpty() && !size.isEmpty())
        return QStringLiteral("%1, %2").arg(kind, size);
    // When both are empty this returns size, which is the empty text.
    return kind.isEmpty() ? size : kind;
}

// The English text is the lookup key, so changing a literal here also means changing the key in
// the "Vellumark View" table.
QString licenseText(const QString& licenseType)
{
    if (licenseType == VKCommercialLicense)
        return YTBundle::viewString(QStringLiteral("Commercial"));
    if (licenseType == VKCommercialExclusiveLicense)
        return YTBundle::viewString(QStringLiteral("Commercial, exclusive"));
    if (licenseType == VKCommercialNonExclusiveLicense)
        return YTBundle::viewString(QStringLiteral("Commercial, non-exclusive"));
    if (licenseType == VKPublicDomainLicense)
        return YTBundle::viewString(QStringLiteral("Public Domain"));
    return QString();
}

// Works from a list of what is allowed: a scheme not named below falls through to nullopt, so a
// local file address in a kit's text is never returned.
std::optional<QUrl> openableAddress(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QUrl address(trimmed, QUrl::StrictMode);
    // A bare host name has no scheme and is parsed again as a web address.
    if (address.scheme().isEmpty())
        address = QUrl(QStringLiteral("http://") + trimmed, QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid())
        return std::nullopt;
    // A mail address has no host and carries the recipient in its path, so the path is tested here
    // and the host for web addresses.
    if (scheme == QStringLiteral("mailto"))
        return address.path().isEmpty() ? std::nullopt : std::optional<QUrl>(address);
    if ((scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) && !address.host().isEmpty())
        return address;
    return std::nullopt;
}

} // namespace YTKitInfoTexts
