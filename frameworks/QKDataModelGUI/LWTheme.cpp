// Card themes.
#include "frameworks/QKDataModelGUI/LWTheme.h"

#include "frameworks/QKDataModelGUI/LWFrameworkBundle.h"

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/StandardFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QSet>

namespace {

const QString lwThemePlistName = QStringLiteral("Theme.plist");

QColor lwThemeColor(const QVariantMap& plist, const QString& key, const QColor& fallback)
{
    const QColor color = QColor::fromString(plist.value(key).toString());
    return color.isValid() ? color : fallback;
}

QFont lwThemeFont(const QVariantMap& plist, const QString& key, const QFont& fallback)
{
    const QVariantMap font = plist.value(key).toMap();
    if (font.isEmpty())
        return fallback;
    QFont result = fallback;
    const QString family = font.value(QStringLiteral("Name")).toString();
    if (!family.isEmpty())
        result.setFamily(family);
    const double size = font.value(QStringLiteral("Size")).toDouble();
    if (size > 0)
        result.setPointSizeF(size);
    result.setBold(font.value(QStringLiteral("Bold")).toBool());
    return result;
}

// A silhouette: a head over shoulders, or a building for an organization.
QImage lwDrawnPlaceholder(int size, bool organization)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0xE4, 0xE4, 0xE4));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xA8, 0xA8, 0xA8));
    if (organization) {
        painter.drawRect(QRectF(size * 0.25, size * 0.2, size * 0.5, size * 0.7));
        painter.setBrush(QColor(0xE4, 0xE4, 0xE4));
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 2; ++column)
                painter.drawRect(QRectF(
                    size * (0.32 + 0.2 * column), size * (0.28 + 0.18 * row), size * 0.14, size * 0.1));
        }
    } else {
        painter.drawEllipse(QRectF(size * 0.33, size * 0.15, size * 0.34, size * 0.34));
        QPainterPath body;
        body.addEllipse(QRectF(size * 0.15, size * 0.55, size * 0.7, size * 0.7));
        painter.drawPath(body);
    }
    return image;
}

QImage lwThemeImage(
    const QString& folder, const QVariantMap& plist, const QString& key, const QImage& fallback)
{
    const QString file = plist.value(key).toString();
    if (file.isEmpty() || file.contains(QLatin1Char('/')))
        return fallback;
    const QImage image(QDir(folder).filePath(file));
    return image.isNull() ? fallback : image;
}

} // namespace

LWTheme::LWTheme(const QString& themeName)
    : _name(themeName)
{
    loadDefaults();
    // A name is one folder of a theme folder, never a path.
    if (themeName.isEmpty() || themeName.startsWith(QLatin1Char('.')) || themeName.contains(QLatin1Char('/')))
        return;
    for (const QString& themes : pathsToThemesFolders()) {
        const QString folder = QDir(themes).filePath(themeName);
        if (QFileInfo(folder).isDir() && loadFromFolder(folder)) {
            _isDefault = false;
            return;
        }
    }
}

QStringList LWTheme::pathsToThemesFolders()
{
    return {
        QDir(lwFrameworkBundle().resourcePath()).filePath(QStringLiteral("Themes")),
        QDir(platform::applicationSupportFolder(QStringLiteral("Daymora"))).filePath(QStringLiteral("Themes"))
    };
}

QStringList LWTheme::themeNames()
{
    QStringList names;
    QSet<QString> seen;
    for (const QString& themes : pathsToThemesFolders()) {
        const QFileInfoList entries
            = QDir(themes).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        for (const QFileInfo& entry : entries) {
            const QString name = entry.fileName();
            if (name.startsWith(QLatin1Char('.')) || seen.contains(name))
                continue;
            seen.insert(name);
            names.append(name);
        }
    }
    return names;
}

void LWTheme::loadDefaults()
{
    _backgroundColor = QColor(Qt::white);
    _blockBackgroundColor = QColor(0xF7, 0xF7, 0xF7);
    _titleFontColor = QColor(0x55, 0x55, 0x55);
    _labelFontColor = QColor(0x80, 0x80, 0x80);
    _fieldFontColor = QColor(Qt::black);
    _summaryFontColor = QColor();
    const QFont system = QGuiApplication::font();
    _titleFont = system;
    _titleFont.setBold(true);
    _labelFont = system;
    _labelFont.setPointSizeF(std::max(1.0, system.pointSizeF() - 1));
    _fieldFont = system;
    _personPlaceholder = lwDrawnPlaceholder(64, false);
    _organizationPlaceholder = lwDrawnPlaceholder(64, true);
    _personPlaceholderSummary = lwDrawnPlaceholder(48, false);
    _organizationPlaceholderSummary = lwDrawnPlaceholder(48, true);
}

bool LWTheme::loadFromFolder(const QString& folder)
{
    const QString plistPath = QDir(folder).filePath(lwThemePlistName);
    if (!QFileInfo(plistPath).isFile())
        return false;
    const QVariantMap plist = platform::propertyListFromFile(plistPath).toMap();
    if (plist.isEmpty())
        return false;
    _backgroundColor = lwThemeColor(plist, QStringLiteral("BackgroundColor"), _backgroundColor);
    _blockBackgroundColor
        = lwThemeColor(plist, QStringLiteral("BlockBackgroundColor"), _blockBackgroundColor);
    _titleFontColor = lwThemeColor(plist, QStringLiteral("TitleFontColor"), _titleFontColor);
    _labelFontColor = lwThemeColor(plist, QStringLiteral("LabelFontColor"), _labelFontColor);
    _fieldFontColor = lwThemeColor(plist, QStringLiteral("FieldFontColor"), _fieldFontColor);
    _summaryFontColor = lwThemeColor(plist, QStringLiteral("SummaryFontColor"), QColor());
    _titleFont = lwThemeFont(plist, QStringLiteral("TitleFont"), _titleFont);
    _labelFont = lwThemeFont(plist, QStringLiteral("LabelFont"), _labelFont);
    _fieldFont = lwThemeFont(plist, QStringLiteral("FieldFont"), _fieldFont);
    _personPlaceholder = lwThemeImage(folder, plist, QStringLiteral("PersonPlaceholder"), _personPlaceholder);
    _organizationPlaceholder
        = lwThemeImage(folder, plist, QStringLiteral("OrganizationPlaceholder"), _organizationPlaceholder);
    _personPlaceholderSummary
        = lwThemeImage(folder, plist, QStringLiteral("PersonSummaryPlaceholder"), _personPlaceholderSummary);
    _organizationPlaceholderSummary = lwThemeImage(
        folder, plist, QStringLiteral("OrganizationSummaryPlaceholder"), _organizationPlaceholderSummary);
    return true;
}
