/*
 * Produces the folded text used for searching and two matching comparisons for sorting, one on Qt
 * strings and one on UTF-8 bytes. The byte version handles ASCII without allocating and hands over
 * to the string version at the first other byte.
 */
#include "platform/store/TextFolding.h"

#include <algorithm>
#include <cstring>

namespace platform {

QString foldedForSearch(const QString& text)
{
    // Decomposition splits "é" into "e" and a combining accent, so the loop can drop the accent
    // alone.
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString result;
    result.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const QChar::Category category = c.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing
            || category == QChar::Mark_SpacingCombining)
            continue;
        result.append(c);
    }
    return result.toCaseFolded();
}

int compareIgnoringCase(QStringView a, QStringView b)
{
    // The texts themselves decide only when folding finds no difference; results are cut to -1, 0
    // or 1.
    const int folded = a.compare(b, Qt::CaseInsensitive);
    if (folded != 0)
        return folded < 0 ? -1 : 1;
    const int exact = a.compare(b, Qt::CaseSensitive);
    return exact < 0 ? -1 : (exact > 0 ? 1 : 0);
}

namespace {

unsigned char asciiLower(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

} // namespace

int compareUtf8IgnoringCase(const char* a, int aLength, const char* b, int bLength)
{
    // Plain ASCII compares byte by byte; anything else goes through the full fold.
    const int common = std::min(aLength, bLength);
    for (int i = 0; i < common; ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        // The full texts are compared, not just the rest, because folding works on whole
        // characters and the bytes so far were equal anyway.
        if (ca >= 0x80 || cb >= 0x80)
            return compareIgnoringCase(QString::fromUtf8(a, aLength), QString::fromUtf8(b, bLength));
        const unsigned char la = asciiLower(ca);
        const unsigned char lb = asciiLower(cb);
        if (la != lb)
            return la < lb ? -1 : 1;
    }
    if (aLength != bLength)
        return aLength < bLength ? -1 : 1;
    // Reached only with equal lengths and equal folded bytes: "Ab" against "ab" gives -1, as 'A'
    // is the smaller byte.
    const int exact = std::memcmp(a, b, static_cast<size_t>(common));
    return exact < 0 ? -1 : (exact > 0 ? 1 : 0);
}

} // namespace platform
