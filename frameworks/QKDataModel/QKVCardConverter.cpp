// People as vCards.
#include "frameworks/QKDataModel/QKVCardConverter.h"

#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/addressbook/VCardReader.h"
#include "platform/addressbook/VCardWriter.h"
#include "platform/foundation/ContentLines.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QTimeZone>

namespace {

using platform::VCard;
using platform::VCardProperty;

// Converts people to vCards and back. personFromCard stores the lines that the model has
// properties for and keeps the others in QKVCardExtrasProperty; cardFromPerson writes the modelled
// values and appends the kept lines, so unknown content survives a round trip. The tables
// textFields, multiFields and labelTypes serve both directions, so a change to one alters reading
// and writing alike. A label with no TYPE form travels on a line of its own, tied to its value by
// a shared group name.
const QString customLabel = QStringLiteral("X-VARIMEL-LABEL");
// Marks a kept FN line with the full name the person had when the card was read; cardFromPerson
// compares the two.
const QString standsForKey = QStringLiteral("standsFor");

// One line name and the plain text property it fills; the reader takes such a line once per card.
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
    // The order here is the order in which cardFromPerson writes the lines.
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
    // The fax labels have to stand before home and work: labelOf takes the first label whose types
    // are all present, so HOME with FAX would end as plain home if HOME were tried earlier.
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

// Label texts of other programs ("_$!<Spouse>!$_") that stand for a label of the model.
QString modelLabel(const QString& text)
{
    static const QHash<QString, QString> known = [] {
        // The keys are the model's labels without their first and last three characters, in
        // capitals, so that the lookup ignores case.
        QHash<QString, QString> labels;
        for (const QString& label :
            { QKLabelHome, QKLabelWork, QKLabelOther, QKLabelHomePage, QKLabelMobile, QKLabelMain,
                QKLabelHomeFAX, QKLabelWorkFAX, QKLabelPager, QKLabelBirthdate, QKLabelAnniversary,
                QKLabelFather, QKLabelMother, QKLabelParent, QKLabelBrother, QKLabelSister, QKLabelChild,
                QKLabelFriend, QKLabelSpouse, QKLabelPartner, QKLabelAssistant, QKLabelManager })
            labels.insert(label.mid(3, label.size() - 6).toUpper(), label);
        return labels;
    }();
    QString name = text.trimmed();
    // “_$!<Spouse>!$_” loses four characters at each end and is looked up as “SPOUSE”; bare
    // “spouse” finds the same label. Text that is not known comes back trimmed but otherwise
    // whole, wrapper included, and serves as a custom label.
    if (name.startsWith(QLatin1String("_$!<")) && name.endsWith(QLatin1String(">!$_")))
        name = name.mid(4, name.size() - 8);
    return known.value(name.toUpper(), text.trimmed());
}

// Holds pointers into the card's property list, so it is valid only while that card is alive and
// unchanged.
struct Labels {
    // The label line of each property group (lower case), if any.
    QHash<QString, const VCardProperty*> byGroup;
};

// Tries the most explicit source first: the label line of the property's group, then the type
// combinations of labelTypes, then a lone FAX, then any type that names a model label, and last
// the fallback. A label line thus wins over TYPE values on the same property.
QString labelOf(const Labels& labels, const VCardProperty& property, const QString& fallback)
{
    if (!property.group.isEmpty()) {
        // The label line that addEntry writes is taken literally, while other label lines may hold
        // a wrapped or differently spelled name and go through modelLabel.
        if (const VCardProperty* label = labels.byGroup.value(property.group.toLower()))
            return label->name == customLabel ? platform::vcardUnescape(label->value)
                                              : modelLabel(platform::vcardUnescape(label->value));
    }
    const QStringList types = property.types();
    for (const auto& [label, needed] : labelTypes()) {
        if (std::all_of(
                needed.begin(), needed.end(), [&](const QString& type) { return types.contains(type); }))
            return label;
    }
    // With HOME or WORK beside it, FAX has been answered above; alone it counts as a work fax.
    if (types.contains(QStringLiteral("FAX")))
        return QKLabelWorkFAX;
    for (const QString& type : types) {
        // These types tell of preference or transport and must not be taken for a label.
        if (type != QLatin1String("PREF") && type != QLatin1String("VOICE")
            && type != QLatin1String("INTERNET") && type != QLatin1String("X-INTERNET")) {
            const QString label = modelLabel(type);
            // modelLabel gives unknown text back as it came, so a different result means that a
            // label was found.
            if (label != type)
                return label;
        }
    }
    return fallback;
}

// Only the scheme that belongs to the line goes: “tel:” on TEL and “mailto:” on EMAIL. A URL line
// keeps its scheme as part of the value.
QString stripScheme(const QString& value, const QString& name)
{
    if (name == QLatin1String("TEL") && value.startsWith(QLatin1String("tel:"), Qt::CaseInsensitive))
        return value.mid(4);
    if (name == QLatin1String("EMAIL") && value.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
        return value.mid(7);
    return value;
}

// Dates of cards: 1980-05-17, 19800517, --0517 or --05-17 (no year: 1604), any time dropped.
QDateTime cardDate(QString text)
{
    text = text.trimmed();
    const qsizetype timePart = text.indexOf(QLatin1Char('T'));
    if (timePart >= 0)
        text.truncate(timePart);
    // “--0517” becomes “16040517”. As 1604 is a leap year, a birthday on “--0229” is still a valid
    // date.
    if (text.startsWith(QLatin1String("--")))
        text = QStringLiteral("1604") + text.mid(2);
    // Without hyphens “1980-05-17” and “19800517” are the same eight digits, and one format reads
    // both.
    text.remove(QLatin1Char('-'));
    const QDate date = QDate::fromString(text, QStringLiteral("yyyyMMdd"));
    // Noon in UTC falls on the same calendar day in every zone less than twelve hours away, so
    // showing the date in local time does not shift it there.
    return date.isValid() ? QDateTime(date, QTime(12, 0), QTimeZone::utc()) : QDateTime();
}

QString cardDateText(const QDateTime& date)
{
    // The day is taken in UTC, as cardDate made it; local time could give the neighbouring day.
    // Year 1604 turns back into “--0517”, any other year into “1980-05-17”.
    const QDate day = date.toUTC().date();
    return day.year() == 1604 ? day.toString(QStringLiteral("--MMdd")) : day.toString(Qt::ISODate);
}

const QHash<QString, QString>& multiFieldsByName()
{
    static const QHash<QString, QString> fields = [] {
        QHash<QString, QString> byName;
        for (const MultiField& field : multiFields())
            byName.insert(field.name, field.property);
        // These names are accepted on reading only. What they held is written back as
        // X-VARIMEL-DATE or X-VARIMEL-RELATED.
        byName.insert(QStringLiteral("X-ABDATE"), QKOtherDatesProperty);
        byName.insert(QStringLiteral("ANNIVERSARY"), QKOtherDatesProperty);
        byName.insert(QStringLiteral("X-ABRELATEDNAMES"), QKRelatedNamesProperty);
        byName.insert(QStringLiteral("RELATED"), QKRelatedNamesProperty);
        return byName;
    }();
    return fields;
}

// The keys are lower case because personFromCard lowers the scheme before the lookup.
const QHash<QString, QString>& instantMessagingSchemes()
{
    static const QHash<QString, QString> schemes { { "aim", QKIMAIMProperty }, { "icq", QKIMICQProperty },
        { "xmpp", QKIMJabberProperty }, { "msnim", QKIMMSNProperty }, { "msn", QKIMMSNProperty },
        { "ymsgr", QKIMYahooProperty } };
    return schemes;
}

// Preference comes either as the type PREF or as a PREF parameter. The parameter's number is not
// compared, so PREF=1 and PREF=50 count alike.
bool isPreferred(const VCardProperty& property)
{
    return property.hasType(QStringLiteral("PREF"))
        || !property.parameterValues(QStringLiteral("PREF")).isEmpty();
}

// Builds the multi-values of a card as its lines come.
class MultiValues {
public:
    // The first preferred entry of a property becomes its primary one; later preferred entries are
    // added but do not displace it.
    void add(const QString& property, const QVariant& value, const QString& label, bool preferred)
    {
        QKMultiValue& multi = _values[property];
        const QString id = multi.addValue(value, label);
        if (preferred && !_preferred.contains(property)) {
            multi.setPrimaryIdentifier(id);
            _preferred.insert(property);
        }
    }
    // Called once after all lines, because the entries of one property can be spread over the
    // card: CATEGORIES and X-VARIMEL-CUSTOM both feed QKCustomFieldProperty, and setting it per
    // line would lose the earlier entries.
    void storeInto(QKPerson& person) const
    {
        for (auto it = _values.cbegin(); it != _values.cend(); ++it)
            person.setValue(QVariant::fromValue(it.value()), it.key());
    }

private:
    QHash<QString, QKMultiValue> _values;
    QSet<QString> _preferred;
};

// A line kept as it was read; its value is decoded already, so the
// transfer encoding and character set it came in go (the writer gives its own).
QVariantMap extraOf(const VCardProperty& property)
{
    QVariantList parameters;
    for (const auto& [key, value] : property.parameters) {
        // Encodings are looked for among the TYPE values too, since vCard 2.1 lets them stand
        // without a parameter name. Other TYPE values are kept.
        const bool isTransfer = key == QLatin1String("ENCODING") || key == QLatin1String("CHARSET")
            || (key == QLatin1String("TYPE")
                && (value.compare(QLatin1String("QUOTED-PRINTABLE"), Qt::CaseInsensitive) == 0
                    || value.compare(QLatin1String("BASE64"), Qt::CaseInsensitive) == 0));
        if (!isTransfer)
            parameters.append(QStringList { key, value });
    }
    QVariantMap extra { { QStringLiteral("name"), property.name },
        { QStringLiteral("value"), property.value } };
    // Optional parts are stored only when present; propertyOfExtra reads an absent key as empty,
    // so both sides agree.
    if (!property.group.isEmpty())
        extra.insert(QStringLiteral("group"), property.group);
    if (!parameters.isEmpty())
        extra.insert(QStringLiteral("parameters"), parameters);
    if (!property.binary.isEmpty())
        extra.insert(QStringLiteral("binary"), property.binary);
    return extra;
}

// Reverses extraOf. A parameter entry that is not exactly a key and a value is skipped.
VCardProperty propertyOfExtra(const QVariantMap& extra)
{
    VCardProperty property;
    property.group = extra.value(QStringLiteral("group")).toString();
    property.name = extra.value(QStringLiteral("name")).toString();
    property.value = extra.value(QStringLiteral("value")).toString();
    property.binary = extra.value(QStringLiteral("binary")).toByteArray();
    for (const QVariant& parameter : extra.value(QStringLiteral("parameters")).toList()) {
        const QStringList pair = parameter.toStringList();
        if (pair.size() == 2)
            property.parameters.append({ pair[0], pair[1] });
    }
    return property;
}

bool isLabelLine(const VCardProperty& property)
{
    return property.name == QLatin1String("X-ABLABEL") || property.name == customLabel;
}

// Reads the lines the model has properties for; every other line (and a
// formatted name the model would not give) is kept as it was read. One pass
// over the card's lines.
QKPersonRef personFromCard(const VCard& card)
{
    auto person = std::make_shared<QKPerson>();
    Labels labels;
    // Label lines are gathered ahead of the main loop because one may stand after the line it
    // names. Groups are compared without case, and of two label lines in one group the later one
    // counts.
    for (const VCardProperty& property : card.properties) {
        if (isLabelLine(property) && !property.group.isEmpty())
            labels.byGroup.insert(property.group.toLower(), &property);
    }
    static const QHash<QString, QString> texts = [] {
        QHash<QString, QString> byName;
        for (const TextField& field : textFields())
            byName.insert(field.name, field.property);
        return byName;
    }();
    // Line ends of every form (2.1 quoted-printable text carries CRLF) as "\n".
    auto setText = [&](const QString& property, QString value) {
        // The pair has to be replaced first; otherwise each CRLF would end as two line breaks.
        value = value.replace(QLatin1String("\r\n"), QLatin1String("\n"))
                    .replace(QLatin1Char('\r'), QLatin1Char('\n'));
        // Blank text is not stored, so an empty component leaves its property unset.
        if (!value.trimmed().isEmpty())
            person->setValue(value.trimmed(), property);
    };
    MultiValues multi;
    // Lines are told apart by address, so two lines with the same content can have different
    // fates. The card must not change while these pointers are in use.
    QSet<const VCardProperty*> extras;
    QSet<QString> usedGroups;
    // The model has one of each: a second N, FN, ORG, NOTE... is kept as it was.
    QSet<QString> single;
    const VCardProperty* formattedName = nullptr;
    bool hasName = false;
    QStringList cardTags;
    for (const VCardProperty& property : card.properties) {
        const QString& name = property.name;
        bool mapped = true;
        const bool isSingle = name == QLatin1String("N") || name == QLatin1String("FN")
            || name == QLatin1String("ORG") || texts.contains(name);
        // Whether a label line is kept depends on the fate of the lines in its group, which is
        // known only after this loop.
        if (isLabelLine(property) && !property.group.isEmpty()) {
            continue;
        } else if (isSingle && single.contains(name)) {
            mapped = false;
        } else if (name == QLatin1String("N")) {
            const QStringList parts = platform::vcardComponents(property.value);
            // The order is that of the components of N: “Doe;Jane;;Dr.;” gives last name Doe,
            // first name Jane and title Dr. The loop stops at the shorter list, so a short line is
            // no error.
            const QStringList properties { QKLastNameProperty, QKFirstNameProperty, QKMiddleNameProperty,
                QKTitleProperty, QKSuffixProperty };
            for (qsizetype i = 0; i < std::min(parts.size(), properties.size()); ++i)
                setText(properties[i], parts[i]);
            // An N line of bare semicolons counts as no name, which lets FN supply one after the
            // loop.
            hasName = std::any_of(
                parts.begin(), parts.end(), [](const QString& p) { return !p.trimmed().isEmpty(); });
        } else if (name == QLatin1String("FN")) {
            // Only remembered here, because it is judged against the name and organization, and
            // their lines may still follow.
            formattedName = &property;
        } else if (name == QLatin1String("ORG")) {
            const QStringList parts = platform::vcardComponents(property.value);
            setText(QKOrganizationProperty, parts.value(0));
            setText(QKDepartmentProperty, parts.value(1));
        } else if (texts.contains(name)) {
            setText(texts.value(name), platform::vcardUnescape(property.value));
        } else if (name == QLatin1String("X-VARIMEL-COMPANY") || name == QLatin1String("X-ABSHOWAS")
            || name == QLatin1String("KIND")) {
            const QString value = property.value.trimmed().toUpper();
            // A true spelling sets the flag, a false one is taken without setting anything, and
            // any other value, such as KIND:group, stays a kept line.
            if (value == QLatin1String("1") || value == QLatin1String("COMPANY")
                || value == QLatin1String("ORG"))
                person->setValue(true, QKIsCompanyProperty);
            else
                mapped = value == QLatin1String("0") || value == QLatin1String("PERSON")
                    || value == QLatin1String("INDIVIDUAL");
        } else if (name == QLatin1String("BDAY")) {
            const QDateTime date = cardDate(property.value);
            // The first readable birthday is used; a further or unreadable one is kept as a line.
            mapped = date.isValid() && !person->valueForProperty(QKBirthdayProperty).isValid();
            if (mapped)
                person->setValue(date, QKBirthdayProperty);
        } else if (name == QLatin1String("PHOTO")) {
            // A PHOTO without decoded bytes, such as a link, is kept as a line, and so is a second
            // picture.
            mapped = !property.binary.isEmpty() && person->imageData().isEmpty();
            if (mapped)
                person->setImageData(property.binary);
        } else if (name == QLatin1String("CATEGORIES")) {
            // The person's tags; each once, whatever its case.
            mapped = false;
            for (const QString& part : platform::splitContentValue(property.value, QLatin1Char(','))) {
                // Unescaping waits until after the split; done before, a comma that belongs to a
                // tag would look like a separator.
                const QString tag = platform::vcardUnescape(part).trimmed();
                if (tag.isEmpty() || cardTags.contains(tag, Qt::CaseInsensitive))
                    continue;
                cardTags.append(tag);
                multi.add(QKCustomFieldProperty, tag, QKLabelKeyword, false);
                mapped = true;
            }
        } else if (name == QLatin1String("IMPP")) {
            const QString value = property.value.trimmed();
            // “xmpp:jane” gives the scheme “xmpp” and the value “jane”; colons after the first
            // stay in the value. A line with an unknown scheme or without a colon is kept.
            const QString target
                = instantMessagingSchemes().value(value.section(QLatin1Char(':'), 0, 0).toLower());
            mapped = !target.isEmpty() && value.contains(QLatin1Char(':'));
            if (mapped)
                multi.add(target, value.section(QLatin1Char(':'), 1), labelOf(labels, property, QKLabelOther),
                    isPreferred(property));
        } else if (multiFieldsByName().contains(name)) {
            const QString target = multiFieldsByName().value(name);
            const QString text = stripScheme(platform::vcardUnescape(property.value).trimmed(), name);
            QVariant value = text;
            if (target == QKOtherDatesProperty)
                value = cardDate(text);
            // Empty text, or a date that cannot be read, sends the line to the kept ones instead
            // of adding an empty entry.
            mapped = !text.isEmpty() && (target != QKOtherDatesProperty || value.toDateTime().isValid());
            // Used only when neither a label line nor a TYPE gives a label.
            const QString fallback = name == QLatin1String("ANNIVERSARY") ? QKLabelAnniversary
                : name == QLatin1String("URL")                            ? QKLabelHomePage
                                                                          : QKLabelOther;
            if (mapped)
                multi.add(target, value, labelOf(labels, property, fallback), isPreferred(property));
        } else if (name == QLatin1String("ADR")) {
            QStringList parts = platform::vcardComponents(property.value);
            for (QString& part : parts)
                part.replace(QLatin1String("\r\n"), QLatin1String("\n"))
                    .replace(QLatin1Char('\r'), QLatin1Char('\n'));
            QVariantMap address;
            QStringList street;
            // Post office box, extended address and street become the lines of one street text:
            // “;Suite 5;1 Main St” gives “Suite 5” above “1 Main St”. On writing, all of it goes
            // into the street component.
            for (const int index : { 0, 1, 2 }) {
                if (!parts.value(index).trimmed().isEmpty())
                    street.append(parts.value(index).trimmed());
            }
            if (!street.isEmpty())
                address.insert(QKAddressStreetKey, street.join(QLatin1Char('\n')));
            const QList<std::pair<int, QString>> keys { { 3, QKAddressCityKey }, { 4, QKAddressStateKey },
                { 5, QKAddressPostalCodeKey }, { 6, QKAddressCountryKey } };
            for (const auto& [index, key] : keys) {
                if (!parts.value(index).trimmed().isEmpty())
                    address.insert(key, parts.value(index).trimmed());
            }
            // An address of nothing but separators is kept as a line and adds no entry.
            mapped = !address.isEmpty();
            if (mapped)
                multi.add(QKAddressesProperty, address, labelOf(labels, property, QKLabelOther),
                    isPreferred(property));
        } else {
            mapped = false;
        }
        // Noted after the branches, or the first N or ORG would be taken for its own repetition.
        if (isSingle)
            single.insert(name);
        // The group of a line that was taken is noted because its label now lives in the model;
        // keeping the label line as well would write it again without its value.
        if (!mapped)
            extras.insert(&property);
        else if (!property.group.isEmpty())
            usedGroups.insert(property.group.toLower());
    }
    multi.storeInto(*person);
    if (formattedName) {
        const QString text = platform::vcardUnescape(formattedName->value).trimmed();
        const bool isOrganization
            = text == person->valueForProperty(QKOrganizationProperty).toString() && !text.isEmpty();
        // Without a usable N, the formatted name decides. If it equals the organization, the
        // person is marked as a company; otherwise the whole text becomes the first name, with no
        // attempt to split it.
        if (!hasName && !text.isEmpty() && !isOrganization)
            person->setValue(text, QKFirstNameProperty);
        if (!hasName && isOrganization)
            person->setValue(true, QKIsCompanyProperty);
        // Compared last, since the first name and the company flag set above can change what
        // fullName() gives. When both texts agree the line is dropped, as the writer produces the
        // same one.
        if (person->fullName() != text)
            extras.insert(formattedName);
    }
    // Labels of lines the model took are its labels; the others stay with their lines.
    QVariantList kept;
    // Walking the card again keeps the lines in their original order, which the set of pointers
    // does not hold.
    for (const VCardProperty& property : card.properties) {
        const bool isKept = isLabelLine(property) && !property.group.isEmpty()
            ? !usedGroups.contains(property.group.toLower())
            : extras.contains(&property);
        if (!isKept)
            continue;
        QVariantMap extra = extraOf(property);
        // The name the kept formatted name was given for: once the name changes, it goes.
        if (&property == formattedName)
            extra.insert(standsForKey, person->fullName());
        kept.append(extra);
    }
    if (!kept.isEmpty())
        person->setValue(kept, QKVCardExtrasProperty);
    return person;
}

// Groups of the lines this writer adds, clear of the groups the kept lines use.
class Groups {
public:
    // Stored in lower case because groups are matched without case and next() makes lower-case
    // names. With “Item1” among the kept lines, the first name given out is “item2”.
    explicit Groups(const QList<VCardProperty>& kept)
    {
        for (const VCardProperty& property : kept) {
            if (!property.group.isEmpty())
                _taken.insert(property.group.toLower());
        }
    }
    QString next()
    {
        QString group;
        do
            group = QStringLiteral("item%1").arg(++_last);
        while (_taken.contains(group));
        return group;
    }

private:
    QSet<QString> _taken;
    int _last = 0;
};

void addText(VCard& card, const QString& name, const QString& value)
{
    if (!value.isEmpty())
        card.properties.append({ {}, name, {}, platform::vcardEscape(value), {} });
}

// `value` has to be escaped already: an address holds separators that must stay bare, so escaping
// here would damage it.
void addEntry(VCard& card, const QString& name, const QString& value, const QString& label, bool primary,
    Groups& groups)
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
    // A primary mobile number gets TYPE=CELL,PREF. PREF is added even when the label has no types
    // of its own.
    if (primary)
        types.append(QStringLiteral("PREF"));
    if (!types.isEmpty())
        property.parameters.append({ QStringLiteral("TYPE"), types.join(QLatin1Char(',')) });
    // The shared group is the only link between a value and its label line, so each such pair
    // needs a fresh one. An entry with an empty label gets neither types nor a label line.
    if (!known && !label.isEmpty()) {
        property.group = groups.next();
        card.properties.append(property);
        card.properties.append({ property.group, customLabel, {}, platform::vcardEscape(label), {} });
        return;
    }
    card.properties.append(property);
}

VCard cardFromPerson(const QKPerson& person)
{
    VCard card;
    QList<VCardProperty> kept;
    bool keptName = false;
    for (const QVariant& extra : person.valueForProperty(QKVCardExtrasProperty).toList()) {
        const QVariantMap map = extra.toMap();
        if (map.contains(standsForKey)) {
            // If the person was read as “Jane Doe” and has been renamed, the old FN is skipped,
            // keptName stays false and a new FN is written below.
            if (map.value(standsForKey).toString() != person.fullName())
                continue;
            keptName = true;
        }
        kept.append(propertyOfExtra(map));
    }
    // Built after the loop, so it knows the group of every kept line that will be written.
    Groups groups(kept);
    auto text = [&](const QString& property) { return person.valueForProperty(property).toString(); };
    const QStringList n { text(QKLastNameProperty), text(QKFirstNameProperty), text(QKMiddleNameProperty),
        text(QKTitleProperty), text(QKSuffixProperty) };
    QStringList escaped;
    // Each part is escaped before joining, so a semicolon inside a name does not start a new
    // component. The line is written even when every part is empty, because vCard 3.0 requires N.
    for (const QString& part : n)
        escaped.append(platform::vcardEscape(part));
    card.properties.append({ {}, QStringLiteral("N"), {}, escaped.join(QLatin1Char(';')), {} });
    // A formatted name kept from the card stands for the one the model would give.
    if (!keptName)
        card.properties.append(
            { {}, QStringLiteral("FN"), {}, platform::vcardEscape(person.fullName()), {} });
    // A department without an organization is written as “;Sales”, which keeps it in the second
    // component, where the reader expects it.
    if (!text(QKOrganizationProperty).isEmpty() || !text(QKDepartmentProperty).isEmpty())
        card.properties.append({ {}, QStringLiteral("ORG"), {},
            platform::vcardEscape(text(QKOrganizationProperty)) + QLatin1Char(';')
                + platform::vcardEscape(text(QKDepartmentProperty)),
            {} });
    for (const TextField& field : textFields())
        addText(card, field.name, text(field.property));
    if (person.isCompany())
        addText(card, QStringLiteral("X-ABShowAs"), QStringLiteral("COMPANY"));
    const QDateTime birthday = person.valueForProperty(QKBirthdayProperty).toDateTime();
    if (birthday.isValid())
        addText(card, QStringLiteral("BDAY"), cardDateText(birthday));
    for (const MultiField& field : multiFields()) {
        const QKMultiValue multi = person.valueForProperty(field.property).value<QKMultiValue>();
        for (int i = 0; i < multi.count(); ++i) {
            // Tags go on the CATEGORIES line.
            if (field.property == QKCustomFieldProperty && multi.labelAtIndex(i) == QKLabelKeyword)
                continue;
            const QVariant value = multi.valueAtIndex(i);
            // Dates are recognised by the stored type, not by the field, and lose their time and,
            // for 1604, their year.
            const QString written = value.typeId() == QMetaType::QDateTime ? cardDateText(value.toDateTime())
                                                                           : value.toString();
            // PREF is written only where there is a choice; a single entry needs no mark.
            addEntry(card, field.name, platform::vcardEscape(written), multi.labelAtIndex(i),
                multi.count() > 1 && i == multi.indexOfPrimaryIdentifier(), groups);
        }
    }
    const QKMultiValue addresses = person.valueForProperty(QKAddressesProperty).value<QKMultiValue>();
    for (int i = 0; i < addresses.count(); ++i) {
        const QVariantMap address = addresses.valueAtIndex(i).toMap();
        // Two empty components hold the places of post office box and extended address, so the
        // street lands at index 2 and the city at 3, as personFromCard counts them.
        QStringList parts { QString(), QString() };
        for (const QString& key : { QKAddressStreetKey, QKAddressCityKey, QKAddressStateKey,
                 QKAddressPostalCodeKey, QKAddressCountryKey })
            parts.append(platform::vcardEscape(address.value(key).toString()));
        addEntry(card, QStringLiteral("ADR"), parts.join(QLatin1Char(';')), addresses.labelAtIndex(i),
            addresses.count() > 1 && i == addresses.indexOfPrimaryIdentifier(), groups);
    }
    QStringList tags;
    // Tags are escaped one by one, so that only the commas between them separate.
    for (const QString& tag : person.tags())
        tags.append(platform::vcardEscape(tag));
    if (!tags.isEmpty())
        card.properties.append({ {}, QStringLiteral("CATEGORIES"), {}, tags.join(QLatin1Char(',')), {} });
    if (!person.imageData().isEmpty())
        card.properties.append({ {}, QStringLiteral("PHOTO"), {}, {}, person.imageData() });
    card.properties.append(kept);
    return card;
}

} // namespace

QByteArray qkVCardRepresentation(const QKPerson& person)
{
    return platform::writeVCard30(cardFromPerson(person));
}

// The cards follow one another with nothing between them, and an empty list gives empty data. The
// pointers are dereferenced without a test, so none may be null.
QByteArray qkVCardRepresentation(const QList<std::shared_ptr<QKPerson>>& people)
{
    QByteArray out;
    for (const auto& person : people)
        out.append(qkVCardRepresentation(*person));
    return out;
}

QString qkVCardSuggestedFileName(const QList<std::shared_ptr<QKPerson>>& people)
{
    // One person gives their own name, three give “3 vCards”; one person without a name falls
    // through to “vCard”.
    QString name = people.size() == 1 ? people.front()->fullName().trimmed()
                                      : QStringLiteral("%1 vCards").arg(people.size());
    if (name.isEmpty())
        name = QStringLiteral("vCard");
    // A slash in a name would be read as a folder separator.
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    // Leading dots would hide the file on Unix systems: “..a” becomes “__a”, while dots further on
    // stay.
    for (qsizetype i = 0; i < name.size() && name[i] == QLatin1Char('.'); ++i)
        name[i] = QLatin1Char('_');
    return name + QStringLiteral(".vcf");
}

QList<QKPersonRef> qkPeopleWithVCardRepresentation(
    const QByteArray& data, QStringList* warnings, platform::Error* error, const QString& fileName)
{
    QList<QKPersonRef> people;
    const std::optional<QList<VCard>> cards = platform::readVCards(data, warnings, error, fileName);
    // A failed read and data without cards both give an empty list, so the caller has to look at
    // `error` to tell them apart.
    if (!cards)
        return people;
    for (const VCard& card : *cards)
        people.append(personFromCard(card));
    return people;
}
