// Readers of design values that take a non-finite number (written as "inf" or
// "nan", or too large for its form) as a missing one.
#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace rbvalues {

// A real number read through single precision and widened; nullopt when the
// key is absent, of the wrong kind, or holds a number a float cannot hold.
std::optional<double> readFiniteReal(const QVariantMap& d, const QString& key);

// True when every number in a point or rectangle string is finite.
bool isFiniteGeometryString(const QString& text);

} // namespace rbvalues
