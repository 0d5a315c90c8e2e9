/*
 * Adds empty entries to a contact for a numbered card block. A fixed table gives each block its
 * property, placeholder and fallback label; addField then adds either that one entry or one entry
 * per label of the block's template. Entries are appended through contactFieldAddEntry, and the
 * person is changed in memory without being saved here.
 */
#include "Organizer/Source/contacts/LWContactFieldTemplates.h"

#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"

#include <QUrl>

namespace {

struct ContactFieldRow {
    QString property;
    QVariant placeholder;
    QString label;
};

// An empty result for an unknown identifier is what makes addField refuse it before touching the
// person.
std::optional<ContactFieldRow> contactFieldRow(int blockID)
{
    switch (blockID) {
    case 1:
        return ContactFieldRow { QKAddressesProperty, QVariantMap {}, QKLabelWork };
    case 2:
        return ContactFieldRow { QKPhoneNumbersProperty, QString(""), QKLabelWork };
    case 3:
        return ContactFieldRow { QKEmailAddressesProperty, QString(""), QKLabelWork };
    case 4:
        return ContactFieldRow { QKURLsProperty, QUrl(QString()), QKLabelHomePage };
    case 5:
        return ContactFieldRow { QKIMAIMProperty, QString(""), QKLabelWork };
    case 6:
        return ContactFieldRow { QKOtherDatesProperty, QVariant(), QKLabelAnniversary };
    case 7:
        return ContactFieldRow { QKRelatedNamesProperty, QString(""), QKLabelFather };
    case 8:
        // Notes are a single text without a label. The row is still needed so that addField does
        // not take block 8 for an unknown one.
        return ContactFieldRow { QKNotesProperty, {}, {} };
    case 9:
        return ContactFieldRow { QKCustomFieldProperty, QString(""), QKLabelKeyword };
    // Blocks 9 and 10 share one property and differ in their label.
    case 10:
        return ContactFieldRow { QKCustomFieldProperty, QString(""), QKLabelBirthplace };
    default:
        return std::nullopt;
    }
}

// A missing or non-numeric service arrives as 0 and so ends at the default.
QString contactFieldServiceProperty(int service)
{
    switch (service) {
    case 1:
        return QKIMICQProperty;
    case 2:
        return QKIMJabberProperty;
    case 3:
        return QKIMMSNProperty;
    case 4:
        return QKIMYahooProperty;
    default:
        return QKIMAIMProperty;
    }
}

void contactFieldAddEntry(
    QKPerson& person, const QString& property, const QVariant& value, const QString& label)
{
    // A property without a value converts to an empty multi-value, so the first entry needs no
    // special case. The multi-value is a local copy and must be set back on the person.
    QKMultiValue multi = person.valueForProperty(property).value<QKMultiValue>();
    multi.addValue(value, label);
    person.setValue(QVariant::fromValue(multi), property);
}

} // namespace

bool LWContactFieldTemplates::addField(QKPerson& person, int blockID, const QVariantList& blockDefaults)
{
    const std::optional<ContactFieldRow> row = contactFieldRow(blockID);
    if (!row)
        return false;
    if (blockID == 8) {
        // An existing note is kept, even an empty one, and the call still counts as a success.
        if (!person.valueForProperty(QKNotesProperty).isValid())
            person.setValue(QString(""), QKNotesProperty);
        return true;
    }
    const QKMultiValue current = person.valueForProperty(row->property).value<QKMultiValue>();
    QVariantList labels;
    // Templates apply to a field's first use, and block 9 never takes one. With two template
    // labels, an empty phone field gets two entries; adding again gives one more with the work
    // label. If several defaults carry the same ID, the last one counts.
    if (current.isEmpty() && blockID != 9) {
        for (const QVariant& entry : blockDefaults) {
            const QVariantMap block = entry.toMap();
            if (block.value(QStringLiteral("ID")).toInt() == blockID)
                labels = block.value(QStringLiteral("LabelTemplate")).toList();
        }
    }
    if (labels.isEmpty()) {
        contactFieldAddEntry(person, row->property, row->placeholder, row->label);
        return true;
    }
    for (const QVariant& label : labels) {
        // A template label of block 5 may be a map that names a service and a label; a plain
        // string goes to the block's own property.
        if (blockID == 5 && label.typeId() == QMetaType::QVariantMap) {
            const QVariantMap im = label.toMap();
            contactFieldAddEntry(person,
                contactFieldServiceProperty(im.value(QStringLiteral("service")).toInt()), row->placeholder,
                im.value(QStringLiteral("label")).toString());
        } else {
            contactFieldAddEntry(person, row->property, row->placeholder, label.toString());
        }
    }
    return true;
}
