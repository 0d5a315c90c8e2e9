// Typed reads of property-list values: contents.xml comes from outside, so a
// value of another kind than expected counts as absent.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace VellumarkValues {

// The string under the key; a null string when absent or not a string.
QString string(const QVariantMap& dictionary, const QString& key);
// The dictionary under the key; empty when absent or not a dictionary.
QVariantMap dictionary(const QVariantMap& dictionary, const QString& key);
// The strings of the list under the key; other elements are skipped.
QStringList strings(const QVariantMap& dictionary, const QString& key);
// The number under the key (flags are not numbers).
std::optional<double> real(const QVariantMap& dictionary, const QString& key);
std::optional<qint64> integer(const QVariantMap& dictionary, const QString& key);

} // namespace VellumarkValues
