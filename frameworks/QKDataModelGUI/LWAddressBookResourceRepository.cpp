// The card's address resources.
#include "frameworks/QKDataModelGUI/LWAddressBookResourceRepository.h"

#include "frameworks/QKDataModel/QKProperties.h"

#include "platform/addressbook/ABAddressFormatter.h"
#include "platform/addressbook/ABGlobals.h"

#include <QImage>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>

namespace {

// The data model's address keys by the address book's format words.
const QList<std::pair<QString, QString>>& lwAddressKeyPairs()
{
    // Built once at first use and read in both directions: lwAddressKeyForWord goes from format
    // word to key, formattedAddress from key to format word. An address part missing here is left
    // out of both the field layout and the text.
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

// The match is exact, case included. An unknown word gives an empty string, which
// fieldLinesForCountry takes as a word to skip.
QString lwAddressKeyForWord(const QString& word)
{
    for (const auto& [formatWord, key] : lwAddressKeyPairs()) {
        if (word == formatWord)
            return key;
    }
    return {};
}

// A 16-point glyph of the group list.
QImage lwListGlyph(int kind)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so without this fill the area around the shapes would
    // show garbage.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x70, 0x78, 0x80));
    switch (kind) {
    case 0: // group: two heads
        painter.drawEllipse(QRectF(2, 2, 5, 5));
        painter.drawEllipse(QRectF(9, 2, 5, 5));
        painter.drawRoundedRect(QRectF(1, 8, 14, 7), 3, 3);
        break;
    case 1: // person
        painter.drawEllipse(QRectF(5, 1, 6, 6));
        painter.drawRoundedRect(QRectF(3, 8, 10, 7), 3, 3);
        break;
    default: // database: a cylinder
        // The body runs from y 4 to 13; the ellipses, y 1 to 6 and 10 to 15, overlap its ends and
        // round them off.
        painter.drawRect(QRectF(3, 4, 10, 9));
        painter.drawEllipse(QRectF(3, 1, 10, 5));
        painter.drawEllipse(QRectF(3, 10, 10, 5));
        break;
    }
    return image;
}

} // namespace

const QImage& LWAddressBookResourceRepository::groupImage() const
{
    // Drawn at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QImage image = lwListGlyph(0);
    return image;
}

const QImage& LWAddressBookResourceRepository::personImage() const
{
    static const QImage image = lwListGlyph(1);
    return image;
}

const QImage& LWAddressBookResourceRepository::databaseImage() const
{
    static const QImage image = lwListGlyph(2);
    return image;
}

const LWAddressBookResourceRepository& LWAddressBookResourceRepository::sharedRepository()
{
    static const LWAddressBookResourceRepository repository;
    return repository;
}

QStringList LWAddressBookResourceRepository::countryCodes() const
{
    QStringList codes = platform::ABAddressFormatter::sharedFormatter().countryCodes();
    // Compares the shown names, not the codes. Codes whose names compare equal keep the
    // formatter's order.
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
    // A code Qt does not know comes back as it was given, so a menu item still has a title. "uk"
    // becomes "UK", then "GB", and gives the United Kingdom's name.
    return territory == QLocale::AnyTerritory ? countryCode : QLocale::territoryToString(territory);
}

QMenu* LWAddressBookResourceRepository::countryFormatMenu(QObject* parent) const
{
    // Without a parent, or with one that is not a widget, the cast gives null and the caller has
    // to delete the menu.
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
            // Strips punctuation attached to a word, so "Abc," is looked up as "Abc". A token of
            // punctuation alone becomes empty and finds no key.
            word.remove(QRegularExpression(QStringLiteral("[^A-Za-z]")));
            const QString key = lwAddressKeyForWord(word);
            if (!key.isEmpty())
                keys.append(key);
        }
        // The postal code moves only within its own line: city, state, postal code becomes postal
        // code, city, state. A line without one stays as it is.
        if (postalCodeFirst && keys.removeOne(QKAddressPostalCodeKey))
            keys.prepend(QKAddressPostalCodeKey);
        // Lines with no known word are dropped, so an index in the result need not be the
        // formatter's line number.
        if (!keys.isEmpty())
            lines.append(keys);
    }
    return lines;
}

QString LWAddressBookResourceRepository::formattedAddress(
    const QVariantMap& address, const QString& defaultCountryCode) const
{
    // Only keys of the table are carried over, and those the address lacks are left out instead of
    // being passed as invalid values.
    QVariantMap bookAddress;
    for (const auto& [formatWord, key] : lwAddressKeyPairs()) {
        const QVariant value = address.value(key);
        if (value.isValid())
            bookAddress.insert(formatWord, value);
    }
    return platform::ABAddressFormatter::sharedFormatter().formattedAddressFromDictionary(
        bookAddress, defaultCountryCode);
}
