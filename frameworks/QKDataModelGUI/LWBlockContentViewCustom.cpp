// The custom block: labelled free text (birthplace, school, tagline...).
#include "frameworks/QKDataModelGUI/LWBlockContentViewCustom.h"

#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/LWBlockLabels.h"

// Shows the custom entries of a property but hides those labelled as keywords, which share the
// same list. Keywords are filtered out on reading and put back on storing, so an edit here does
// not lose them. Pruning works on the unfiltered list and therefore needs a reload afterwards.
LWBlockContentViewCustom::LWBlockContentViewCustom(QObject* parent)
    : LWBlockContentViewMultiValue(LWBlockLabels::CustomBlock, QKCustomFieldProperty, parent)
{
}

QKMultiValue LWBlockContentViewCustom::storedMultiValue(const QString& property) const
{
    const QKMultiValue all = LWBlockContentViewMultiValue::storedMultiValue(property);
    QKMultiValue own;
    for (int index = 0; index < all.count(); ++index) {
        if (all.labelAtIndex(index) != QKLabelKeyword)
            own.addEntry(all.identifierAtIndex(index), all.valueAtIndex(index), all.labelAtIndex(index));
    }
    own.setPrimaryIdentifier(all.primaryIdentifier());
    return own;
}

void LWBlockContentViewCustom::storeMultiValue(const QString& property, const QKMultiValue& values)
{
    // Only the block's own entries go into the working copy, so no keyword gets a row from it.
    setWorkingMultiValue(property, values);
    if (!representedObject())
        return;
    // The tags stay behind the block's own entries.
    const QKMultiValue all = LWBlockContentViewMultiValue::storedMultiValue(property);
    QKMultiValue merged = values;
    // The list comes from the base's read, as the override would leave the keywords out. With a
    // birthplace and two tags in the record, storing the edited birthplace writes three entries,
    // the tags last.
    for (int index = 0; index < all.count(); ++index) {
        if (all.labelAtIndex(index) == QKLabelKeyword)
            merged.addEntry(all.identifierAtIndex(index), all.valueAtIndex(index), all.labelAtIndex(index));
    }
    merged.setPrimaryIdentifier(values.primaryIdentifier());
    setRecordValue(QVariant::fromValue(merged), property);
}

void LWBlockContentViewCustom::pruneEmptyValues()
{
    const QKRecordRef& record = representedObject();
    // Counted before the base call changes the record; an equal count afterwards means that
    // nothing was pruned or rebuilt.
    const int before = record ? record->valueForProperty(property()).value<QKMultiValue>().count() : 0;
    LWBlockContentViewMultiValue::pruneEmptyValues();
    // The prune works on the whole list; the rows show the block's own entries.
    if (record && record->valueForProperty(property()).value<QKMultiValue>().count() != before) {
        setWorkingMultiValue(property(), storedMultiValue(property()));
        rebuildRows();
    }
}
