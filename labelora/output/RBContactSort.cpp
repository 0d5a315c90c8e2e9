// Sorting contacts and groups.
#include "labelora/output/RBContactSort.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"

#include <algorithm>
#include <vector>

namespace {

// Orders contacts and groups by collated names. A contact's properties are first copied into a
// Names, from which keyKind picks the field to sort on, falling back where one is empty, and
// tieBreaker picks a second name for equal keys. The single comparison and the list sort share
// these steps; the list sort also makes collation keys up front and compares their bytes. Groups
// skip all this and compare by name alone.
enum class KeyKind { First, Last, Organisation, ZIP };

struct Names {
    QString first;
    QString last;
    QString organisation;
    QString zip;
    bool isCompany = false;

    QString of(KeyKind kind) const
    {
        switch (kind) {
        case KeyKind::First:
            return first;
        case KeyKind::Last:
            return last;
        case KeyKind::Organisation:
            return organisation;
        case KeyKind::ZIP:
            return zip;
        }
        return {};
    }
    // The first of the kinds that has a text; the last one when none has.
    KeyKind firstPresent(std::initializer_list<KeyKind> kinds) const
    {
        for (const KeyKind kind : kinds) {
            if (!of(kind).isEmpty())
                return kind;
        }
        // With no text at all the last kind is returned, and its key is the empty string. The list
        // must not be empty, as this reads the element before the end.
        return *(kinds.end() - 1);
    }
};

Names namesOf(const platform::ABPerson& person, bool withZIP)
{
    using namespace platform;
    // The mask isolates the show-as bits, so other flags in the same number do not affect
    // isCompany.
    Names names { person.valueForProperty(kABFirstNameProperty).toString(),
        person.valueForProperty(kABLastNameProperty).toString(),
        person.valueForProperty(kABOrganizationProperty).toString(), {},
        (person.valueForProperty(kABPersonFlags).toLongLong() & kABShowAsMask) == kABShowAsCompany };
    // The ZIP comes from the primary address alone and stays empty unless asked for, so the other
    // sort fields skip the address lookup.
    if (withZIP) {
        const auto addresses = person.valueForProperty(kABAddressProperty).value<ABMultiValue>();
        const int primary = addresses.indexForIdentifier(addresses.primaryIdentifier());
        names.zip = addresses.valueAtIndex(primary).toMap().value(kABAddressZIPKey).toString();
    }
    return names;
}

// Falls back per contact, so kinds can mix in one list: under field 1, a person with only the last
// name Smith is sorted as Smith among the first names.
KeyKind keyKind(const Names& names, qint64 sortField)
{
    switch (sortField) {
    case 1:
        return names.isCompany ? names.firstPresent({ KeyKind::Organisation, KeyKind::First })
                               : names.firstPresent({ KeyKind::First, KeyKind::Last });
    case 2:
        return names.firstPresent({ KeyKind::Organisation, KeyKind::Last, KeyKind::First });
    case 3:
        return names.firstPresent({ KeyKind::ZIP, KeyKind::Last, KeyKind::Organisation, KeyKind::First });
    // Field 0 and any unknown value land here.
    default:
        return names.isCompany ? names.firstPresent({ KeyKind::Organisation, KeyKind::Last })
                               : names.firstPresent({ KeyKind::Last, KeyKind::First });
    }
}

// The name that breaks a tie of keys of that kind.
QString tieBreaker(const Names& names, KeyKind kind)
{
    // When the other name is missing, the key's own kind serves again: of two contacts keyed
    // Smith, Ann Smith gives Ann and a bare Smith gives Smith, so Ann is compared with Smith.
    switch (kind) {
    case KeyKind::Last:
        return names.of(names.firstPresent({ KeyKind::First, KeyKind::Last }));
    case KeyKind::First:
        return names.of(names.firstPresent({ KeyKind::Last, KeyKind::First }));
    case KeyKind::Organisation:
        return names.of(names.firstPresent({ KeyKind::Last, KeyKind::Organisation }));
    case KeyKind::ZIP:
        return names.of(names.firstPresent({ KeyKind::Last, KeyKind::ZIP }));
    }
    return {};
}

} // namespace

int compareContactsBySortField(const platform::ABPerson& a, const platform::ABPerson& b, qint64 sortField,
    const platform::Collator& collator)
{
    const Names first = namesOf(a, sortField == 3);
    const Names second = namesOf(b, sortField == 3);
    // Decided before the keys, since a contact without a ZIP is keyed by a name, which would
    // otherwise be compared with the other's ZIP.
    if (sortField == 3 && first.zip.isEmpty() != second.zip.isEmpty())
        return first.zip.isEmpty() ? 1 : -1;
    const KeyKind kind = keyKind(first, sortField);
    const int byKey = collator.compare(first.of(kind), second.of(keyKind(second, sortField)));
    if (byKey != 0)
        return byKey;
    return collator.compare(tieBreaker(first, kind), tieBreaker(second, kind));
}

void sortContactsBySortField(
    QList<platform::ABPersonRef>& people, qint64 sortField, const platform::Collator& collator)
{
    struct Keyed {
        platform::ABPersonRef person;
        Names names;
        KeyKind kind;
        QByteArray key;
        QByteArray tie; // of the person's own kind
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(people.size()));
    for (const platform::ABPersonRef& person : people) {
        Names names = namesOf(*person, sortField == 3);
        const KeyKind kind = keyKind(names, sortField);
        // Both collation keys are made before names is moved into the entry below.
        QByteArray key = collator.sortKey(names.of(kind));
        QByteArray tie = collator.sortKey(tieBreaker(names, kind));
        keyed.push_back({ person, std::move(names), kind, std::move(key), std::move(tie) });
    }
    const auto sign = [](int c) { return c < 0 ? -1 : c > 0 ? 1 : 0; };
    std::stable_sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        if (sortField == 3 && a.names.zip.isEmpty() != b.names.zip.isEmpty())
            return !a.names.zip.isEmpty();
        const int byKey = sign(a.key.compare(b.key));
        if (byKey != 0)
            return byKey < 0;
        // The tie is broken by the names of the first one's kind, as a single comparison does.
        if (a.kind == b.kind)
            return a.tie < b.tie;
        return collator.compare(tieBreaker(a.names, a.kind), tieBreaker(b.names, a.kind)) < 0;
    });
    // keyed has exactly one entry per person, so the same index is valid in both.
    for (qsizetype i = 0; i < people.size(); ++i)
        people[i] = keyed[size_t(i)].person;
}

int compareAddressBookGroups(
    const platform::ABGroup& a, const platform::ABGroup& b, const platform::Collator& collator)
{
    return collator.compare(a.valueForProperty(platform::kABGroupNameProperty).toString(),
        b.valueForProperty(platform::kABGroupNameProperty).toString());
}
