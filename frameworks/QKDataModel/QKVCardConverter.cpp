// People as vCards.
#include "frameworks/QKDataModel/QKVCardConverter.h"

#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/addressbook/VCardReader.h"
#include "platform/addressbook/VCardWriter.h"

#include <QDate>
#include <QTimeZone>

namespace {

using platform::VCard;
using platform::VCardProperty;

const QString customLabel = QStringLiteral("X-VARIMEL-LABEL");

struct TextField {
    QString name;
    QString property;
};

const QList<TextField>& textFields()
{
    static const QList<TextField> fields {
        { "NICKNAME", QKNicknameProperty },
        { "TITLE", QKJobTitleProperty },
        { "NOTE", QKNotesProperty },
        { "X-MAIDENNAME", QKMaidenNameProperty },
        { "X-PHONETIC-FIRST-NAME", QKFirstNamePhoneticProperty },
        { "X-PHONETIC-MIDDLE-NAME", QKMiddleNamePhoneticProperty },
        { "X-PHONETIC-LAST-NAME", QKLastNamePhoneticProperty },
        { "X-PHONETIC-ORG", QKOrganizationPhoneticProperty },
        { "X-VARIMEL-SHORTNAME", QKShortNameProperty },
        { "X-VARIMEL-HOBBY", QKHobbyProperty },
        { "X-VARIMEL-TICKER", QKTickerSymbolProperty },
    };
    return fields;
}

struct MultiField {
    QString name;
    QString property;
};

const QList<MultiField>& multiFields()
{
    static const QList<MultiField> fields {
        { "TEL", QKPhoneNumbersProperty },
        { "EMAIL", QKEmailAddressesProperty },
        { "URL", QKURLsProperty },
        { "X-AIM", QKIMAIMProperty },
        { "X-ICQ", QKIMICQProperty },
        { "X-JABBER", QKIMJabberProperty },
        { "X-MSN", QKIMMSNProperty },
        { "X-YAHOO", QKIMYahooProperty },
        { "X-VARIMEL-DATE", QKOtherDatesProperty },
        { "X-VARIMEL-RELATED", QKRelatedNamesProperty },
        { "X-VARIMEL-CUSTOM", QKCustomFieldProperty },
    };
    return fields;
}

// TYPE values that stand for each label, in the order they are written.
const QList<std::pair<QString, QStringList>>& labelTypes()
{
    static const QList<std::pair<QString, QStringList>> types {
        { QKLabelHomeFAX, { "HOME", "FAX" } },
        { QKLabelWorkFAX, { "WORK", "FAX" } },
        { QKLabelMobile, { "CELL" } },
        { QKLabelPager, { "PAGER" } },
        { QKLabelMain, { "MAIN" } },
        { QKLabelHomePage, { "HOMEPAGE" } },
        { QKLabelHome, { "HOME" } },
        { QKLabelWork, { "WORK" } },
        { QKLabelOther, { "OTHER" } },
    };
    return types;
}

QString labelOf(const VCard& card, const VCardProperty& property)
{
    if (const VCardProperty* custom = card.inGroup(property, customLabel))
        return platform::vcardUnescape(custom->value);
    const QStringList types = property.types();
    for (const auto& [label, needed] : labelTypes()) {
        if (std::all_of(
                needed.begin(), needed.end(), [&](const QString& type) { return types.contains(type); }))
            return label;
    }
    if (types.contains(QStringLiteral("FAX")))
        return QKLabelWorkFAX;
    return QKLabelOther;
}

QString stripScheme(const QString& value, const QString& name)
{
    if (name == QLatin1String("TEL") && value.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
        return value.mid(4);
    if (name == QLatin1String("EMAIL") && value.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        return value.mid(7);
    return value;
}

QKPersonRef personFromCard(const VCard& card)
{
    auto person = std::make_shared<QKPerson>();
    if (const VCardProperty* n = card.property(QStringLiteral("N"))) {
        const QStringList parts = platform::vcardComponents(n->value);
        const QStringList properties { QKLastNameProperty, QKFirstNameProperty, QKMiddleNameProperty,
            QKTitleProperty, QKSuffixProperty };
        for (qsizetype i = 0; i < std::min(parts.size(), properties.size()); ++i) {
            if (!parts[i].trimmed().isEmpty())
                person->setValue(parts[i].trimmed(), properties[i]);
        }
    }
    if (const VCardProperty* org = card.property(QStringLiteral("ORG"))) {
        const QStringList parts = platform::vcardComponents(org->value);
        if (!parts.value(0).isEmpty())
            person->setValue(parts.value(0), QKOrganizationProperty);
        if (!parts.value(1).isEmpty())
            person->setValue(parts.value(1), QKDepartmentProperty);
    }
    if (!person->valueForProperty(QKFirstNameProperty).isValid()
        && !person->valueForProperty(QKLastNameProperty).isValid()
        && !person->valueForProperty(QKOrganizationProperty).isValid()) {
        if (const VCardProperty* fn = card.property(QStringLiteral("FN")))
            person->setValue(platform::vcardUnescape(fn->value), QKFirstNameProperty);
    }
    for (const TextField& field : textFields()) {
        if (const VCardProperty* property = card.property(field.name))
            person->setValue(platform::vcardUnescape(property->value), field.property);
    }
    if (const VCardProperty* company = card.property(QStringLiteral("X-VARIMEL-COMPANY")))
        person->setValue(company->value.trimmed() == QLatin1String("1"), QKIsCompanyProperty);
    if (const VCardProperty* kind = card.property(QStringLiteral("KIND")))
        if (kind->value.trimmed().compare(QLatin1String("org"), Qt::CaseInsensitive) == 0)
            person->setValue(true, QKIsCompanyProperty);
    if (const VCardProperty* bday = card.property(QStringLiteral("BDAY"))) {
        const QString value = bday->value.trimmed();
        QDate date = QDate::fromString(value.left(10), Qt::ISODate);
        if (!date.isValid())
            date = QDate::fromString(value.left(8), QStringLiteral("yyyyMMdd"));
        if (date.isValid())
            person->setValue(QDateTime(date, QTime(12, 0), QTimeZone::utc()), QKBirthdayProperty);
    }
    if (const VCardProperty* photo = card.property(QStringLiteral("PHOTO"));
        photo && !photo->binary.isEmpty())
        person->setImageData(photo->binary);
    for (const MultiField& field : multiFields()) {
        QKMultiValue multi;
        bool hasPreferred = false;
        for (const VCardProperty* property : card.propertiesNamed(field.name)) {
            const QString id = multi.addValue(
                stripScheme(platform::vcardUnescape(property->value), field.name), labelOf(card, *property));
            const bool preferred = property->hasType(QStringLiteral("PREF"))
                || !property->parameterValues(QStringLiteral("PREF")).isEmpty();
            if (preferred && !hasPreferred) {
                multi.setPrimaryIdentifier(id);
                hasPreferred = true;
            }
        }
        if (!multi.isEmpty())
            person->setValue(QVariant::fromValue(multi), field.property);
    }
    QKMultiValue addresses;
    for (const VCardProperty* property : card.propertiesNamed(QStringLiteral("ADR"))) {
        const QStringList parts = platform::vcardComponents(property->value);
        QVariantMap address;
        const QList<std::pair<int, QString>> keys { { 2, QKAddressStreetKey }, { 3, QKAddressCityKey },
            { 4, QKAddressStateKey }, { 5, QKAddressPostalCodeKey }, { 6, QKAddressCountryKey } };
        for (const auto& [index, key] : keys) {
            if (!parts.value(index).isEmpty())
                address.insert(key, parts.value(index));
        }
        if (!address.isEmpty())
            addresses.addValue(address, labelOf(card, *property));
    }
    if (!addresses.isEmpty())
        person->setValue(QVariant::fromValue(addresses), QKAddressesProperty);
    return person;
}

void addText(VCard& card, const QString& name, const QString& value)
{
    if (!value.isEmpty())
        card.properties.append({ {}, name, {}, platform::vcardEscape(value), {} });
}

void addEntry(
    VCard& card, const QString& name, const QString& value, const QString& label, bool primary, int* group)
{
    VCardProperty property { {}, name, {}, value, {} };
    QStringList types;
    bool known = false;
    for (const auto& [known_label, needed] : labelTypes()) {
        if (known_label == label) {
            types = needed;
            known = true;
            break;
        }
    }
    if (primary)
        types.append(QStringLiteral("PREF"));
    if (!types.isEmpty())
        property.parameters.append({ QStringLiteral("TYPE"), types.join(QLatin1Char(',')) });
    if (!known && !label.isEmpty()) {
        property.group = QStringLiteral("item%1").arg(++*group);
        card.properties.append(property);
        card.properties.append({ property.group, customLabel, {}, platform::vcardEscape(label), {} });
        return;
    }
    card.properties.append(property);
}

VCard cardFromPerson(const QKPerson& person)
{
    VCard card;
    auto text = [&](const QString& property) { return person.valueForProperty(property).toString(); };
    const QStringList n { text(QKLastNameProperty), text(QKFirstNameProperty), text(QKMiddleNameProperty),
        text(QKTitleProperty), text(QKSuffixProperty) };
    QStringList escaped;
    for (const QString& part : n)
        escaped.append(platform::vcardEscape(part));
    card.properties.append({ {}, QStringLiteral("N"), {}, escaped.join(QLatin1Char(';')), {} });
    card.properties.append({ {}, QStringLiteral("FN"), {}, platform::vcardEscape(person.fullName()), {} });
    if (!text(QKOrganizationProperty).isEmpty() || !text(QKDepartmentProperty).isEmpty())
        card.properties.append({ {}, QStringLiteral("ORG"), {},
            platform::vcardEscape(text(QKOrganizationProperty)) + QLatin1Char(';')
                + platform::vcardEscape(text(QKDepartmentProperty)),
            {} });
    for (const TextField& field : textFields())
        addText(card, field.name, text(field.property));
    if (person.isCompany())
        addText(card, QStringLiteral("X-VARIMEL-COMPANY"), QStringLiteral("1"));
    const QDateTime birthday = person.valueForProperty(QKBirthdayProperty).toDateTime();
    if (birthday.isValid())
        addText(card, QStringLiteral("BDAY"), birthday.toUTC().date().toString(Qt::ISODate));
    int group = 0;
    for (const MultiField& field : multiFields()) {
        const QKMultiValue multi = person.valueForProperty(field.property).value<QKMultiValue>();
        for (int i = 0; i < multi.count(); ++i) {
            const QVariant value = multi.valueAtIndex(i);
            const QString written = value.typeId() == QMetaType::QDateTime
                ? value.toDateTime().toUTC().date().toString(Qt::ISODate)
                : value.toString();
            addEntry(card, field.name, platform::vcardEscape(written), multi.labelAtIndex(i),
                multi.count() > 1 && i == multi.indexOfPrimaryIdentifier(), &group);
        }
    }
    const QKMultiValue addresses = person.valueForProperty(QKAddressesProperty).value<QKMultiValue>();
    for (int i = 0; i < addresses.count(); ++i) {
        const QVariantMap address = addresses.valueAtIndex(i).toMap();
        QStringList parts { QString(), QString() };
        for (const QString& key : { QKAddressStreetKey, QKAddressCityKey, QKAddressStateKey,
                 QKAddressPostalCodeKey, QKAddressCountryKey })
            parts.append(platform::vcardEscape(address.value(key).toString()));
        addEntry(card, QStringLiteral("ADR"), parts.join(QLatin1Char(';')), addresses.labelAtIndex(i),
            addresses.count() > 1 && i == addresses.indexOfPrimaryIdentifier(), &group);
    }
    if (!person.imageData().isEmpty())
        card.properties.append({ {}, QStringLiteral("PHOTO"), {}, {}, person.imageData() });
    return card;
}

} // namespace

QByteArray qkVCardRepresentation(const QKPerson& person)
{
    return platform::writeVCard30(cardFromPerson(person));
}

QByteArray qkVCardRepresentation(const QList<std::shared_ptr<QKPerson>>& people)
{
    QByteArray out;
    for (const auto& person : people)
        out.append(qkVCardRepresentation(*person));
    return out;
}

QList<QKPersonRef> qkPeopleWithVCardRepresentation(
    const QByteArray& data, QStringList* warnings, platform::Error* error)
{
    QList<QKPersonRef> people;
    const std::optional<QList<VCard>> cards = platform::readVCards(data, warnings, error);
    if (!cards)
        return people;
    for (const VCard& card : *cards)
        people.append(personFromCard(card));
    return people;
}
