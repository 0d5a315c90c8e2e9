// The text forms the store compares: folded text for searches that ignore case
// and diacritics, and the order of sorts that ignore case.
#pragma once

#include <QString>
#include <QStringView>

namespace platform {

// Canonical decomposition, combining marks dropped, case folded: "Élan" and
// "elan" fold alike.
QString foldedForSearch(const QString& text);

// Orders by the case-folded texts (non-ASCII letters included), then by the
// texts themselves, so equal-looking texts still have a fixed order.
int compareIgnoringCase(QStringView a, QStringView b);

// The same order on UTF-8 bytes, for the store's collation.
int compareUtf8IgnoringCase(const char* a, int aLength, const char* b, int bLength);

} // namespace platform
