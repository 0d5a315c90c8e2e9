/*
 * Looks up words and numbers by scanning the entries in order, so the first match wins; the
 * optional and fallback forms build on the two plain lookups.
 */
#include "Tandrel/Source/LWWordTable.h"

QString LWWordTable::word(int number) const
{
    for (const auto& [entryNumber, entryWord] : _words) {
        if (entryNumber == number)
            return entryWord;
    }
    return {};
}

std::optional<int> LWWordTable::code(const QString& word) const
{
    for (const auto& [entryNumber, entryWord] : _words) {
        if (entryWord == word)
            return entryNumber;
    }
    return std::nullopt;
}

std::optional<QString> LWWordTable::wordForNumber(int number) const
{
    const QString found = word(number);
    // An entry with an empty word counts as none too.
    if (found.isEmpty())
        return std::nullopt;
    return found;
}

int LWWordTable::numberForWord(const QString& word, int fallback) const
{
    if (word.isEmpty())
        return fallback;
    return code(word).value_or(fallback);
}
