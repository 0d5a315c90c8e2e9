// A calendar display theme: a property-list dictionary of settings under a
// name ("ThemeName"); two themes are the same theme when their names are.
#pragma once

#include <QString>
#include <QVariantMap>

extern const QString LWCalendarThemeNameKey; // "ThemeName"

class LWCalendarTheme {
public:
    explicit LWCalendarTheme(const QString& name);
    // Over a copy of the dictionary.
    static LWCalendarTheme withPlistDictionary(const QVariantMap& dictionary);

    QVariantMap plistDictionary() const { return _settings; }
    QString name() const { return _settings.value(LWCalendarThemeNameKey).toString(); }
    // Drops every setting but the name; the theme named "Print" then gets its
    // print fonts, colours and grid lines.
    void resetToDefaults();
    bool allNewTasksHaveDueDates() const;

    bool operator==(const LWCalendarTheme& other) const { return name() == other.name(); }

private:
    LWCalendarTheme() = default;
    QVariantMap _settings;
};
