/*
 * Holds one domain's settings in memory and keeps them in step with a property list file that
 * other processes may also write. Reads take the stored value first and the registered one second,
 * and the typed getters convert what they find. A setter changes the stored values at once,
 * records the key as changed and starts a short timer. The timer, synchronize() and the destructor
 * lead to merge(), which re-reads the file, lays the changed keys over it, writes the result under
 * a lock and adopts it in memory. Keys stay recorded until a merge succeeds, so changes from a
 * failed save go into the next one.
 */
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/FileOperations.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/PropertyListValues.h"
#include "platform/foundation/StandardFolders.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QStringList>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

const QString UserDefaultsDidChangeNotification = QStringLiteral("NSUserDefaultsDidChangeNotification");
const QString UserDefaultsErrorDomain = QStringLiteral("UserDefaultsErrorDomain");

namespace {

constexpr int saveDelayMs = 200;
// Upper bound on how long merge() blocks its calling thread while another writer holds the lock
// file.
constexpr int lockTimeoutMs = 10000;

// While empty, applicationDomain() derives a domain from Qt's application data instead.
QString g_applicationDomain;

// The domain names a file in the defaults folder, so it may not leave it.
bool isValidDomain(const QString& domain)
{
    // Refusing a leading dot rules out "." and ".." as well as hidden files, and refusing a slash
    // keeps the name from pointing into another folder: "org.sample.app" passes, "../app" does
    // not.
    return !domain.isEmpty() && !domain.startsWith(QLatin1Char('.')) && !domain.contains(QLatin1Char('/'))
        && !domain.contains(QChar(0));
}

// The value in the types a property list holds, or an invalid QVariant.
QVariant propertyListValue(const QVariant& value)
{
    // Narrower integers are widened to qint64 and floats to double, so the getters and comparisons
    // meet few number types.
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::Bool:
    case QMetaType::Double:
    case QMetaType::LongLong:
        return value;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
        return value.toLongLong();
    case QMetaType::ULongLong:
        // A qint64 ends at 9223372036854775807; a larger unsigned value such as
        // 9223372036854775808 becomes a double, which keeps its size but may lose low digits.
        return value.toULongLong() <= quint64(std::numeric_limits<qint64>::max())
            ? QVariant(value.toLongLong())
            : QVariant(value.toDouble());
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QDateTime:
        return value.toDateTime().toUTC();
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        QVariantList list;
        // Items are converted recursively, and one that cannot be held rejects the whole list
        // rather than being left out silently. Maps below follow the same rule.
        for (const QVariant& item : value.toList()) {
            list.append(propertyListValue(item));
            if (!list.last().isValid())
                return {};
        }
        return list;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        QVariantMap map;
        const QVariantMap source = value.toMap();
        for (auto it = source.cbegin(); it != source.cend(); ++it) {
            const QVariant item = propertyListValue(it.value());
            if (!item.isValid())
                return {};
            map.insert(it.key(), item);
        }
        return map;
    }
    default:
        return {};
    }
}

// Skips blanks, a sign and leading zeros; then "Y", "y", "T", "t" or 1-9 mean true.
bool boolFromString(const QString& text)
{
    // " -007" skips the blank, the sign and both zeros, then finds 7 and is true. "0.5" stops at
    // the dot and "00" runs out of text, so both are false, as is "NO".
    qsizetype i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    while (i < text.size() && text[i] == QLatin1Char('0'))
        ++i;
    if (i == text.size())
        return false;
    const QChar c = text[i];
    return c == QLatin1Char('Y') || c == QLatin1Char('y') || c == QLatin1Char('T') || c == QLatin1Char('t')
        || (c >= QLatin1Char('1') && c <= QLatin1Char('9'));
}

// Corrupt also covers a file that exists but fails to load, while Missing is a normal start with
// no values and brings no warning.
enum class FileState { Missing, Read, Corrupt };

// Sets the state on each path, but the problem text only for Corrupt, so callers must check the
// state before using it.
QVariantMap readDefaultsFile(const QString& path, FileState* state, QString* problem)
{
    if (!QFileInfo::exists(path)) {
        *state = FileState::Missing;
        return {};
    }
    Error error;
    const QVariant plist = propertyListFromFile(path, nullptr, &error);
    if (!isMap(plist)) {
        *state = FileState::Corrupt;
        *problem
            = plist.isValid() ? QStringLiteral("its root is not a dictionary") : error.localizedDescription();
        return {};
    }
    *state = FileState::Read;
    return plist.toMap();
}

bool writeDefaultsFile(const QString& path, const QVariantMap& values, Error* error)
{
    const QByteArray data = dataFromPropertyList(values, PropertyListFormat::XML, error);
    if (data.isEmpty())
        return false;
    QSaveFile file(path);
    // QSaveFile collects the data in a temporary file and renames it over the target on commit, so
    // a reader sees the old file or the new one, never half of one. Permissions are narrowed
    // before the data goes in. If a step fails, commit is not reached and the old file stays.
    if (file.open(QIODevice::WriteOnly)
        && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        && file.write(data) == data.size() && file.commit())
        return true;
    setError(error,
        Error::withDescription(UserDefaultsErrorDomain, UserDefaultsWriteError,
            QStringLiteral("The user defaults file %1 could not be written: %2")
                .arg(path, file.errorString())));
    return false;
}

} // namespace

UserDefaults& UserDefaults::standardUserDefaults()
{
    // Built on the first call, with the domain read once; a later setApplicationDomain() does not
    // move this object to another file.
    static UserDefaults defaults(applicationDomain());
    return defaults;
}

void UserDefaults::setApplicationDomain(const QString& domain)
{
    g_applicationDomain = domain;
}

QString UserDefaults::applicationDomain()
{
    if (!g_applicationDomain.isEmpty())
        return g_applicationDomain;
    const QString application = QCoreApplication::applicationName();
    const QString organizationDomain = QCoreApplication::organizationDomain();
    if (!organizationDomain.isEmpty()) {
        // "sample.org" with the application "Editor" gives "org.sample.Editor". Skipping empty
        // parts keeps a stray dot in the setting from producing a double dot in the result.
        QStringList parts = organizationDomain.split(QLatin1Char('.'), Qt::SkipEmptyParts);
        std::reverse(parts.begin(), parts.end());
        return parts.join(QLatin1Char('.')) + QLatin1Char('.') + application;
    }
    const QString organization = QCoreApplication::organizationName();
    return organization.isEmpty() ? application : organization + QLatin1Char('.') + application;
}

UserDefaults::UserDefaults(const QString& domain)
    : _domain(domain)
{
    // With an invalid domain the object still works in memory, but it reads no file, and merge()
    // reports an error instead of writing.
    if (!isValidDomain(_domain))
        return;
    FileState state;
    QString problem;
    _persistent = readDefaultsFile(filePath(), &state, &problem);
    if (state == FileState::Corrupt)
        reportDamage(problem);
}

UserDefaults::~UserDefaults()
{
    // No notification about an object that is going away (nor, at exit, through a centre that may be gone).
    if (!_changedKeys.isEmpty())
        merge(nullptr, false);
}

// An empty result marks an invalid domain, and merge() tests for it.
QString UserDefaults::filePath() const
{
    return isValidDomain(_domain)
        ? userDefaultsFolder() + QLatin1Char('/') + _domain + QStringLiteral(".plist")
        : QString();
}

// Adds to earlier registrations and replaces values with the same key. Values a property list
// cannot hold are skipped without a message. No key is recorded as changed, so nothing registered
// here reaches the file.
void UserDefaults::registerDefaults(const QVariantMap& values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QVariant value = propertyListValue(it.value());
        if (value.isValid())
            _registered.insert(it.key(), value);
    }
}

QVariant UserDefaults::objectForKey(const QString& key) const
{
    const auto stored = _persistent.constFind(key);
    // Presence decides, not content: a stored false or empty string still hides the registered
    // value.
    return stored != _persistent.cend() ? *stored : _registered.value(key);
}

// Text and numbers follow different rules: the number 0.5 is true because it is not zero, while
// the string "0.5" is false by boolFromString().
bool UserDefaults::boolForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    if (isString(value))
        return boolFromString(value.toString());
    if (isBoolean(value))
        return value.toBool();
    return isNumber(value) && value.toDouble() != 0.0;
}

qint64 UserDefaults::integerForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    if (isString(value)) {
        const QString text = value.toString().trimmed();
        bool ok = false;
        // Whole numbers are parsed as integers first, because going through double would round
        // large ones beyond 2^53. Other numeric text falls back to double and is cut towards zero:
        // "3.7" gives 3 and "1e3" gives 1000.
        const qint64 integer = text.toLongLong(&ok);
        if (ok)
            return integer;
        const double real = text.toDouble(&ok);
        // Converting a double outside the qint64 range is undefined behaviour. The bound 9.2e18
        // sits just below the limit of about 9.223e18, and NaN fails the comparison too, so both
        // cases give 0.
        return ok && std::abs(real) < 9.2e18 ? qint64(real) : 0;
    }
    if (value.typeId() == QMetaType::Double) {
        const double real = value.toDouble();
        return std::abs(real) < 9.2e18 ? qint64(real) : 0;
    }
    if (isBoolean(value))
        return value.toBool() ? 1 : 0;
    return isNumber(value) ? value.toLongLong() : 0;
}

double UserDefaults::doubleForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    if (isString(value))
        return value.toString().trimmed().toDouble();
    if (isBoolean(value))
        return value.toBool() ? 1.0 : 0.0;
    return isNumber(value) ? value.toDouble() : 0.0;
}

QString UserDefaults::stringForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Double:
        // Uses the fewest digits that read back as the same double, so 0.1 gives "0.1".
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    // Booleans go through the integer conversion and come out as "1" or "0", not as words.
    case QMetaType::Bool:
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QString::number(value.toLongLong());
    default:
        return {};
    }
}

QVariantList UserDefaults::arrayForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    // There is no conversion between types: a value of another type gives an empty list, just like
    // a missing key. The dictionary and data getters behave the same way.
    return isList(value) ? value.toList() : QVariantList();
}

QVariantMap UserDefaults::dictionaryForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    return isMap(value) ? value.toMap() : QVariantMap();
}

QByteArray UserDefaults::dataForKey(const QString& key) const
{
    const QVariant value = objectForKey(key);
    return isData(value) ? value.toByteArray() : QByteArray();
}

QVariantMap UserDefaults::dictionaryRepresentation() const
{
    QVariantMap all = _registered;
    // Inserting a map overwrites equal keys, so the stored values must go in second to win over
    // the registered ones.
    all.insert(_persistent);
    return all;
}

void UserDefaults::setObject(const QVariant& value, const QString& key)
{
    if (!value.isValid()) {
        removeObjectForKey(key);
        return;
    }
    const QVariant stored = propertyListValue(value);
    if (!stored.isValid()) {
        logError(QStringLiteral("A value of type %1 cannot be stored in the user defaults (key \"%2\").")
                     .arg(QString::fromLatin1(value.typeName()), key));
        return;
    }
    // Must be worked out before the insert below. It looks at stored values only, so storing a
    // value equal to the registered one still counts as a change.
    const bool differs = !_persistent.contains(key) || !propertyListsEqual(_persistent.value(key), stored);
    _persistent.insert(key, stored);
    // The key is recorded even when the value is the same, so the next merge puts this value over
    // one another process may have written meanwhile.
    changed(key);
    if (differs)
        postChange();
}

void UserDefaults::setBool(bool value, const QString& key)
{
    setObject(value, key);
}

void UserDefaults::setInteger(qint64 value, const QString& key)
{
    setObject(value, key);
}

void UserDefaults::setDouble(double value, const QString& key)
{
    setObject(value, key);
}

void UserDefaults::removeObjectForKey(const QString& key)
{
    // Removing uncovers a registered value, if there is one. An absent key is still recorded
    // below, so that merge() also deletes it from the file if another process added it.
    const bool differs = _persistent.remove(key) > 0;
    changed(key);
    if (differs)
        postChange();
}

void UserDefaults::changed(const QString& key)
{
    // Only the name is kept; merge() looks up the value when it runs. Several sets of one key
    // therefore save the last value, and a recorded key without a stored value means removal.
    _changedKeys.insert(key);
    scheduleSave();
}

void UserDefaults::scheduleSave()
{
    // A QTimer needs the application's event loop. Without one the change stays recorded until
    // synchronize() or the destructor writes it.
    if (!QCoreApplication::instance() || !isValidDomain(_domain))
        return;
    if (!_saveTimer) {
        _saveTimer = std::make_unique<QTimer>();
        _saveTimer->setSingleShot(true);
        _saveTimer->setInterval(saveDelayMs);
        QObject::connect(_saveTimer.get(), &QTimer::timeout, [this] {
            Error error;
            if (!synchronize(&error))
                logError(QStringLiteral("The user defaults of %1 could not be saved: %2")
                             .arg(_domain, error.localizedDescription()));
        });
    }
    // A running timer is not restarted, so a steady stream of changes cannot postpone the save.
    // Changes at 0 and 150 ms are both saved at about 200 ms; one at 250 ms starts a new wait.
    if (!_saveTimer->isActive())
        _saveTimer->start();
}

void UserDefaults::postChange()
{
    NotificationCenter::defaultCenter().postNotification(UserDefaultsDidChangeNotification, this);
}

void UserDefaults::reportDamage(const QString& problem)
{
    logWarning(
        QStringLiteral("The user defaults file %1 is damaged and is ignored until a value is set (%2).")
            .arg(filePath(), problem));
    // Keeps later merges from repeating the warning until a successful write has replaced the
    // damaged file.
    _reportedCorrupt = true;
}

bool UserDefaults::synchronize(Error* error)
{
    return merge(error, true);
}

bool UserDefaults::merge(Error* error, bool notify)
{
    // This call does the pending timer's work. If it fails, the timer stays stopped and the next
    // change or synchronize() tries again.
    if (_saveTimer)
        _saveTimer->stop();
    const QString path = filePath();
    if (path.isEmpty()) {
        setError(error,
            Error::withDescription(UserDefaultsErrorDomain, UserDefaultsInvalidDomainError,
                QStringLiteral("\"%1\" is not a valid defaults domain.").arg(_domain)));
        return false;
    }

    // Only a write needs the lock: the file is always replaced whole, so a plain read is safe.
    std::unique_ptr<QLockFile> lock;
    if (!_changedKeys.isEmpty()) {
        // The folder must exist before locking, since the lock file is created inside it.
        if (!ensureFolder(userDefaultsFolder(), error))
            return false;
        // Held until the function returns, so that reading, merging and writing form one step.
        // Otherwise two processes could read the same old file and the later write would drop the
        // other's changes.
        lock = std::make_unique<QLockFile>(path + QStringLiteral(".lock"));
        if (!lock->tryLock(lockTimeoutMs)) {
            setError(error,
                Error::withDescription(UserDefaultsErrorDomain, UserDefaultsLockedError,
                    QStringLiteral("The user defaults file %1 stayed locked.").arg(path)));
            return false;
        }
    }

    FileState state;
    QString problem;
    const QVariantMap stored = readDefaultsFile(path, &state, &problem);
    if (state == FileState::Corrupt && !_reportedCorrupt)
        reportDamage(problem);

    // Over a damaged file the values last read stand, so nothing valid is lost.
    QVariantMap merged = state == FileState::Corrupt ? _persistent : stored;
    // If the file held a=1 and b=2, this object set a=5 and another process wrote b=9, the result
    // is a=5 and b=9. With no recorded keys the loop does nothing and the file's values are simply
    // adopted.
    for (const QString& key : std::as_const(_changedKeys)) {
        const auto value = _persistent.constFind(key);
        if (value != _persistent.cend())
            merged.insert(key, *value);
        else
            merged.remove(key);
    }
    // Skips the write when the file already holds the result. A damaged file reads as an empty
    // map, so it needs its own test: otherwise removing the last key would compare equal and leave
    // the damage in place.
    if (!_changedKeys.isEmpty() && (!propertyListsEqual(merged, stored) || state == FileState::Corrupt)) {
        if (state == FileState::Corrupt) {
            // The damaged item (a pipe or a link too) goes beside the new file, its bytes unread.
            Error asideError;
            // A failed move is only logged, and the write below is still attempted.
            if (const std::optional<QString> aside
                = moveItemAside(path, QStringLiteral(".corrupt"), &asideError))
                logWarning(
                    QStringLiteral("The damaged user defaults file %1 was moved to %2.").arg(path, *aside));
            else
                logWarning(asideError.localizedDescription());
        }
        // Returning here leaves the changed keys recorded and the values in memory untouched for
        // another attempt.
        if (!writeDefaultsFile(path, merged, error))
            return false;
        _reportedCorrupt = false;
    }
    _changedKeys.clear();

    // This object's own changes are already in the values in memory and were announced by the
    // setters, so a difference here comes from outside. The merged values are adopted before
    // posting, so that observers read the new ones.
    const bool changedElsewhere = !propertyListsEqual(merged, _persistent);
    _persistent = merged;
    if (changedElsewhere && notify)
        postChange();
    return true;
}

} // namespace platform
