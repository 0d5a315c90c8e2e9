// The address book of a test user: a folder of vCards of a few dozen people
// and of groups that hold some of them.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace journey {

struct CardPerson {
    QString first;
    QString last;
    QString street;
    QString city;
    QString zip;

    QString name() const { return first + QLatin1Char(' ') + last; }
};

struct CardGroup {
    QString name;
    QList<int> members; // indexes into the people
};

struct AddressBookCards {
    QList<CardPerson> people;
    QList<CardGroup> groups;

    const CardGroup& group(const QString& name) const;
    QStringList namesOf(const CardGroup& group) const;
    QStringList namesOutside(const CardGroup& group) const;
};

// 44 people: 33 in "Choir" (more than one 30-label sheet), 6 in "Book Club",
// the rest in no group.
AddressBookCards standardCards();

// Writes one card file per person and per group into the folder.
bool writeCards(const AddressBookCards& cards, const QString& folder);

} // namespace journey
