/*
 * Loads string tables from bundles, caches them for the whole process and fills placeholders in
 * texts. The first request for a table finds, reads and parses its file under a mutex; later
 * requests share the same read-only table. A failed load is cached as an empty table too, so a
 * file added afterwards is not noticed until the program restarts.
 */
#include "platform/foundation/StringTable.h"

#include "platform/foundation/FileOperations.h"
#include "platform/foundation/PropertyList.h"

#include <QMutex>

namespace platform {
namespace {

QString tablePath(const QString& name, const Bundle& bundle)
{
    const QString type = QStringLiteral("strings");
    const QString path = bundle.pathForResource(name, type);
    return path.isEmpty() ? bundle.pathForResource(name, type, QStringLiteral("en.lproj")) : path;
}

} // namespace

std::shared_ptr<const StringTable> StringTable::tableNamed(const QString& name, const Bundle& bundle)
{
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const StringTable>> cache;

    const QString key = bundle.resourcePath() + QLatin1Char('\n') + name;
    QMutexLocker lock(&mutex);
    // The lookup inserts a null pointer for a new key, which marks the table as not loaded yet.
    auto& table = cache[key];
    if (!table) {
        const QString path = tablePath(name, bundle);
        const std::optional<QByteArray> data
            = path.isEmpty() ? std::nullopt : readRegularFile(path, MaximumPropertyListFileSize);
        table = std::make_shared<const StringTable>(data ? fromData(*data) : StringTable());
    }
    return table;
}

StringTable StringTable::fromData(const QByteArray& data)
{
    QHash<QString, QString> strings;
    const QVariantMap map = stringsDictionaryFromData(data);
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        // Values that are not text, such as nested dictionaries, are left out.
        if (it.value().typeId() == QMetaType::QString)
            strings.insert(it.key(), it.value().toString());
    }
    return StringTable(std::move(strings));
}

QString localizedString(const QString& key, const QString& table, const Bundle& bundle)
{
    return bundle.localizedStringForKey(key, QString(), table);
}

QString fillPlaceholders(const QString& format, const QStringList& arguments)
{
    QString result;
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format[i] == QLatin1Char('%') && i + 1 < format.size() && format[i + 1] == QLatin1Char('@')) {
            // Past the end of the list value() gives an empty text: "%@ of %@" with only "3"
            // becomes "3 of ".
            result += arguments.value(next++);
            ++i;
        } else {
            result += format[i];
        }
    }
    return result;
}

} // namespace platform
