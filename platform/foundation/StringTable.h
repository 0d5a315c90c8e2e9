// String tables: ".strings" files in a bundle's resources that map English
// keys to the texts shown; read once and kept.
#pragma once

#include "platform/foundation/Bundle.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

namespace platform {

class StringTable {
public:
    StringTable() = default;
    explicit StringTable(QHash<QString, QString> strings)
        : _strings(std::move(strings))
    {
    }

    // The table named name of the bundle: <resources>/<name>.strings, else
    // <resources>/en.lproj/<name>.strings. A missing or unreadable table is empty.
    static std::shared_ptr<const StringTable> tableNamed(const QString& name, const Bundle& bundle);

    // Reads the text of a ".strings" file (UTF-8 or UTF-16); an empty table on bad input.
    static StringTable fromData(const QByteArray& data);

    bool contains(const QString& key) const { return _strings.contains(key); }
    // The text for the key, or the key itself when the table lacks it.
    QString stringForKey(const QString& key) const { return _strings.value(key, key); }
    qsizetype count() const { return _strings.size(); }

private:
    QHash<QString, QString> _strings;
};

// The text for the English key in the bundle's table ("Localizable" when the name is
// empty); the key when either is missing.
QString localizedString(
    const QString& key, const QString& table, const Bundle& bundle = Bundle::mainBundle());
// Fills each "%@" with the next argument (an empty text when they run out) in
// one pass, so that an argument is never read as a format itself.
QString fillPlaceholders(const QString& format, const QStringList& arguments);

} // namespace platform
