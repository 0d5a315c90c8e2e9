// The card's address resources.
#include "frameworks/QKDataModelGUI/LWAddressBookResourceRepository.h"

#include "frameworks/QKDataModel/QKProperties.h"

#include "platform/addressbook/ABAddressFormatter.h"
#include "platform/addressbook/ABGlobals.h"

#include <QLocale>
#include <QMenu>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The data model's address keys by the address book's format words.
const QList<std::pair<QString, QString>>& lwAddressKeyPairs()
{
    static const QList<std::pair<QString, QString>> pairs = {
        { platform::kABAddressStreetKey, QKAddressStreetKey },
        { platform::kABAddressCityKey, QKAddressCityKey },
        { platform::kABAddressStateKey, QKAddressStateKey },
        { platform::kABAddressZIPKey, QKAddressPostalCodeKey },
        { platform::kABAddressCountryKey, QKAddressCountryKey },
        { platform::kABAddressCountryCodeKey, QKAddressCountryCodeKey },
    };
    return pairs;
}

QString lwAddressKeyForWord(const QString& word)
{
    for (const auto& [formatWord, key] : lwAddressKeyPairs()) {
        if (word == formatWord)
            return key;
    }
    return {};
}

} // namespace

const LWAddressBookResourceRepository& LWAddressBookResourceRepository::sharedRepository()
{
    static const LWAddressBookResourceRepository repository;
    return repository;
}

QStringList LWAddressBookResourceRepository::countryCodes() const
{
    QStringList codes = platform::ABAddressFormatter::sharedFormatter().countryCodes();
    std::stable_sort(codes.begin(), codes.end(), [](const QString& a, const QString& b) {
        return QString::localeAwareCompare(countryName(a), countryName(b)) < 0;
    });
    return codes;
}

QString LWAddressBookResourceRepository::countryName(const QString& countryCode)
{
    // The formats name the United Kingdom "uk" and Japan "ja".
    QString code = countryCode.toUpper();
    if (code == QLatin1String("UK"))
        code = QStringLiteral("GB");
    else if (code == QLatin1String("JA"))
        code = QStringLiteral("JP");
    const QLocale::Territory territory = QLocale::codeToTerritory(code);
    return territory == QLocale::AnyTerritory ? countryCode : QLocale::territoryToString(territory);
}

QMenu* LWAddressBookResourceRepository::countryFormatMenu(QObject* parent) const
{
    auto* menu = new QMenu(qobject_cast<QWidget*>(parent));
    for (const QString& code : countryCodes()) {
        QAction* item = menu->addAction(countryName(code));
        item->setData(code);
    }
    return menu;
}

QList<QStringList> LWAddressBookResourceRepository::fieldLinesForCountry(
    const QString& countryCode, bool postalCodeFirst) const
{
    QList<QStringList> lines;
    for (const QString& line : platform::ABAddressFormatter::sharedFormatter().linesForCountry(countryCode)) {
        QStringList keys;
        for (QString word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            word.remove(QRegularExpression(QStringLiteral("[^A-Za-z]")));
            const QString key = lwAddressKeyForWord(word);
            if (!key.isEmpty())
                keys.append(key);
        }
        if (postalCodeFirst && keys.removeOne(QKAddressPostalCodeKey))
            keys.prepend(QKAddressPostalCodeKey);
        if (!keys.isEmpty())
            lines.append(keys);
    }
    return lines;
}

QString LWAddressBookResourceRepository::formattedAddress(
    const QVariantMap& address, const QString& defaultCountryCode) const
{
    QVariantMap bookAddress;
    for (const auto& [formatWord, key] : lwAddressKeyPairs()) {
        const QVariant value = address.value(key);
        if (value.isValid())
            bookAddress.insert(formatWord, value);
    }
    return platform::ABAddressFormatter::sharedFormatter().formattedAddressFromDictionary(
        bookAddress, defaultCountryCode);
}
