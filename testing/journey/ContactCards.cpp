/*
 * Makes up a fixed address book and writes it out as vCard 3.0 files. standardCards builds people
 * from the name tables by index, and groups refer to people by that same index. writeCards turns
 * each index into a UID, which is what ties a group's member lines to the people's cards. The data
 * is the same on each run, so tests can compare names with namesOf and namesOutside.
 */
#include "testing/journey/ContactCards.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace journey {
namespace {

// Paired with lastNames by position; standardCards refuses to compile when the two tables differ
// in length.
const char* const firstNames[] = { "Abigail", "Bartholomew", "Cordelia", "Desmond", "Eulalia", "Fitzgerald",
    "Gwendolyn", "Horatio", "Isadora", "Jasper", "Klementina", "Leopold", "Marigold", "Nathaniel", "Ottilie",
    "Peregrine", "Quintessa", "Rupert", "Seraphina", "Thaddeus", "Ursula", "Valentin", "Wilhelmina", "Xavier",
    "Yolanda", "Zebedee", "Ambrose", "Beatrix", "Cornelius", "Delphine", "Evander", "Florentina", "Gideon",
    "Henrietta", "Ignatius", "Josephine", "Lysander", "Millicent", "Octavius", "Philippa", "Roderick",
    "Sybilla", "Tobias", "Verity" };
const char* const lastNames[] = { "Ashcombe", "Blackwood", "Carrington", "Dunmore", "Ellsworth", "Fairbanks",
    "Glenister", "Hartwell", "Ingleby", "Jessop", "Kingsley", "Lockhart", "Merriweather", "Northcott",
    "Osgood", "Pemberton", "Quayle", "Ravenscroft", "Stanhope", "Thistlewood", "Underhill", "Vandermeer",
    "Whitlock", "Yardley", "Zouche", "Abernethy", "Bramwell", "Cheswick", "Davenport", "Eastwick", "Fenwick",
    "Grimshaw", "Holloway", "Ironside", "Jellicoe", "Kilbride", "Larkspur", "Montague", "Nethercott",
    "Oakenfold", "Pennyworth", "Rothwell", "Sedgwick", "Tremayne" };
const char* const streets[]
    = { "Elm Street", "Harbour Road", "Mill Lane", "Orchard Way", "Quarry Hill", "Station Road" };
const char* const cities[] = { "Springfield", "Riverton", "Lakeside", "Fairview" };

bool writeFile(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0;
}

// Padded to two digits, so person 7 is journey-person-07. The same string serves as card UID, file
// name and group member, and must stay identical in all three.
QString uid(int person)
{
    return QStringLiteral("journey-person-%1").arg(person, 2, 10, QLatin1Char('0'));
}

} // namespace

// The reference points into groups and holds only while this object lives and the list is
// unchanged. An unknown name throws, so a misspelt group stops the test.
const CardGroup& AddressBookCards::group(const QString& name) const
{
    for (const CardGroup& g : groups) {
        if (g.name == name)
            return g;
    }
    throw std::out_of_range("no such group");
}

QStringList AddressBookCards::namesOf(const CardGroup& group) const
{
    QStringList names;
    // Members index people directly, so each must be below people.size(); the names come in member
    // order.
    for (const int member : group.members)
        names.append(people[member].name());
    return names;
}

QStringList AddressBookCards::namesOutside(const CardGroup& group) const
{
    QStringList names;
    for (int i = 0; i < people.size(); ++i) {
        if (!group.members.contains(i))
            names.append(people[i].name());
    }
    return names;
}

AddressBookCards standardCards()
{
    AddressBookCards cards;
    constexpr int count = int(std::size(firstNames));
    static_assert(std::size(firstNames) == std::size(lastNames));
    // Person 7 becomes Horatio Hartwell, 59 Harbour Road (10 + 7 * 7, street 7 % 6 = 1), Fairview
    // (city 7 % 4 = 3), zip 40191 (40100 + 7 * 13).
    for (int i = 0; i < count; ++i)
        cards.people.append({ QString::fromLatin1(firstNames[i]), QString::fromLatin1(lastNames[i]),
            QStringLiteral("%1 %2").arg(10 + i * 7).arg(QString::fromLatin1(streets[i % std::size(streets)])),
            QString::fromLatin1(cities[i % std::size(cities)]), QStringLiteral("%1").arg(40100 + i * 13) });
    CardGroup choir { QStringLiteral("Choir"), {} };
    for (int i = 0; i < 33; ++i)
        choir.members.append(i);
    // Choir takes indexes 0 to 32 and Book Club 33 to 38, so the groups do not overlap and 39 to
    // 43 stay in neither.
    CardGroup bookClub { QStringLiteral("Book Club"), { 33, 34, 35, 36, 37, 38 } };
    cards.groups = { choir, bookClub };
    return cards;
}

bool writeCards(const AddressBookCards& cards, const QString& folder)
{
    if (!QDir().mkpath(folder))
        return false;
    for (int i = 0; i < cards.people.size(); ++i) {
        const CardPerson& p = cards.people[i];
        // N puts the last name first, while FN is the name as shown. In ADR the empty fields are
        // the post office box, the extended address and the region.
        const QString card = QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:%1\r\nN:%2;%3;;;\r\nFN:%4\r\n"
                                            "ADR;TYPE=HOME:;;%5;%6;;%7;USA\r\nEND:VCARD\r\n")
                                 .arg(uid(i), p.last, p.first, p.name(), p.street, p.city, p.zip);
        // The first failure ends the writing and leaves the cards already written in the folder.
        if (!writeFile(QDir(folder).filePath(uid(i) + QStringLiteral(".vcf")), card))
            return false;
    }
    for (int g = 0; g < cards.groups.size(); ++g) {
        const CardGroup& group = cards.groups[g];
        // The name fills both N and FN through the repeated %2; the END line can only follow once
        // the members are added.
        QString card = QStringLiteral("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:journey-group-%1\r\n"
                                      "X-ADDRESSBOOKSERVER-KIND:group\r\nN:%2;;;;\r\nFN:%2\r\n")
                           .arg(g)
                           .arg(group.name);
        for (const int member : group.members)
            card += QStringLiteral("X-ADDRESSBOOKSERVER-MEMBER:urn:uuid:%1\r\n").arg(uid(member));
        card += QStringLiteral("END:VCARD\r\n");
        if (!writeFile(QDir(folder).filePath(QStringLiteral("journey-group-%1.vcf").arg(g)), card))
            return false;
    }
    return true;
}

} // namespace journey
