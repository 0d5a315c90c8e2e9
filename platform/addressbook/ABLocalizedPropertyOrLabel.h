// The text a user sees for a property name or a multi-value label, in the
// user's language: standard labels ("_$!<Home>!$_") and properties by name,
// anything else (a user's own label) as it is.
#pragma once

#include <QString>

namespace platform {

QString ABLocalizedPropertyOrLabel(const QString& propertyOrLabel);

} // namespace platform
