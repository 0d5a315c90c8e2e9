// Spelling checked against a hunspell dictionary.
#include "platform/text/SpellChecker.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextBoundaryFinder>

#include <hunspell.hxx>

namespace platform {

namespace {

// Hunspell gives up on longer words; suggesting for them takes long.
constexpr qsizetype spellCheckerLongestWord = 100;

// Finds the first folder that holds both files of a dictionary and returns their common path
// without the suffix, or an empty string. A folder with just one of the two is passed over.
QString spellCheckerDictionaryIn(const QStringList& folders, const QString& name)
{
    for (const QString& folder : folders) {
        const QDir dir(folder);
        if (QFileInfo::exists(dir.filePath(name + QStringLiteral(".aff")))
            && QFileInfo::exists(dir.filePath(name + QStringLiteral(".dic"))))
            return dir.filePath(name);
    }
    return {};
}

// Mail and web addresses, and host or file names ("example.com"): a dot
// between letters.
bool spellCheckerIsAddressToken(QStringView token)
{
    if (token.contains(u'@') || token.contains(u"://"))
        return true;
    // The bounds keep both neighbours inside the token, so a dot at the end of a sentence doesn't
    // count. "notes.txt" matches, "3.5" does not, as a letter must follow the dot.
    for (qsizetype i = 1; i + 1 < token.size(); ++i)
        if (token.at(i) == u'.' && token.at(i - 1).isLetterOrNumber() && token.at(i + 1).isLetter())
            return true;
    return false;
}

} // namespace

SpellChecker& SpellChecker::sharedSpellChecker()
{
    static SpellChecker checker(QLocale::system().name());
    return checker;
}

SpellChecker::SpellChecker(const QString& language, const QStringList& dictionaryFolders)
    : _language(language)
    , _folders(dictionaryFolders.isEmpty() ? defaultDictionaryFolders() : dictionaryFolders)
{
}

SpellChecker::~SpellChecker() = default;

QStringList SpellChecker::defaultDictionaryFolders()
{
    QStringList folders = QStandardPaths::locateAll(
        QStandardPaths::GenericDataLocation, QStringLiteral("hunspell"), QStandardPaths::LocateDirectory);
    // The packaged dictionaries, also when the data folders are set elsewhere.
    for (const QString& system :
        { QStringLiteral("/usr/share/hunspell"), QStringLiteral("/usr/share/myspell") })
        if (!folders.contains(system))
            folders.append(system);
    return folders;
}

void SpellChecker::loadDictionary() const
{
    if (_loaded)
        return;
    // Set before the search, so a failed one is not repeated for every word.
    _loaded = true;
    QStringList names { _language };
    // For "de_AT" the names tried are "de_AT", "de" and "en_US", in this order.
    const QString languageOnly = _language.section(u'_', 0, 0);
    if (!languageOnly.isEmpty() && languageOnly != _language)
        names.append(languageOnly);
    names.append(QStringLiteral("en_US"));
    for (const QString& name : names) {
        const QString base = spellCheckerDictionaryIn(_folders, name);
        if (base.isEmpty())
            continue;
        auto hunspell
            = std::make_unique<Hunspell>(QFile::encodeName(base + QStringLiteral(".aff")).constData(),
                QFile::encodeName(base + QStringLiteral(".dic")).constData());
        const QString encoding = QString::fromStdString(hunspell->get_dict_encoding());
        _utf8 = encoding.compare(QStringLiteral("UTF-8"), Qt::CaseInsensitive) == 0;
        // Words could not be converted for a dictionary whose encoding Qt lacks, so the next name
        // is tried. _hunspell is set only after this test and stays null when no candidate passes.
        if (!_utf8 && !QStringEncoder(encoding.toLatin1().constData()).isValid())
            continue;
        _hunspell = std::move(hunspell);
        _dictionaryName = name;
        return;
    }
}

// Needs a loaded dictionary: both _utf8 and _hunspell come from loadDictionary. Callers ask
// hasDictionary first.
std::string SpellChecker::encoded(const QString& word) const
{
    if (_utf8)
        return word.toStdString();
    QStringEncoder encoder(_hunspell->get_dict_encoding().c_str());
    const QByteArray bytes = encoder(word);
    return bytes.toStdString();
}

QString SpellChecker::decoded(const std::string& word) const
{
    if (_utf8)
        return QString::fromStdString(word);
    QStringDecoder decoder(_hunspell->get_dict_encoding().c_str());
    return decoder(QByteArrayView(word.data(), qsizetype(word.size())));
}

bool SpellChecker::hasDictionary() const
{
    loadDictionary();
    return _hunspell != nullptr;
}

QString SpellChecker::dictionaryName() const
{
    loadDictionary();
    return _dictionaryName;
}

// Leaves out what a dictionary would wrongly reject: "mp3" for its digit, "NATO" for having no
// lowercase letter, "--" for having no letter. "Hello" is checked. Letters of scripts without case
// pass too, since anything not uppercase counts as lowercase.
bool SpellChecker::isCheckedWord(const QString& word)
{
    if (spellCheckerIsAddressToken(word))
        return false;
    bool hasLetter = false;
    bool hasLowercase = false;
    for (const QChar c : word) {
        if (c.isDigit())
            return false;
        if (c.isLetter()) {
            hasLetter = true;
            hasLowercase = hasLowercase || !c.isUpper();
        }
    }
    return hasLetter && hasLowercase;
}

bool SpellChecker::isWordMisspelled(const QString& word) const
{
    // The word is tested first, so a skipped one does not load the dictionary. Without a
    // dictionary no word is misspelled.
    if (!isCheckedWord(word) || !hasDictionary())
        return false;
    return !_hunspell->spell(encoded(word));
}

QStringList SpellChecker::suggestionsForWord(const QString& word, int limit) const
{
    if (limit <= 0 || word.size() > spellCheckerLongestWord || !isCheckedWord(word) || !hasDictionary())
        return {};
    QStringList suggestions;
    for (const std::string& suggestion : _hunspell->suggest(encoded(word))) {
        // Hunspell has already built its whole list here; the limit only cuts how many are kept,
        // the first ones first.
        if (suggestions.size() == limit)
            break;
        suggestions.append(decoded(suggestion));
    }
    return suggestions;
}

QList<Range> SpellChecker::misspelledRanges(const QString& text) const
{
    QList<Range> ranges;
    if (!hasDictionary())
        return ranges;
    qsizetype position = 0;
    while (position < text.size()) {
        while (position < text.size() && text.at(position).isSpace())
            ++position;
        qsizetype end = position;
        while (end < text.size() && !text.at(end).isSpace())
            ++end;
        const QString token = text.mid(position, end - position);
        if (!token.isEmpty() && !spellCheckerIsAddressToken(token)) {
            QTextBoundaryFinder words(QTextBoundaryFinder::Word, token);
            qsizetype start = 0;
            while (words.toNextBoundary() != -1) {
                const qsizetype boundary = words.position();
                // Only a boundary that ends a word yields a range; those after punctuation just
                // move start. In "Helo, wrld" the first piece has boundaries at 4 and 5, and the
                // word is 0 to 4. The second piece starts at 6, so its word gets location 6 and
                // length 4, if the dictionary rejects it.
                if (words.boundaryReasons() & QTextBoundaryFinder::EndOfItem) {
                    const QString word = token.mid(start, boundary - start);
                    if (isWordMisspelled(word))
                        ranges.append(makeRange(position + start, boundary - start));
                }
                start = boundary;
            }
        }
        // Skipped pieces are passed as well. After trailing white space the piece is empty and
        // position already equals the size, which ends the loop.
        position = end;
    }
    return ranges;
}

} // namespace platform
