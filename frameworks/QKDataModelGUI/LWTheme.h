// A card theme: colours, fonts and placeholder pictures read from a theme
// folder's "Theme.plist"; the empty name, an unknown name or a folder
// without its plist give the default theme.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>

class LWTheme {
public:
    explicit LWTheme(const QString& themeName = {});

    // The folders themes are looked for in, the bundle's first.
    static QStringList pathsToThemesFolders();
    // The theme names found there, each once, earlier folders first.
    static QStringList themeNames();

    const QString& name() const { return _name; }
    bool isDefault() const { return _isDefault; }

    QColor backgroundColor() const { return _backgroundColor; }
    QColor blockBackgroundColor() const { return _blockBackgroundColor; }
    QColor titleFontColor() const { return _titleFontColor; }
    QColor labelFontColor() const { return _labelFontColor; }
    QColor fieldFontColor() const { return _fieldFontColor; }
    // Invalid when the theme gives none.
    QColor summaryFontColor() const { return _summaryFontColor; }
    QFont titleFont() const { return _titleFont; }
    QFont labelFont() const { return _labelFont; }
    QFont fieldFont() const { return _fieldFont; }

    const QImage& personPlaceholderImage() const { return _personPlaceholder; }
    const QImage& organizationPlaceholderImage() const { return _organizationPlaceholder; }
    const QImage& personPlaceholderSummaryImage() const { return _personPlaceholderSummary; }
    const QImage& organizationPlaceholderSummaryImage() const { return _organizationPlaceholderSummary; }

private:
    void loadDefaults();
    bool loadFromFolder(const QString& folder);

    QString _name;
    bool _isDefault = true;
    QColor _backgroundColor;
    QColor _blockBackgroundColor;
    QColor _titleFontColor;
    QColor _labelFontColor;
    QColor _fieldFontColor;
    QColor _summaryFontColor;
    QFont _titleFont;
    QFont _labelFont;
    QFont _fieldFont;
    QImage _personPlaceholder;
    QImage _organizationPlaceholder;
    QImage _personPlaceholderSummary;
    QImage _organizationPlaceholderSummary;
};
