// What the preference panes share: the settings, the "Preference Strings"
// table, pop-ups whose item 1 is not a choice, and the "%d dpi" text.
#pragma once

#include <QString>
#include <QStringList>

class QComboBox;
class QWidget;

namespace platform {
class UserDefaults;
}

namespace rb_prefs {

platform::UserDefaults& defaults();
QString text(const QString& key);
// A pop-up of the titles (looked up in the table); an empty title makes a separator.
QComboBox* popup(const QStringList& titles, QWidget* parent);
QString dpiText(qint64 dpi);
void post(const QString& name, const void* object);

} // namespace rb_prefs
