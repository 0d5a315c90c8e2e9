// Postal addresses as text in the convention of their country: per-country
// formats shipped as data ("AddressFormats.plist" of the address book's
// resources), and a built-in table for the countries the data leaves out.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace platform {

class ABAddressFormatter {
public:
    // The formats of the address book's resources, read once.
    static const ABAddressFormatter& sharedFormatter();
    // Formats from data: country code (lower case) to a dictionary whose
    // "lines" list the lines, each naming address keys joined by blanks,
    // with the punctuation that goes with each ("City, State ZIP"); other
    // words are literal text.
    explicit ABAddressFormatter(const QVariantMap& formats = {});

    // The address (kABAddress…Key values) on lines joined by "\n", in the
    // format of its country code, else of defaultCountryCode, else of no
    // country (street, city with state and ZIP code, country). Missing parts
    // are left out, and so are lines left empty. The country line shows
    // only when the address has a country.
    QString formattedAddressFromDictionary(
        const QVariantMap& address, const QString& defaultCountryCode) const;
    bool knowsCountry(const QString& countryCode) const;
    // The country codes with a format, sorted.
    QStringList countryCodes() const;
    // The format's lines for the country ("City, State ZIP"), else those of no country.
    QStringList linesForCountry(const QString& countryCode) const;

private:
    QHash<QString, QStringList> _formats;
};

} // namespace platform
