// vCard properties onto person records.
#include "platform/addressbook/VCardPersonMapping.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/FileOperations.h"

#include <QBuffer>
#include <QDateTime>
#include <QImageReader>
#include <QLocale>
#include <QSet>
#include <QTimeZone>
#include <QUrl>

#include <algorithm>
#include <iterator>
#include <tuple>
#include <vector>

namespace platform {

namespace {

// Line ends of every form (2.1 quoted-printable values carry CRLF) as "\n".
QString withPlainLineEnds(QString text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text;
    // The pairs must go first; replacing single returns first would turn each CRLF into two line
    // ends.
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// A card may leave off trailing components, so an index past the end gives an empty text. The
// index must not be negative.
QString component(const QStringList& components, int index)
{
    return index < components.size() ? withPlainLineEnds(components[index]).trimmed() : QString();
}

// Used for a card's own id and for group members alike, so that both come out in the same form:
// "urn:uuid:1234" and "1234" both give "1234".
QString withoutUrnPrefix(QString value)
{
    value = value.trimmed();
    for (const QLatin1String prefix : { QLatin1String("urn:uuid:"), QLatin1String("uuid:") }) {
        if (value.startsWith(prefix, Qt::CaseInsensitive))
            return value.mid(prefix.size());
    }
    return value;
}

// Birthdays and other dates: 1980-05-17, 19800517, --0517 and --05-17 (no
// year: 1604, as other tools store them), with any time part dropped.
QDateTime parseDate(QString text)
{
    text = text.trimmed();
    // The time is cut off before the hyphens are removed, since an offset such as "-0500" would
    // otherwise leave its digits in the date.
    const qsizetype timePart = text.indexOf(QLatin1Char('T'));
    if (timePart >= 0)
        text.truncate(timePart);
    // "--0517" becomes "16040517". As 1604 is a leap year, 29 February stays a valid day without a
    // year.
    if (text.startsWith(QLatin1String("--")))
        text = QStringLiteral("1604") + text.mid(2);
    text.remove(QLatin1Char('-'));
    // With the hyphens gone all forms are eight digits; a shorter date such as "1980-05" is
    // invalid and its callers drop it.
    const QDate date = QDate::fromString(text, QStringLiteral("yyyyMMdd"));
    // Noon UTC keeps the calendar day the same for local times up to eleven hours either side.
    return date.isValid() ? QDateTime(date, QTime(12, 0), QTimeZone::utc()) : QDateTime();
}

// Accepts both ways of marking a preferred line: PREF among the TYPE values, and a PREF parameter
// of its own. The number in the latter isn't weighed, so PREF=1 and PREF=50 count alike.
bool isPreferred(const VCardProperty& property)
{
    return property.hasType(QStringLiteral("PREF"))
        || !property.parameterValues(QStringLiteral("PREF")).isEmpty();
}

// A text that isn't in the table gives an empty label, which labelOf then replaces with its
// fallback.
QString standardLabel(const QString& text)
{
    static const QHash<QString, QString> labels {
        { QStringLiteral("HOME"), kABHomeLabel },
        { QStringLiteral("WORK"), kABWorkLabel },
        { QStringLiteral("OTHER"), kABOtherLabel },
        { QStringLiteral("MOBILE"), kABPhoneMobileLabel },
        { QStringLiteral("MAIN"), kABPhoneMainLabel },
        { QStringLiteral("PAGER"), kABPhonePagerLabel },
        { QStringLiteral("HOMEPAGE"), kABHomePageLabel },
        { QStringLiteral("ANNIVERSARY"), kABAnniversaryLabel },
        { QStringLiteral("FATHER"), kABFatherLabel },
        { QStringLiteral("MOTHER"), kABMotherLabel },
        { QStringLiteral("PARENT"), kABParentLabel },
        { QStringLiteral("BROTHER"), kABBrotherLabel },
        { QStringLiteral("SISTER"), kABSisterLabel },
        { QStringLiteral("CHILD"), kABChildLabel },
        { QStringLiteral("FRIEND"), kABFriendLabel },
        { QStringLiteral("SPOUSE"), kABSpouseLabel },
        { QStringLiteral("PARTNER"), kABPartnerLabel },
        { QStringLiteral("ASSISTANT"), kABAssistantLabel },
        { QStringLiteral("MANAGER"), kABManagerLabel },
    };
    return labels.value(text.toUpper());
}

// The lines of a card by property group, sorted once and looked up by
// halving: a card of many grouped lines is read in time n log n of its lines,
// and a card of none costs nothing.
class CardGroups {
public:
    // The entries point into the card's property list, so the card must outlive this object and
    // keep its list unchanged. Lines without a group are left out, as nothing can be looked up
    // through them.
    explicit CardGroups(const VCard& card)
    {
        for (const VCardProperty& property : card.properties) {
            if (!property.group.isEmpty())
                _lines.push_back({ property.group.toLower(), property.name.toUpper(), &property });
        }
        // The lines' places break ties, so the first line of a group and name is the one found.
        std::sort(_lines.begin(), _lines.end(), [](const Line& a, const Line& b) {
            return std::tie(a.group, a.name, a.property) < std::tie(b.group, b.name, b.property);
        });
    }
    // The line of that name in the same group as `of`, or null (the first one).
    const VCardProperty* inGroup(const VCardProperty& of, const QString& name) const
    {
        if (of.group.isEmpty() || _lines.empty())
            return nullptr;
        // The names are folded just as the constructor folds them: group in lower case, name in
        // upper case.
        const Line wanted { of.group.toLower(), name.toUpper(), nullptr };
        // The search leaves the address out of the comparison, so it lands on the first of several
        // lines with equal group and name. This works because the sort orders by group and name
        // before it looks at addresses.
        const auto found = std::lower_bound(_lines.begin(), _lines.end(), wanted, before);
        // lower_bound gives the next greater line when there is no match, hence the second
        // comparison.
        return found != _lines.end() && found->group == wanted.group && found->name == wanted.name
            ? found->property
            : nullptr;
    }

private:
    struct Line {
        QString group;
        QString name;
        const VCardProperty* property;
    };
    static bool before(const Line& a, const Line& b)
    {
        return std::tie(a.group, a.name) < std::tie(b.group, b.name);
    }
    std::vector<Line> _lines;
};

// The label of a value: X-ABLabel of its property group (as stored, or a
// standard label written in the platform's "_$!<Name>!$_" form), else from
// the TYPE values, else fallback.
QString labelOf(
    const CardGroups& card, const VCardProperty& property, const QString& fromTypes, const QString& fallback)
{
    // A label line in the group wins over the TYPE values; a blank one is passed over as if it
    // weren't there.
    if (const VCardProperty* label = card.inGroup(property, QStringLiteral("X-ABLABEL"))) {
        const QString text = label->value.trimmed();
        if (!text.isEmpty())
            return text;
    }
    return fromTypes.isEmpty() ? fallback : fromTypes;
}

// HOME wins when a line carries both. An empty result leaves the choice to labelOf's fallback.
QString homeOrWork(const VCardProperty& property)
{
    if (property.hasType(QStringLiteral("HOME")))
        return kABHomeLabel;
    if (property.hasType(QStringLiteral("WORK")))
        return kABWorkLabel;
    return {};
}

QString phoneLabel(const VCardProperty& property)
{
    // Fax is tested first because such a line usually names a place too: "HOME,FAX" is a home fax,
    // while "WORK,FAX" and a bare "FAX" are work faxes.
    const bool fax = property.hasType(QStringLiteral("FAX"));
    if (fax)
        return property.hasType(QStringLiteral("HOME")) ? kABPhoneHomeFAXLabel : kABPhoneWorkFAXLabel;
    // The kind of phone goes before the place, so "HOME,CELL" becomes mobile and not home.
    if (property.hasType(QStringLiteral("CELL")))
        return kABPhoneMobileLabel;
    if (property.hasType(QStringLiteral("PAGER")))
        return kABPhonePagerLabel;
    if (property.hasType(QStringLiteral("MAIN")))
        return kABPhoneMainLabel;
    return homeOrWork(property);
}

// The scheme is given without its colon, which the extra one in the cut accounts for: "tel:123"
// gives "123". Values without the scheme are returned unchanged.
QString withoutScheme(const QString& value, const QString& scheme)
{
    return value.startsWith(scheme + QLatin1Char(':'), Qt::CaseInsensitive) ? value.mid(scheme.size() + 1)
                                                                            : value;
}

// The ISO code of a country given by its English or local name, else empty.
QString countryCodeForName(const QString& name)
{
    if (name.isEmpty())
        return {};
    // A territory can appear once for each of its languages, which lets several local names lead
    // to one code: "Schweiz" and "Suisse" both give "ch". The walk covers all locales for an
    // unknown name, so addressOf comes here only when the card holds no code.
    for (const QLocale& locale :
        QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
        // A locale without a territory can't stand for a country.
        if (locale.territory() == QLocale::AnyTerritory)
            continue;
        if (QLocale::territoryToString(locale.territory()).compare(name, Qt::CaseInsensitive) == 0
            || locale.nativeTerritoryName().compare(name, Qt::CaseInsensitive) == 0)
            return QLocale::territoryToCode(locale.territory()).toLower();
    }
    return {};
}

// The multi-values of one card by property: a card has a handful, so they
// are looked up along a short list rather than kept in a hash table each.
class MultiValues {
public:
    void add(const QString& property, const QVariant& value, const QString& label, bool preferred)
    {
        auto found = std::find_if(
            _values.begin(), _values.end(), [&](const Entry& entry) { return entry.property == property; });
        if (found == _values.end()) {
            // A card has a few: room for them at the first.
            if (_values.empty())
                _values.reserve(4);
            // Adding to the vector can move its entries, so the iterator is taken anew afterwards.
            _values.push_back({ property, ABMultiValue(), false });
            found = std::prev(_values.end());
        }
        const QString identifier = found->values.addValue(value, label);
        // The first preferred line of a property becomes primary and later ones don't displace it.
        // With no preferred line, the multi-value itself treats its first entry as primary.
        if (preferred && !found->preferred) {
            found->values.setPrimaryIdentifier(identifier);
            found->preferred = true;
        }
    }
    // Setting a property replaces its whole list, so this belongs after the last line of the card
    // has been added.
    void storeInto(ABPerson& person) const
    {
        for (const Entry& entry : _values)
            person.setValue(QVariant::fromValue(entry.values), entry.property);
    }

private:
    struct Entry {
        QString property;
        ABMultiValue values;
        // Records that a primary was chosen; the multi-value can't tell this itself, since it
        // names its first entry when none was set.
        bool preferred = false;
    };
    std::vector<Entry> _values;
};

// The keys are in upper case and are compared exactly, so line names must be in upper case to be
// found.
const QHash<QString, QString>& instantMessagingProperties()
{
    static const QHash<QString, QString> properties {
        { QStringLiteral("X-AIM"), kABAIMInstantProperty },
        { QStringLiteral("X-ICQ"), kABICQInstantProperty },
        { QStringLiteral("X-JABBER"), kABJabberInstantProperty },
        { QStringLiteral("X-MSN"), kABMSNInstantProperty },
        { QStringLiteral("X-YAHOO"), kABYahooInstantProperty },
    };
    return properties;
}

// The keys are in lower case, and the caller lowers the scheme before looking it up. Two schemes
// lead to the same MSN property.
const QHash<QString, QString>& instantMessagingSchemes()
{
    static const QHash<QString, QString> schemes {
        { QStringLiteral("aim"), kABAIMInstantProperty },
        { QStringLiteral("icq"), kABICQInstantProperty },
        { QStringLiteral("xmpp"), kABJabberInstantProperty },
        { QStringLiteral("msnim"), kABMSNInstantProperty },
        { QStringLiteral("msn"), kABMSNInstantProperty },
        { QStringLiteral("ymsgr"), kABYahooInstantProperty },
    };
    return schemes;
}

QVariantMap addressOf(const CardGroups& card, const VCardProperty& property)
{
    const QStringList parts = vcardComponents(property.value);
    QStringList street;
    // Post office box, extended address and street are merged into one street text, one line for
    // each that isn't empty: "Box 5;;Main St 1" gives "Box 5" above "Main St 1".
    for (int index : { 0, 1, 2 }) {
        if (QString part = component(parts, index); !part.isEmpty())
            street.append(std::move(part));
    }
    QVariantMap address;
    // Empty fields are left out, so a line of bare separators with no country code gives an empty
    // map, which personFromVCard skips.
    const auto put = [&address](const QString& key, const QString& value) {
        if (!value.isEmpty())
            address.insert(key, value);
    };
    put(kABAddressStreetKey, street.join(QLatin1Char('\n')));
    put(kABAddressCityKey, component(parts, 3));
    put(kABAddressStateKey, component(parts, 4));
    put(kABAddressZIPKey, component(parts, 5));
    put(kABAddressCountryKey, component(parts, 6));
    QString code;
    // The code is taken from the line's own CC parameter first, then from X-ABADR in its group,
    // and only then worked out from the country's name.
    const QStringList codes = property.parameterValues(QStringLiteral("CC"));
    if (!codes.isEmpty())
        code = codes.first();
    else if (const VCardProperty* abadr = card.inGroup(property, QStringLiteral("X-ABADR")))
        code = abadr->value;
    else
        code = countryCodeForName(component(parts, 6));
    // Codes end in lower case whichever source they came from.
    put(kABAddressCountryCodeKey, code.trimmed().toLower());
    return address;
}

QByteArray pictureOf(const VCardProperty& property)
{
    // Data inside the card comes first; the value is read as an address only when there is none.
    if (!property.binary.isEmpty())
        return property.binary;
    const QUrl url(property.value.trimmed());
    // Only file addresses are followed, so a picture on a web server gives nothing and no network
    // is touched.
    if (!url.isLocalFile())
        return {};
    // A card may name any file: only a picture is taken, so that no other
    // file's contents end up in the card when it is written back.
    QByteArray data = readRegularFile(url.toLocalFile(), maximumPictureFileSize).value_or(QByteArray());
    QBuffer buffer(&data);
    // The format is detected from the contents, not from the file's name. A failed read leaves the
    // data empty, which fits no format and so ends here too.
    if (!buffer.open(QIODevice::ReadOnly) || QImageReader::imageFormat(&buffer).isEmpty())
        return {};
    return data;
}

// The lines that vcardFromPerson drops from the original card because it writes them anew from the
// person. A name listed here but not written would be lost on saving, and one written but not
// listed would appear twice. IMPP, ANNIVERSARY and RELATED are listed because their contents come
// back under the X- names.
const QSet<QString>& mappedNames()
{
    static const QSet<QString> names { "UID", "FN", "N", "NICKNAME", "X-MAIDENNAME", "X-PHONETIC-FIRST-NAME",
        "X-PHONETIC-LAST-NAME", "ORG", "TITLE", "NOTE", "BDAY", "X-ABSHOWAS", "ADR", "TEL", "EMAIL", "URL",
        "IMPP", "X-AIM", "X-ICQ", "X-JABBER", "X-MSN", "X-YAHOO", "X-ABDATE", "ANNIVERSARY",
        "X-ABRELATEDNAMES", "RELATED", "PHOTO" };
    return names;
}

// The TYPE value that stands for a label in the card, empty for a label that
// X-ABLabel must carry.
QString typeForLabel(const QString& property, const QString& label)
{
    if (label == kABHomeLabel)
        return QStringLiteral("HOME");
    if (label == kABWorkLabel)
        return QStringLiteral("WORK");
    // These types have a meaning for phones only: a mobile label on an e-mail gives an empty text
    // and travels as X-ABLabel. The table is the reverse of phoneLabel, so "HOME,FAX" is read back
    // as the home fax label.
    if (property == kABPhoneProperty) {
        static const QHash<QString, QString> phoneTypes {
            { kABPhoneMobileLabel, QStringLiteral("CELL") },
            { kABPhoneMainLabel, QStringLiteral("MAIN") },
            { kABPhonePagerLabel, QStringLiteral("PAGER") },
            { kABPhoneHomeFAXLabel, QStringLiteral("HOME,FAX") },
            { kABPhoneWorkFAXLabel, QStringLiteral("WORK,FAX") },
        };
        return phoneTypes.value(label);
    }
    return {};
}

QString dateText(const QDateTime& date)
{
    // The day is taken in UTC because parseDate stores noon UTC; local time could shift it in
    // zones far to the east.
    const QDate day = date.toUTC().date();
    // The year 1604 stands for "no year", so such a date is written as "--0517" and others as
    // "1980-05-17".
    return day.year() == 1604 ? day.toString(QStringLiteral("--MMdd")) : day.toString(Qt::ISODate);
}

// Appends lines to a card it refers to but doesn't own. Lines kept from an original card must
// already be there before the first entry is added, since new group names are checked against
// them.
class CardBuilder {
public:
    explicit CardBuilder(VCard& card)
        : _card(card)
    {
    }
    // The value is written as given: the caller escapes it, because the separators of a structured
    // value such as N must stay unescaped.
    void add(const QString& name, const QString& value, const QString& group = {},
        QList<std::pair<QString, QString>> parameters = {})
    {
        VCardProperty property;
        property.group = group;
        property.name = name;
        property.parameters = std::move(parameters);
        property.value = value;
        _card.properties.append(property);
    }
    // Unlike add, this does the escaping itself, and it writes no line for an empty or unset
    // value.
    void addText(const QString& name, const QVariant& value)
    {
        if (!value.toString().isEmpty())
            add(name, vcardEscape(value.toString()));
    }
    // One entry of a multi-value: TYPE for standard labels, else X-ABLabel
    // in a property group of its own.
    void addEntry(const QString& name, const QString& property, const QString& value, const QString& label,
        bool primary, const QString& extraName = {}, const QString& extraValue = {})
    {
        QList<std::pair<QString, QString>> parameters;
        QString types = typeForLabel(property, label);
        // A primary home entry gets "HOME,PREF"; one whose label has no type gets just "PREF".
        if (primary)
            types += types.isEmpty() ? QStringLiteral("PREF") : QStringLiteral(",PREF");
        if (!types.isEmpty())
            parameters.append({ QStringLiteral("TYPE"), types });
        // The label is looked up again because the types may by now hold PREF, which says nothing
        // about the label. A primary entry labelled "Boat" has the types "PREF" and still needs
        // its label line.
        const bool needsLabel = typeForLabel(property, label).isEmpty() && !label.isEmpty();
        // A group is needed as soon as a second line belongs to the entry. A home address with a
        // country code is grouped for its X-ABADR line although it has no label line.
        const QString group = needsLabel || !extraName.isEmpty() ? nextGroup() : QString();
        add(name, value, group, parameters);
        if (needsLabel)
            add(QStringLiteral("X-ABLabel"), vcardEscape(label), group);
        if (!extraName.isEmpty())
            add(extraName, extraValue, group);
    }

private:
    QString nextGroup()
    {
        for (;;) {
            // Numbers run on through the whole card: the first is "ab1", or "ab2" if a kept line
            // already uses "AB1" in any case. Sharing a group with a kept line would tie the label
            // to the wrong property.
            const QString group = QStringLiteral("ab%1").arg(++_groups);
            const bool taken = std::any_of(
                _card.properties.cbegin(), _card.properties.cend(), [&group](const VCardProperty& p) {
                    return p.group.compare(group, Qt::CaseInsensitive) == 0;
                });
            if (!taken)
                return group;
        }
    }

    VCard& _card;
    int _groups = 0;
};

QString fullName(const ABPerson& person)
{
    QStringList parts;
    // The spoken order, with the title first, which differs from the order of the N components.
    for (const QString& property : { kABTitleProperty, kABFirstNameProperty, kABMiddleNameProperty,
             kABLastNameProperty, kABSuffixProperty }) {
        const QString part = person.valueForProperty(property).toString();
        if (!part.isEmpty())
            parts.append(part);
    }
    // A card with no personal name is shown by its organization; with neither, the result is
    // empty.
    if (parts.isEmpty())
        return person.valueForProperty(kABOrganizationProperty).toString();
    return parts.join(QLatin1Char(' '));
}

} // namespace

// Empty when the card has no UID, so the caller has to be ready to supply an id.
QString vcardUniqueId(const VCard& card)
{
    const VCardProperty* uid = card.property(QStringLiteral("UID"));
    return uid ? withoutUrnPrefix(uid->value) : QString();
}

bool isGroupVCard(const VCard& card)
{
    // Cards state their kind in the standard property or in the older server extension; either one
    // suffices. Only the first line of each name is looked at.
    for (const QString& name : { QStringLiteral("KIND"), QStringLiteral("X-ADDRESSBOOKSERVER-KIND") }) {
        const VCardProperty* kind = card.property(name);
        if (kind && kind->value.trimmed().compare(QLatin1String("group"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Ids lose their prefix as in vcardUniqueId, so the two can be compared directly. Card order and
// duplicates are kept.
QStringList vcardGroupMemberIds(const VCard& card)
{
    QStringList ids;
    for (const VCardProperty& property : card.properties) {
        if (property.name == QLatin1String("MEMBER")
            || property.name == QLatin1String("X-ADDRESSBOOKSERVER-MEMBER")) {
            const QString id = withoutUrnPrefix(property.value);
            if (!id.isEmpty())
                ids.append(id);
        }
    }
    return ids;
}

QStringList vcardCategories(const VCard& card)
{
    QStringList names;
    QSet<QString> seen;
    for (const VCardProperty* categories : card.propertiesNamed(QStringLiteral("CATEGORIES"))) {
        for (const QString& name : categories->value.split(QLatin1Char(','))) {
            const QString clean = vcardUnescape(name).trimmed();
            // The set drops repeats while the list keeps the order of first appearance: "B, A, B"
            // gives B and A. Names differing only in case stay separate.
            if (!clean.isEmpty() && !seen.contains(clean)) {
                seen.insert(clean);
                names.append(clean);
            }
        }
    }
    return names;
}

ABPersonRef personFromVCard(const VCard& card, const QString& uniqueId)
{
    // The id is the caller's choice; the card's UID line isn't read here.
    auto person = std::make_shared<ABPerson>(uniqueId);
    // Built once before the loop, so that each label or country code is found by halving instead
    // of another walk through the card.
    const CardGroups groups(card);
    // Empty text is never stored, so a blank line doesn't erase an earlier value; a later line
    // with text does replace it.
    const auto setText = [&person](const QString& property, const QString& text) {
        const QString clean = withPlainLineEnds(text).trimmed();
        if (!clean.isEmpty())
            person->setValue(clean, property);
    };
    MultiValues multi;
    int flags = 0;
    // Names are compared exactly, in upper case, so the lines must carry upper-case names to be
    // recognised.
    for (const VCardProperty& property : card.properties) {
        const QString& name = property.name;
        if (name == QLatin1String("N")) {
            // The components come as family name, given name, middle names, prefix and suffix; the
            // prefix is what the record calls the title.
            const QStringList parts = vcardComponents(property.value);
            setText(kABLastNameProperty, component(parts, 0));
            setText(kABFirstNameProperty, component(parts, 1));
            setText(kABMiddleNameProperty, component(parts, 2));
            setText(kABTitleProperty, component(parts, 3));
            setText(kABSuffixProperty, component(parts, 4));
        } else if (name == QLatin1String("NICKNAME")) {
            setText(kABNicknameProperty, vcardUnescape(property.value));
        } else if (name == QLatin1String("X-MAIDENNAME")) {
            setText(kABMaidenNameProperty, vcardUnescape(property.value));
        } else if (name == QLatin1String("X-PHONETIC-FIRST-NAME")) {
            setText(kABFirstNamePhoneticProperty, vcardUnescape(property.value));
        } else if (name == QLatin1String("X-PHONETIC-LAST-NAME")) {
            setText(kABLastNamePhoneticProperty, vcardUnescape(property.value));
        } else if (name == QLatin1String("ORG")) {
            const QStringList parts = vcardComponents(property.value);
            setText(kABOrganizationProperty, component(parts, 0));
            setText(kABDepartmentProperty, component(parts, 1));
        } else if (name == QLatin1String("TITLE")) {
            // The card's TITLE is the job title, whereas kABTitleProperty holds the prefix from N.
            setText(kABJobTitleProperty, vcardUnescape(property.value));
        } else if (name == QLatin1String("NOTE")) {
            setText(kABNoteProperty, vcardUnescape(property.value));
        } else if (name == QLatin1String("BDAY")) {
            const QDateTime date = parseDate(property.value);
            if (date.isValid())
                person->setValue(date, kABBirthdayProperty);
        } else if (name == QLatin1String("X-ABSHOWAS")) {
            // Only the show-as bits are cleared before the new value goes in, so the name-ordering
            // bits are left alone. KIND with "org" has the same effect below.
            if (property.value.trimmed().compare(QLatin1String("COMPANY"), Qt::CaseInsensitive) == 0)
                flags = (flags & ~kABShowAsMask) | kABShowAsCompany;
        } else if (name == QLatin1String("KIND")) {
            if (property.value.trimmed().compare(QLatin1String("org"), Qt::CaseInsensitive) == 0)
                flags = (flags & ~kABShowAsMask) | kABShowAsCompany;
        } else if (name == QLatin1String("ADR")) {
            const QVariantMap address = addressOf(groups, property);
            if (!address.isEmpty())
                multi.add(kABAddressProperty, address,
                    labelOf(groups, property, homeOrWork(property), kABOtherLabel), isPreferred(property));
        } else if (name == QLatin1String("TEL")) {
            const QString number = withoutScheme(property.value.trimmed(), QStringLiteral("tel"));
            if (!number.isEmpty())
                multi.add(kABPhoneProperty, number,
                    labelOf(groups, property, phoneLabel(property), kABOtherLabel), isPreferred(property));
        } else if (name == QLatin1String("EMAIL")) {
            const QString address = withoutScheme(property.value.trimmed(), QStringLiteral("mailto"));
            if (!address.isEmpty())
                multi.add(kABEmailProperty, address,
                    labelOf(groups, property, homeOrWork(property), kABOtherLabel), isPreferred(property));
        } else if (name == QLatin1String("URL")) {
            const QString url = vcardUnescape(property.value).trimmed();
            if (!url.isEmpty()) {
                multi.add(kABURLsProperty, url,
                    labelOf(groups, property, homeOrWork(property), kABHomePageLabel), isPreferred(property));
                // The first URL also fills the single home page property, and later ones leave it
                // as it is. vcardFromPerson relies on this copy when it decides which URL lines to
                // write.
                if (!person->valueForProperty(kABHomePageProperty).isValid())
                    person->setValue(url, kABHomePageProperty);
            }
        } else if (name == QLatin1String("IMPP")) {
            const QString value = property.value.trimmed();
            // The part before the first colon chooses the service and the rest is the address:
            // "xmpp:me@host" gives the Jabber property "me@host".
            const QString scheme = value.section(QLatin1Char(':'), 0, 0).toLower();
            const QString target = instantMessagingSchemes().value(scheme);
            // Without a colon the whole value would pass for the scheme, so a bare "aim" has to be
            // turned away here.
            if (!target.isEmpty() && value.contains(QLatin1Char(':')))
                multi.add(target, value.section(QLatin1Char(':'), 1),
                    labelOf(groups, property, homeOrWork(property), kABOtherLabel), isPreferred(property));
        } else if (instantMessagingProperties().contains(name)) {
            if (!property.value.trimmed().isEmpty())
                multi.add(instantMessagingProperties().value(name), property.value.trimmed(),
                    labelOf(groups, property, homeOrWork(property), kABOtherLabel), isPreferred(property));
        } else if (name == QLatin1String("X-ABDATE") || name == QLatin1String("ANNIVERSARY")) {
            const QDateTime date = parseDate(property.value);
            // The line's name decides the label when its group has none, as TYPE values aren't
            // consulted for dates.
            const QString fallback
                = name == QLatin1String("ANNIVERSARY") ? kABAnniversaryLabel : kABOtherLabel;
            if (date.isValid())
                multi.add(kABOtherDatesProperty, date, labelOf(groups, property, {}, fallback), false);
        } else if (name == QLatin1String("X-ABRELATEDNAMES") || name == QLatin1String("RELATED")) {
            const QString related = vcardUnescape(property.value).trimmed();
            const QStringList types = property.types();
            // Only the first TYPE value is tried as a relation; if it isn't a known one, the entry
            // is labelled as other.
            const QString fromType = types.isEmpty() ? QString() : standardLabel(types.first());
            if (!related.isEmpty())
                multi.add(kABRelatedNamesProperty, related,
                    labelOf(groups, property, fromType, kABOtherLabel), isPreferred(property));
        } else if (name == QLatin1String("PHOTO")) {
            // The first picture that can be read stays; a PHOTO line that gives nothing leaves
            // room for the next.
            if (person->imageData().isEmpty())
                person->setImageData(pictureOf(property));
        }
    }
    multi.storeInto(*person);
    // A person shown in the ordinary way gets no flags value at all, rather than a stored zero.
    if (flags != 0)
        person->setValue(flags, kABPersonFlags);
    return person;
}

// Keeps the original's lines that a person can't represent and writes all the others anew after
// them. An empty original gives a card made from the person alone.
VCard vcardFromPerson(const ABPerson& person, const VCard& original)
{
    VCard card;
    // Any version other than 4.0, an empty one included, is written as 3.0.
    card.version = original.version == QLatin1String("4.0") ? original.version : QStringLiteral("3.0");
    QSet<QString> droppedGroups;
    // The groups are collected in a pass of their own because a label line may stand before the
    // line it belongs to.
    for (const VCardProperty& property : original.properties) {
        if (mappedNames().contains(property.name) && !property.group.isEmpty())
            droppedGroups.insert(property.group.toLower());
    }
    for (const VCardProperty& property : original.properties) {
        // A label or country code goes together with the line it describes: when item1.TEL is
        // rewritten, item1.X-ABLABEL must not stay behind. Labels in groups without a mapped line
        // are kept.
        const bool labelOfDropped
            = (property.name == QLatin1String("X-ABLABEL") || property.name == QLatin1String("X-ABADR"))
            && droppedGroups.contains(property.group.toLower());
        if (!mappedNames().contains(property.name) && !labelOfDropped)
            card.properties.append(property);
    }
    CardBuilder out(card);
    // Each part is escaped before the parts are joined, so a semicolon within a name isn't taken
    // for a separator.
    const auto text = [&person](const QString& property) {
        return vcardEscape(person.valueForProperty(property).toString());
    };
    // UID, FN and N are written even when empty, unlike the optional texts that go through
    // addText.
    out.add(QStringLiteral("UID"), person.uniqueId());
    out.add(QStringLiteral("FN"), vcardEscape(fullName(person)));
    out.add(QStringLiteral("N"),
        QStringList { text(kABLastNameProperty), text(kABFirstNameProperty), text(kABMiddleNameProperty),
            text(kABTitleProperty), text(kABSuffixProperty) }
            .join(QLatin1Char(';')));
    out.addText(QStringLiteral("NICKNAME"), person.valueForProperty(kABNicknameProperty));
    out.addText(QStringLiteral("X-MAIDENNAME"), person.valueForProperty(kABMaidenNameProperty));
    out.addText(
        QStringLiteral("X-PHONETIC-FIRST-NAME"), person.valueForProperty(kABFirstNamePhoneticProperty));
    out.addText(QStringLiteral("X-PHONETIC-LAST-NAME"), person.valueForProperty(kABLastNamePhoneticProperty));
    // Either part calls for the line, and the separator is always written: an organization alone
    // gives "Acme;", so a department alone still lands in the second component.
    if (person.valueForProperty(kABOrganizationProperty).isValid()
        || person.valueForProperty(kABDepartmentProperty).isValid())
        out.add(QStringLiteral("ORG"),
            text(kABOrganizationProperty) + QLatin1Char(';') + text(kABDepartmentProperty));
    out.addText(QStringLiteral("TITLE"), person.valueForProperty(kABJobTitleProperty));
    out.addText(QStringLiteral("NOTE"), person.valueForProperty(kABNoteProperty));
    const QDateTime birthday = person.valueForProperty(kABBirthdayProperty).toDateTime();
    if (birthday.isValid())
        out.add(QStringLiteral("BDAY"), dateText(birthday));
    if ((person.valueForProperty(kABPersonFlags).toInt() & kABShowAsMask) == kABShowAsCompany)
        out.add(QStringLiteral("X-ABSHOWAS"), QStringLiteral("COMPANY"));

    // An unset property converts to an empty multi-value, so nothing is called for it. As the
    // primary falls back to the first entry, a list with no chosen primary is written with its
    // first entry marked.
    const auto entries = [&person](const QString& property, auto each) {
        const auto multi = person.valueForProperty(property).value<ABMultiValue>();
        for (int i = 0; i < multi.count(); ++i)
            each(multi.valueAtIndex(i), multi.labelAtIndex(i),
                multi.identifierAtIndex(i) == multi.primaryIdentifier());
    };
    entries(kABAddressProperty, [&](const QVariant& value, const QString& label, bool primary) {
        const QVariantMap address = value.toMap();
        const auto field
            = [&address](const QString& key) { return vcardEscape(address.value(key).toString()); };
        // The first two components stay empty because addressOf merged them into the street, which
        // goes into the third. Reading the card back gives the same address fields.
        const QString adr
            = QStringList { QString(), QString(), field(kABAddressStreetKey), field(kABAddressCityKey),
                  field(kABAddressStateKey), field(kABAddressZIPKey), field(kABAddressCountryKey) }
                  .join(QLatin1Char(';'));
        // The code has no component in ADR, so it goes into an X-ABADR line of the same group,
        // where addressOf looks for it.
        const QString code = address.value(kABAddressCountryCodeKey).toString();
        out.addEntry(QStringLiteral("ADR"), kABAddressProperty, adr, label, primary,
            code.isEmpty() ? QString() : QStringLiteral("X-ABADR"), code);
    });
    const std::pair<QString, QString> plain[] = {
        { QStringLiteral("TEL"), kABPhoneProperty },
        { QStringLiteral("EMAIL"), kABEmailProperty },
        { QStringLiteral("URL"), kABURLsProperty },
        { QStringLiteral("X-AIM"), kABAIMInstantProperty },
        { QStringLiteral("X-ICQ"), kABICQInstantProperty },
        { QStringLiteral("X-JABBER"), kABJabberInstantProperty },
        { QStringLiteral("X-MSN"), kABMSNInstantProperty },
        { QStringLiteral("X-YAHOO"), kABYahooInstantProperty },
        { QStringLiteral("X-ABRELATEDNAMES"), kABRelatedNamesProperty },
    };
    for (const auto& field : plain) {
        entries(field.second, [&](const QVariant& value, const QString& label, bool primary) {
            out.addEntry(field.first, field.second, vcardEscape(value.toString()), label, primary);
        });
    }
    // When there is a URL list, the home page is normally a copy of one of its entries, and
    // writing it too would add a duplicate each time the card is read and saved.
    if (!person.valueForProperty(kABURLsProperty).isValid())
        out.addText(QStringLiteral("URL"), person.valueForProperty(kABHomePageProperty));
    // Dates are written without a preferred mark, just as personFromVCard reads them without one.
    entries(kABOtherDatesProperty, [&](const QVariant& value, const QString& label, bool) {
        out.addEntry(
            QStringLiteral("X-ABDATE"), kABOtherDatesProperty, dateText(value.toDateTime()), label, false);
    });
    if (!person.imageData().isEmpty()) {
        // The picture goes in as bytes and the text value stays empty, so the line is appended
        // directly: CardBuilder sets only text.
        VCardProperty photo;
        photo.name = QStringLiteral("PHOTO");
        photo.binary = person.imageData();
        card.properties.append(photo);
    }
    return card;
}

} // namespace platform
