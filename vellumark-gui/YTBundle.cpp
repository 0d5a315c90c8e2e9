/*
 * Finds the library's own resource bundle once, on first use, and serves texts and images from it.
 */
#include "vellumark-gui/YTBundle.h"

#include "platform/graphics/ImageResources.h"

#include <QFileInfo>

namespace YTBundle {

const platform::Bundle& bundle()
{
    // The address of this function tells the lookup which loaded library is meant.
    static const platform::Bundle own = platform::Bundle::forLibraryContaining(
        QStringLiteral("VellumarkGUI"), reinterpret_cast<const void*>(&bundle));
    return own;
}

QString dialogString(const QString& key)
{
    return bundle().localizedStringForKey(key, QString(), QStringLiteral("DialogStrings"));
}

QString viewString(const QString& key)
{
    return bundle().localizedStringForKey(key, QString(), QStringLiteral("Vellumark View"));
}

QImage image(const QString& name)
{
    static platform::ImageResources images(bundle().resourcePath());
    const QString suffix = QFileInfo(name).suffix();
    // Only these two suffixes are cut: "DragBadge3.tiff" is looked up as "DragBadge3", while
    // another name with a dot is passed whole.
    const bool named = suffix == QStringLiteral("tiff") || suffix == QStringLiteral("tif");
    return images.imageNamed(named ? QFileInfo(name).completeBaseName() : name);
}

} // namespace YTBundle
