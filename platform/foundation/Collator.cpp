#include "platform/foundation/Collator.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace platform {

Collator::Collator(const QLocale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    const QByteArray name = locale.name().toLatin1();
    _collator.reset(icu::Collator::createInstance(icu::Locale(name.constData()), status));
    if (U_FAILURE(status) || !_collator) {
        status = U_ZERO_ERROR;
        _collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status))
            _collator.reset();
    }
    // Case breaks no tie between names; accents do.
    if (_collator)
        _collator->setStrength(icu::Collator::SECONDARY);
}

Collator::~Collator() = default;

int Collator::compare(const QString& a, const QString& b) const
{
    if (!_collator)
        return a.compare(b, Qt::CaseInsensitive);
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult result = _collator->compare(reinterpret_cast<const char16_t*>(a.utf16()),
        int32_t(a.size()), reinterpret_cast<const char16_t*>(b.utf16()), int32_t(b.size()), status);
    if (U_FAILURE(status))
        return a.compare(b, Qt::CaseInsensitive);
    return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

} // namespace platform
