// Comparing texts as people of a language sort them (ICU collation): accents
// and case matter only where the letters are otherwise the same, and letters
// such as Å or Ø take the place the language gives them.
#pragma once

#include <QByteArray>
#include <QLocale>
#include <QString>

#include <unicode/uversion.h>

#include <memory>

U_NAMESPACE_BEGIN
class Collator;
U_NAMESPACE_END

namespace platform {

class Collator {
public:
    // The collation of the locale; the root collation when ICU does not know it.
    explicit Collator(const QLocale& locale = QLocale());
    ~Collator();
    Collator(const Collator&) = delete;
    Collator& operator=(const Collator&) = delete;

    // Below 0 when a sorts first, 0 when the two sort alike (case aside), above 0 else.
    int compare(const QString& a, const QString& b) const;
    // Bytes that order as compare() orders their texts (equal keys for texts
    // that sort alike), made once for a text compared many times.
    QByteArray sortKey(const QString& text) const;

private:
    std::unique_ptr<icu::Collator> _collator;
};

} // namespace platform
