// What an import of people does to a library: the imported people that are
// new, and for each stored person an import matched, the imported person
// that replaces it. A stored person several imports match is taken by the
// first of them in name order; the others are new.
#pragma once

#include "frameworks/QKDataModel/QKPerson.h"

#include <functional>

class QKLibrary;

class LWContactImportPlan {
public:
    // Called with i / n before each of the n imported people is checked.
    using Progress = std::function<void(double)>;

    LWContactImportPlan(QKLibrary& library, QList<QKPersonRef> imported, const Progress& progress = {});

    // Every imported person, in name order.
    const QList<QKPersonRef>& sortedImports() const { return _sorted; }
    // Imported people without a match, in name order.
    const QList<QKPersonRef>& newPeople() const { return _new; }
    // Stored people that will be replaced, in name order, and beside each at
    // the same index the imported person that replaces it.
    const QList<QKPersonRef>& matchedPeople() const { return _matched; }
    const QList<QKPersonRef>& replacements() const { return _replacements; }

    // Gives the stored person the imported one's values; its identity, groups
    // and attachments stay. Answers whether the library took the update.
    static bool replacePerson(QKLibrary& library, const QKPersonRef& stored, const QKPerson& imported);

private:
    QList<QKPersonRef> _sorted;
    QList<QKPersonRef> _new;
    QList<QKPersonRef> _matched;
    QList<QKPersonRef> _replacements;
};
