// Spelling checked against a hunspell dictionary of the user's language.
// Without a dictionary nothing counts as misspelled and nothing is suggested.
#pragma once

#include "platform/foundation/Range.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class Hunspell;

namespace platform {

class SpellChecker {
public:
    // The checker for the system locale's language, shared by every text view.
    static SpellChecker& sharedSpellChecker();

    // The dictionary of the language ("de_DE", else "de"), else of "en_US",
    // found in the folders (the system's dictionary folders when empty). It
    // is loaded on first use.
    explicit SpellChecker(const QString& language, const QStringList& dictionaryFolders = {});
    ~SpellChecker();
    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;

    // The folders that may hold ".aff" and ".dic" pairs.
    static QStringList defaultDictionaryFolders();

    bool hasDictionary() const;
    // The name of the dictionary in use ("en_US"); empty without one.
    QString dictionaryName() const;

    // Words with digits, all-capital words and addresses are not checked.
    static bool isCheckedWord(const QString& word);
    bool isWordMisspelled(const QString& word) const;
    // At most `limit` replacements, best first.
    QStringList suggestionsForWord(const QString& word, int limit = 5) const;
    // The ranges of the misspelled words of the text, in order.
    QList<Range> misspelledRanges(const QString& text) const;

private:
    void loadDictionary() const;
    std::string encoded(const QString& word) const;
    QString decoded(const std::string& word) const;

    QString _language;
    QStringList _folders;
    mutable bool _loaded = false;
    mutable QString _dictionaryName;
    mutable bool _utf8 = true;
    mutable std::unique_ptr<Hunspell> _hunspell;
};

} // namespace platform
