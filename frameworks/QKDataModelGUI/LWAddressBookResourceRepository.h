// The card's resources: the pictures of groups, people and databases, the
// country menu and per-country address layouts and texts, all from the
// address book's one table of formats.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>

class QImage;
class QMenu;
class QObject;

class LWAddressBookResourceRepository {
public:
    static const LWAddressBookResourceRepository& sharedRepository();

    // The pictures of the group list: a group, a person, a database (library).
    const QImage& groupImage() const;
    const QImage& personImage() const;
    const QImage& databaseImage() const;

    // Country codes with a format, sorted by their shown names.
    QStringList countryCodes() const;
    // The country's name in the current language ("United States" for "us").
    static QString countryName(const QString& countryCode);
    // A new menu with one item per country, its data the country code.
    QMenu* countryFormatMenu(QObject* parent = nullptr) const;
    // The address fields of the country's lines, in order, each line a list of
    // QKAddress… keys; the postal code first on its line when asked.
    QList<QStringList> fieldLinesForCountry(const QString& countryCode, bool postalCodeFirst) const;
    // A data-model address as text, in its country's format or the default country's.
    QString formattedAddress(const QVariantMap& address, const QString& defaultCountryCode) const;

private:
    LWAddressBookResourceRepository() = default;
};
