/*
 * Splits an import into people to add and people to overwrite. The constructor sorts the imports
 * by name, asks the library for duplicates and lets each import claim the first stored person not
 * yet taken. Imports left without one become new people, and replacePerson later carries out a
 * single replacement.
 */
#include "Organizer/Source/contacts/LWContactImportPlan.h"

#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKPeopleQueries.h"
#include "frameworks/QKDataModel/QKProperties.h"

#include <QSet>

#include <algorithm>

LWContactImportPlan::LWContactImportPlan(
    QKLibrary& library, QList<QKPersonRef> imported, const Progress& progress)
    : _sorted(std::move(imported))
{
    const auto byName
        = [](const QKPersonRef& a, const QKPersonRef& b) { return qkCompareNamesAscending(*a, *b); };
    std::stable_sort(_sorted.begin(), _sorted.end(), byName);
    // The result is read by index beside _sorted, so the sort has to come first.
    const QList<QKRecordList> duplicates = qkDuplicatesOfPeople(library, _sorted);
    QSet<QString> taken;
    QList<std::pair<QKPersonRef, QKPersonRef>> pairs;
    for (qsizetype i = 0; i < _sorted.size(); ++i) {
        if (progress)
            progress(double(i) / double(_sorted.size()));
        QKPersonRef match;
        for (const QKRecordRef& candidate : duplicates[i]) {
            // If two imports both match one stored person, the first takes it and the second tries
            // its next candidate.
            if (!taken.contains(candidate->uniqueId())) {
                match = qkRecordCast<QKPerson>(candidate);
                break;
            }
        }
        if (match) {
            taken.insert(match->uniqueId());
            pairs.append({ match, _sorted[i] });
        } else {
            _new.append(_sorted[i]);
        }
    }
    // Sorting whole pairs keeps both lists aligned by index.
    std::stable_sort(
        pairs.begin(), pairs.end(), [&](const auto& a, const auto& b) { return byName(a.first, b.first); });
    for (const auto& [stored, replacement] : pairs) {
        _matched.append(stored);
        _replacements.append(replacement);
    }
}

bool LWContactImportPlan::replacePerson(
    QKLibrary& library, const QKPersonRef& stored, const QKPerson& imported)
{
    // Values the import lacks are overwritten too; only the creation date is kept.
    for (const QString& property : stored->properties()) {
        if (property != QKCreationDateProperty)
            stored->setValue(imported.valueForProperty(property), property);
    }
    return library.updateRecord(stored);
}
