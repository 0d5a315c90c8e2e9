/*
 * Orders texts by ICU collation, either pair by pair or through byte keys to be compared later.
 * Both ways use the one ICU collator made at construction, so their orders agree; without a
 * collator both fall back to a case-blind comparison of UTF-16 units.
 */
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
        // ICU functions do nothing when handed a status that already holds a failure, so it is
        // cleared before the second try.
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

QByteArray Collator::sortKey(const QString& text) const
{
    const auto fallback = [&text] {
        // The folded text's UTF-16 units, high byte first, order as a case-blind comparison does.
        const QString folded = text.toCaseFolded();
        QByteArray key;
        key.reserve(folded.size() * 2);
        for (const QChar c : folded) {
            // With the high byte first, ā (U+0101) gives 01 01 and sorts after a, 00 61; low byte
            // first it would sort before 61 00.
            key.append(char(c.unicode() >> 8));
            key.append(char(c.unicode() & 0xff));
        }
        return key;
    };
    if (!_collator)
        return fallback();
    // Reads text's own buffer without copying it, so source must not outlive text.
    const icu::UnicodeString source(
        false, reinterpret_cast<const char16_t*>(text.utf16()), int32_t(text.size()));
    QByteArray key(64, Qt::Uninitialized);
    int32_t length
        = _collator->getSortKey(source, reinterpret_cast<uint8_t*>(key.data()), int32_t(key.size()));
    // ICU answers the length the whole key needs, terminating zero included, even when the buffer
    // is too small: a key of 90 bytes does not fit the first 64, so the buffer grows to 90 and the
    // key is made again.
    if (length > key.size()) {
        key.resize(length);
        length = _collator->getSortKey(source, reinterpret_cast<uint8_t*>(key.data()), int32_t(key.size()));
    }
    if (length <= 0)
        return fallback();
    // Without the terminating zero.
    key.resize(length - 1);
    return key;
}

} // namespace platform
