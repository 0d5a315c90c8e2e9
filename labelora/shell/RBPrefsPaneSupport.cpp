/*
 * Wraps the shared defaults, one string table and the default notification center for the
 * preference panes, and keeps no state of its own.
 */
#include "labelora/shell/RBPrefsPaneSupport.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"

#include <QComboBox>

namespace rb_prefs {

platform::UserDefaults& defaults()
{
    return platform::UserDefaults::standardUserDefaults();
}

QString text(const QString& key)
{
    return platform::localizedString(key, QStringLiteral("Preference Strings"));
}

QComboBox* popup(const QStringList& titles, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    for (const QString& title : titles) {
        // A separator takes up an index like any other item, so { "None", "", "3 points" } puts "3
        // points" at index 2, not 1.
        if (title.isEmpty())
            box->insertSeparator(box->count());
        else
            box->addItem(text(title));
    }
    return box;
}

QString dpiText(qint64 dpi)
{
    return text(QStringLiteral("%d dpi")).replace(QLatin1String("%d"), QString::number(dpi));
}

void post(const QString& name, const void* object)
{
    platform::NotificationCenter::defaultCenter().postNotification(name, object);
}

} // namespace rb_prefs
