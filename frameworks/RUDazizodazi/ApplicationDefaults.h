// Reading and writing the user defaults of another application, named by its
// identifier (its defaults domain). One defaults object per domain serves the
// whole process; the running application's own domain is its standard defaults.
#pragma once

#include "platform/foundation/Error.h"

#include <QString>
#include <QVariant>

namespace platform {
class UserDefaults;
}

platform::UserDefaults& userDefaultsInApplicationID(const QString& applicationID);

QVariant objectForKey(const QString& key, const QString& applicationID);
bool boolForKey(const QString& key, const QString& applicationID);
qint64 integerForKey(const QString& key, const QString& applicationID);
double CGFloatForKey(const QString& key, const QString& applicationID);

void setObject(const QVariant& value, const QString& key, const QString& applicationID);
void setBool(bool value, const QString& key, const QString& applicationID);
void setInteger(qint64 value, const QString& key, const QString& applicationID);
void setCGFloat(double value, const QString& key, const QString& applicationID);
void removeObjectForKey(const QString& key, const QString& applicationID);

// Writes this process's changes to the domain's file and reads what others wrote.
bool synchronizeInApplicationID(const QString& applicationID, platform::Error* error = nullptr);
