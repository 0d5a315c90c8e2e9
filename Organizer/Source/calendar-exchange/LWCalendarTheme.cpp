// A calendar display theme.
#include "Organizer/Source/calendar-exchange/LWCalendarTheme.h"

const QString LWCalendarThemeNameKey = QStringLiteral("ThemeName");

LWCalendarTheme::LWCalendarTheme(const QString& name)
{
    _settings.insert(LWCalendarThemeNameKey, name);
}

LWCalendarTheme LWCalendarTheme::withPlistDictionary(const QVariantMap& dictionary)
{
    LWCalendarTheme theme;
    theme._settings = dictionary;
    return theme;
}

void LWCalendarTheme::resetToDefaults()
{
    const QString themeName = name();
    _settings = { { LWCalendarThemeNameKey, themeName } };
    if (themeName != QLatin1String("Print"))
        return;
    // Printing is black on white with hairline grids.
    _settings.insert(QStringLiteral("PrintFontName"), QStringLiteral("Helvetica"));
    _settings.insert(QStringLiteral("PrintFontSize"), 9.0);
    _settings.insert(QStringLiteral("PrintTextColor"), QStringLiteral("0 0 0 1"));
    _settings.insert(QStringLiteral("PrintBackgroundColor"), QStringLiteral("1 1 1 1"));
    _settings.insert(QStringLiteral("GridLineThickness"), 0.5);
    _settings.insert(QStringLiteral("DayGridLineThickness"), 0.25);
}

bool LWCalendarTheme::allNewTasksHaveDueDates() const
{
    return _settings.value(QStringLiteral("AllNewTasksHaveDueDates")).toBool();
}
