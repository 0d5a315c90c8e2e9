// Finding people.
#include "frameworks/QKDataModel/QKPeopleQueries.h"

#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModel/QKSearchCriteria.h"

#include <QHash>

#include <algorithm>
#include <functional>
#include <numeric>

namespace {

// Answers each lookup by walking the library's people afresh, so results follow the order of that
// list and no index outlives a call. Both sides of a comparison are brought to one form first:
// digits for phone numbers, trimmed and case-folded text for addresses, case-folded text for
// names. The duplicate searches turn a person into text keys and look for people with a key in
// common, either within the library or between given people and the library.
constexpr qsizetype shortestPhoneMatch = 7;

QStringList entries(const QKRecord& person, const QString& property)
{
    const QKMultiValue multi = person.valueForProperty(property).value<QKMultiValue>();
    QStringList values;
    for (int i = 0; i < multi.count(); ++i)
        values.append(multi.valueAtIndex(i).toString());
    return values;
}

// Leading zeros (trunk prefixes) are dropped so that a national form matches
// the international one.
bool phonesMatch(QString a, QString b)
{
    // For example, 0301234567 becomes 301234567, which is the end of 49301234567 and so matches
    // it.
    while (a.startsWith(QLatin1Char('0')))
        a.remove(0, 1);
    while (b.startsWith(QLatin1Char('0')))
        b.remove(0, 1);
    // Without this, two entries that hold no digits would compare equal below.
    if (a.isEmpty() || b.isEmpty())
        return false;
    // Equality is tested before length, so a short number such as 112 matches, but only in full.
    if (a == b)
        return true;
    const QString& shorter = a.size() < b.size() ? a : b;
    const QString& longer = a.size() < b.size() ? b : a;
    return shorter.size() >= shortestPhoneMatch && longer.endsWith(shorter);
}

} // namespace

QKRecordList qkPeopleWithPhoneNumber(QKLibrary& library, const QString& number)
{
    const QString digits = qkPhoneDigits(number);
    QKRecordList found;
    for (const QKRecordRef& person : library.people()) {
        const QStringList phones = entries(*person, QKPhoneNumbersProperty);
        if (std::any_of(phones.begin(), phones.end(),
                [&](const QString& phone) { return phonesMatch(qkPhoneDigits(phone), digits); }))
            found.append(person);
    }
    return found;
}

QKRecordList qkPeopleWithEmailAddress(QKLibrary& library, const QString& address)
{
    const QString wanted = address.trimmed().toCaseFolded();
    QKRecordList found;
    // A blank address would otherwise match every person who has a blank entry.
    if (wanted.isEmpty())
        return found;
    for (const QKRecordRef& person : library.people()) {
        const QStringList addresses = entries(*person, QKEmailAddressesProperty);
        if (std::any_of(addresses.begin(), addresses.end(),
                [&](const QString& value) { return value.trimmed().toCaseFolded() == wanted; }))
            found.append(person);
    }
    return found;
}

QKRecordList qkPeopleWithFullNameBeginningWith(QKLibrary& library, const QString& start)
{
    // An empty start is not turned away, unlike an empty address: it matches every name that has
    // text.
    const QString wanted = start.toCaseFolded();
    QKRecordList found;
    for (const QKRecordRef& person : library.people()) {
        if (qkRecordCast<QKPerson>(person)->fullName().toCaseFolded().startsWith(wanted))
            found.append(person);
    }
    return found;
}

QKRecordList qkPeopleWithOrganizationStartingWith(QKLibrary& library, const QString& start)
{
    const QString wanted = start.toCaseFolded();
    QKRecordList found;
    for (const QKRecordRef& person : library.people()) {
        if (person->valueForProperty(QKOrganizationProperty).toString().toCaseFolded().startsWith(wanted))
            found.append(person);
    }
    return found;
}

namespace {

// What makes two people likely the same: the full name, each e-mail address.
QStringList duplicateKeysOfPerson(const QKPerson& person)
{
    // The prefixes keep a name from meeting an address with the same text. "Help  Desk" gives
    // "n:help desk", with inner spaces reduced to one. A person with neither name nor address has
    // no keys and so is in no group.
    QStringList keys;
    const QString name = person.fullName().simplified().toCaseFolded();
    if (!name.isEmpty())
        keys.append(QStringLiteral("n:") + name);
    for (const QString& address : entries(person, QKEmailAddressesProperty)) {
        if (!address.trimmed().isEmpty())
            keys.append(QStringLiteral("e:") + address.trimmed().toCaseFolded());
    }
    return keys;
}

} // namespace

QList<QKRecordList> qkDuplicatePeople(QKLibrary& library)
{
    const QKRecordList people = library.people();
    // Union of people that share a key, keeping library order.
    QList<int> parent(people.size());
    std::iota(parent.begin(), parent.end(), 0);
    // Follows the parents up to the group's representative and points each visited person straight
    // at it, which keeps later lookups short.
    std::function<int(int)> root = [&](int i) { return parent[i] == i ? i : parent[i] = root(parent[i]); };
    QHash<QString, int> firstWithKey;
    for (int i = 0; i < people.size(); ++i) {
        for (const QString& key : duplicateKeysOfPerson(*qkRecordCast<QKPerson>(people[i]))) {
            // The first holder of a key stands for it, and later holders join that person's group.
            // If 0 and 1 share a name, and 1 and 2 an address, all three form one group although 0
            // and 2 have nothing in common.
            const auto it = firstWithKey.constFind(key);
            if (it == firstWithKey.constEnd())
                firstWithKey.insert(key, i);
            else
                parent[root(i)] = root(*it);
        }
    }
    // Filled by ascending index, so members keep library order. The groups come out by the index
    // of their representative, which need not be their first member.
    QMap<int, QKRecordList> groups;
    for (int i = 0; i < people.size(); ++i)
        groups[root(i)].append(people[i]);
    QList<QKRecordList> result;
    for (const QKRecordList& group : groups) {
        if (group.size() > 1)
            result.append(group);
    }
    return result;
}

QList<QKRecordList> qkDuplicatesOfPeople(QKLibrary& library, const QList<QKPersonRef>& people)
{
    const QKRecordList stored = library.people();
    QHash<QString, QList<int>> storedWithKey;
    for (int i = 0; i < stored.size(); ++i) {
        for (const QString& key : duplicateKeysOfPerson(*qkRecordCast<QKPerson>(stored[i])))
            storedWithKey[key].append(i);
    }
    QList<QKRecordList> result;
    result.reserve(people.size());
    for (const QKPersonRef& person : people) {
        QList<int> matches;
        for (const QString& key : duplicateKeysOfPerson(*person))
            matches.append(storedWithKey.value(key));
        // Someone who shares both name and address is found twice: 4, 1, 4 becomes 1, 4, which is
        // library order again.
        std::sort(matches.begin(), matches.end());
        matches.erase(std::unique(matches.begin(), matches.end()), matches.end());
        QKRecordList found;
        for (int index : matches) {
            // A given person who is already stored is not reported as their own duplicate.
            if (stored[index]->uniqueId() != person->uniqueId())
                found.append(stored[index]);
        }
        // An empty list is added too, so that the result at an index belongs to the person at that
        // index.
        result.append(found);
    }
    return result;
}

bool qkCompareNamesAscending(const QKPerson& a, const QKPerson& b)
{
    // This name leaves the organization out, so a record without personal names compares as empty
    // text; such records tie here and are ordered by organization in the second comparison.
    const int byName = QString::localeAwareCompare(a.fullNameRegardlessOfCompany(true).toCaseFolded(),
        b.fullNameRegardlessOfCompany(true).toCaseFolded());
    if (byName != 0)
        return byName < 0;
    return QString::localeAwareCompare(a.fullName().toCaseFolded(), b.fullName().toCaseFolded()) < 0;
}
