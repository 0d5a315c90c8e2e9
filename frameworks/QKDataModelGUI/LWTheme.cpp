// Card themes.
#include "frameworks/QKDataModelGUI/LWTheme.h"

LWTheme::LWTheme(const QString& themeName)
    : _name(themeName)
{
    // The defaults go in before a folder is tried, so the colours are set even when no theme
    // loads.
    loadDefaults();
    // An empty name skips the folder and leaves _isDefault at its initial true.
    if (!themeName.isEmpty())
        _isDefault = !loadFromFolder(themeName);
}

QStringList LWTheme::pathsToThemesFolders()
{
    return {};
}

QStringList LWTheme::themeNames()
{
    return {};
}

void LWTheme::loadDefaults()
{
    _backgroundColor = QColor(Qt::white);
    _blockBackgroundColor = QColor(Qt::white);
    _titleFontColor = QColor(Qt::darkGray);
    _labelFontColor = QColor(Qt::gray);
    _fieldFontColor = QColor(Qt::black);
    _summaryFontColor = QColor();
}

bool LWTheme::loadFromFolder(const QString&)
{
    return false;
}
