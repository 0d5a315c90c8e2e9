/*
 * Walks the properties that the target's class saves, so keys held only in memory are not merged.
 * A property without a value in the overriding person leaves the target as it is. Values are
 * written through setValue, which marks them changed for the next save, and nothing is written
 * where the target already has them.
 */
#include "frameworks/QKDataModel/QKPersonMerge.h"

#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKProperties.h"

QKPersonMergeChanges qkMergeWithOverridingRecord(QKPerson& target, const QKPerson& overriding)
{
    QKPersonMergeChanges changes;
    for (const QString& property : target.properties()) {
        if (property == QKCreationDateProperty || property == QKModificationDateProperty)
            continue;
        const QVariant given = overriding.valueForProperty(property);
        if (!given.isValid() || given.isNull())
            continue;
        const QVariant held = target.valueForProperty(property);
        const bool empty = !held.isValid() || held.isNull();
        if (target.isMultiValueProperty(property)) {
            QKMultiValue merged = held.value<QKMultiValue>();
            const QKMultiValue extra = given.value<QKMultiValue>();
            bool grew = false;
            for (int i = 0; i < extra.count(); ++i) {
                bool present = false;
                // Only the value is compared, not the label: an entry the target holds under
                // another label is not added, and the target's label stays. Checking the growing
                // list also adds a value given twice just once.
                for (int j = 0; j < merged.count() && !present; ++j)
                    present = merged.valueAtIndex(j) == extra.valueAtIndex(i);
                if (!present) {
                    merged.addValue(extra.valueAtIndex(i), extra.labelAtIndex(i));
                    grew = true;
                }
            }
            if (!grew)
                continue;
            target.setValue(QVariant::fromValue(merged), property);
            (merged.count() == extra.count() && empty ? changes.addedProperties
                                                      : changes.overwrittenProperties)
                .append(property);
        } else if (empty || held != given) {
            target.setValue(given, property);
            (empty ? changes.addedProperties : changes.overwrittenProperties).append(property);
        }
    }
    return changes;
}
