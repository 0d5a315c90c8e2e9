/*
 * Turns an address dictionary into lines of text laid out by country. Construction fills one hash
 * with the built-in table and then lays the given formats over it, so a lookup needs only a
 * lower-case country code. Formatting picks a country's lines, splits each line at blanks, and
 * swaps each token for its value in the address, dropping tokens and lines that come out empty.
 * After construction the shown methods only read the hash, and the shared formatter is built on
 * the first request.
 */
#include "platform/addressbook/ABAddressFormatter.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABPhoneFormats.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"

namespace platform {

namespace {

// The countries of the built-in table, each with its lines (S street, C city,
// St state, Z ZIP code, Co country).
struct TableFormat {
    // Codes are split at every single blank, so they must be lower case with exactly one blank
    // between them.
    const char* codes;
    const char* lines;
};

const TableFormat tableFormats[] = {
    { "us ca ie tr tw", "Street|City State ZIP|Country" },
    { "at be ch de fi fr gl il is lu nl no pl se", "Street|ZIP City|Country" },
    { "au id", "Street|City|State ZIP|Country" },
    { "cn", "Country|State City ZIP|Street" },
    { "dk", "Street|ZIP City|State|Country" },
    { "es mx pt it", "Street|ZIP City State|Country" },
    { "ja", "Country|ZIP|State City|Street" },
    { "kr", "Country|State City Street|ZIP" },
    { "nz", "Street|State|City ZIP|Country" },
    { "sg", "Street|City ZIP|Country" },
    { "uk", "Street|City|State|ZIP|Country" },
    { "za", "Street|City|State|ZIP Country" },
};

QHash<QString, QStringList> builtInFormats()
{
    QHash<QString, QStringList> formats;
    for (const TableFormat& format : tableFormats) {
        const QStringList lines = QString::fromLatin1(format.lines).split(QLatin1Char('|'));
        for (const QString& code : QString::fromLatin1(format.codes).split(QLatin1Char(' ')))
            formats.insert(code, lines);
    }
    return formats;
}

const QStringList& addressKeys()
{
    static const QStringList keys = { kABAddressStreetKey, kABAddressCityKey, kABAddressStateKey,
        kABAddressZIPKey, kABAddressCountryKey };
    return keys;
}

// A token is a key with the punctuation around it ("City,"), left out with
// it when the address has no such part, or literal text.
QString tokenText(const QString& token, const QVariantMap& address)
{
    // Splits the token into leading punctuation, a run of letters and the rest. With City set to
    // Paris, "City," gives an empty head, the key "City" and the tail ",", hence "Paris,".
    qsizetype first = 0;
    while (first < token.size() && !token[first].isLetter())
        ++first;
    qsizetype last = first;
    while (last < token.size() && token[last].isLetter())
        ++last;
    const QString key = token.mid(first, last - first);
    // The match is exact and case-sensitive. A token without letters yields an empty key and so
    // also stays literal text.
    if (!addressKeys().contains(key))
        return token;
    const QString value = address.value(key).toString().trimmed();
    return value.isEmpty() ? QString() : token.left(first) + value + token.mid(last);
}

} // namespace

const ABAddressFormatter& ABAddressFormatter::sharedFormatter()
{
    // The address book's resources, as the phone formats find them.
    static const ABAddressFormatter formatter(propertyListFromFile(
        ABFrameworkBundle().pathForResource(QStringLiteral("AddressFormats"), QStringLiteral("plist")))
                                                  .toMap());
    return formatter;
}

ABAddressFormatter::ABAddressFormatter(const QVariantMap& formats)
    : _formats(builtInFormats())
{
    for (auto it = formats.begin(); it != formats.end(); ++it) {
        // An entry of another shape converts to an empty list, which leaves the built-in format
        // for that code in place.
        const QStringList lines = it.value().toMap().value(QStringLiteral("lines")).toStringList();
        if (!lines.isEmpty())
            _formats.insert(it.key().toLower(), lines);
    }
}

bool ABAddressFormatter::knowsCountry(const QString& countryCode) const
{
    return _formats.contains(countryCode.toLower());
}

QStringList ABAddressFormatter::countryCodes() const
{
    // A hash has no useful order of its own, hence the sort.
    QStringList codes = _formats.keys();
    codes.sort();
    return codes;
}

QStringList ABAddressFormatter::linesForCountry(const QString& countryCode) const
{
    static const QStringList generic
        = { QStringLiteral("Street"), QStringLiteral("City State ZIP"), QStringLiteral("Country") };
    // Unlike formattedAddressFromDictionary, this tries no default country before the generic
    // lines.
    return _formats.value(countryCode.toLower(), generic);
}

QString ABAddressFormatter::formattedAddressFromDictionary(
    const QVariantMap& address, const QString& defaultCountryCode) const
{
    QString code = address.value(kABAddressCountryCodeKey).toString().trimmed().toLower();
    if (code.isEmpty())
        code = defaultCountryCode.toLower();
    auto format = _formats.constFind(code);
    // Reached with an address code that has no format, so the default country gets a second chance
    // here.
    if (format == _formats.constEnd())
        format = _formats.constFind(defaultCountryCode.toLower());
    static const QStringList generic
        = { QStringLiteral("Street"), QStringLiteral("City State ZIP"), QStringLiteral("Country") };
    QStringList lines;
    for (const QString& line : format == _formats.constEnd() ? generic : *format) {
        QStringList parts;
        for (const QString& token : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // Without a state, "City State ZIP" gives "Boston 02101" with one blank, because the
            // empty part never reaches the join.
            const QString part = tokenText(token, address);
            if (!part.isEmpty())
                parts.append(part);
        }
        if (!parts.isEmpty())
            lines.append(parts.join(QLatin1Char(' ')));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace platform
