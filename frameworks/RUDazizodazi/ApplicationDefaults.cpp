/*
 * Reads and writes settings in the defaults domain of a named application. Every accessor goes
 * through userDefaultsInApplicationID(), which creates a domain's object on first use and then
 * returns the same one, so a value set here is seen by later reads in the process.
 * synchronizeInApplicationID() exchanges it with the domain's file.
 */
#include "frameworks/RUDazizodazi/ApplicationDefaults.h"

#include "platform/foundation/UserDefaults.h"

#include <QCoreApplication>

#include <map>
#include <memory>

platform::UserDefaults& userDefaultsInApplicationID(const QString& applicationID)
{
    // The application's own domain uses the standard object; a second one would hold its own,
    // differing state.
    if (applicationID == platform::UserDefaults::applicationDomain())
        return platform::UserDefaults::standardUserDefaults();
    static std::map<QString, std::unique_ptr<platform::UserDefaults>> domains;
    // Once the map holds a domain, later calls skip the registration.
    if (domains.empty() && QCoreApplication::instance())
        qAddPostRoutine([] { domains.clear(); });  // write pending changes while Qt still runs
    // An unknown identifier inserts a null pointer, filled just below. The object is on the heap,
    // so references to it outlast further insertions, until domains is cleared.
    auto& defaults = domains[applicationID];
    if (!defaults)
        defaults = std::make_unique<platform::UserDefaults>(applicationID);
    return *defaults;
}

QVariant objectForKey(const QString& key, const QString& applicationID)
{
    return userDefaultsInApplicationID(applicationID).objectForKey(key);
}

bool boolForKey(const QString& key, const QString& applicationID)
{
    return userDefaultsInApplicationID(applicationID).boolForKey(key);
}

qint64 integerForKey(const QString& key, const QString& applicationID)
{
    return userDefaultsInApplicationID(applicationID).integerForKey(key);
}

double CGFloatForKey(const QString& key, const QString& applicationID)
{
    return userDefaultsInApplicationID(applicationID).doubleForKey(key);
}

void setObject(const QVariant& value, const QString& key, const QString& applicationID)
{
    userDefaultsInApplicationID(applicationID).setObject(value, key);
}

void setBool(bool value, const QString& key, const QString& applicationID)
{
    userDefaultsInApplicationID(applicationID).setBool(value, key);
}

void setInteger(qint64 value, const QString& key, const QString& applicationID)
{
    userDefaultsInApplicationID(applicationID).setInteger(value, key);
}

void setCGFloat(double value, const QString& key, const QString& applicationID)
{
    userDefaultsInApplicationID(applicationID).setDouble(value, key);
}

void removeObjectForKey(const QString& key, const QString& applicationID)
{
    userDefaultsInApplicationID(applicationID).removeObjectForKey(key);
}

bool synchronizeInApplicationID(const QString& applicationID, platform::Error* error)
{
    return userDefaultsInApplicationID(applicationID).synchronize(error);
}
