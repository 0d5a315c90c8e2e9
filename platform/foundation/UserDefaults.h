// Per-user defaults: one XML property list per domain in the user-defaults
// folder, with a registration domain that is consulted after the stored values
// and never written. Several processes may write one domain: synchronize()
// merges this object's own changes into what is on disk.
#pragma once

#include "platform/foundation/Error.h"

#include <QSet>
#include <QString>
#include <QVariant>

#include <memory>

class QTimer;

namespace platform {

extern const QString UserDefaultsDidChangeNotification; // "NSUserDefaultsDidChangeNotification"
extern const QString UserDefaultsErrorDomain; // "UserDefaultsErrorDomain"

enum UserDefaultsErrorCode : qint64 {
    UserDefaultsInvalidDomainError = 1, // the domain cannot name a file in the defaults folder
    UserDefaultsWriteError = 2,
    UserDefaultsLockedError = 3, // another writer held the lock too long
};

class UserDefaults {
public:
    // The running application's defaults; call setApplicationDomain() before the first use.
    static UserDefaults& standardUserDefaults();
    static void setApplicationDomain(const QString& domain);
    // The domain set, else one made from Qt's organisation domain (or name) and application name.
    static QString applicationDomain();

    // Another application's defaults, by its identifier.
    explicit UserDefaults(const QString& domain);
    // Writes what is still pending.
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    const QString& domain() const { return _domain; }
    // <user-defaults folder>/<domain>.plist
    QString filePath() const;

    // Values used for keys that have no stored value; kept in memory only.
    void registerDefaults(const QVariantMap& values);

    // The stored value, else the registered one, else an invalid QVariant.
    QVariant objectForKey(const QString& key) const;
    bool boolForKey(const QString& key) const; // numbers != 0, "YES", "true", "1"…; else false
    qint64 integerForKey(const QString& key) const; // 0 when absent or not a number
    double doubleForKey(const QString& key) const; // 0.0 when absent or not a number
    QString stringForKey(const QString& key) const; // strings and numbers as text
    QVariantList arrayForKey(const QString& key) const;
    QVariantMap dictionaryForKey(const QString& key) const;
    QByteArray dataForKey(const QString& key) const;
    // Stored and registered values together.
    QVariantMap dictionaryRepresentation() const;

    // An invalid value removes the key; a value that a property list cannot hold
    // is refused with an error in the log.
    void setObject(const QVariant& value, const QString& key);
    void setBool(bool value, const QString& key);
    void setInteger(qint64 value, const QString& key);
    void setDouble(double value, const QString& key);
    void removeObjectForKey(const QString& key);

    // Re-reads the file, applies this object's changes to it and writes it back
    // under a lock; picks up what other processes wrote. Changes are also saved
    // shortly after they are made.
    bool synchronize(Error* error = nullptr);

private:
    bool merge(Error* error, bool notify);
    void reportDamage(const QString& problem);
    void changed(const QString& key);
    void scheduleSave();
    void postChange();

    QString _domain;
    QVariantMap _persistent; // the file's values with this object's changes applied
    QVariantMap _registered;
    QSet<QString> _changedKeys;
    bool _reportedCorrupt = false;
    std::unique_ptr<QTimer> _saveTimer;
};

} // namespace platform
