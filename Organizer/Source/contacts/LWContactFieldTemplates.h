// What Add Field puts into a contact for a card block: an empty entry with
// the block's label, or one per label of the block's template in the
// settings when the field has no entries yet.
#pragma once

#include <QVariantList>

class QKPerson;

class LWContactFieldTemplates {
public:
    // Block identifiers 1 to 10; false, changing nothing, for any other.
    static bool addField(QKPerson& person, int blockID, const QVariantList& blockDefaults);
};
