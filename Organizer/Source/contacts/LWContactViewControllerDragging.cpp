// The contacts tab's person and list tables as drag sources and drop
// targets: people leave as records, vCards and a vCard file; vCard data and
// files come in through the import road.
#include "Organizer/Source/contacts/LWContactDragProvider.h"
#include "Organizer/Source/contacts/LWContactGroupOutline.h"
#include "Organizer/Source/contacts/LWContactViewController.h"
#include "Organizer/Source/contacts/LWRelatedNamesPanel.h"
#include "Organizer/Source/shell/LWAppController.h"
#include "frameworks/QKDataModel/QKCalendarActivity.h"
#include "frameworks/QKDataModel/QKCalendarAttendee.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModel/QKRecordPasteboard.h"
#include "frameworks/QKDataModelGUI/LWBlockHolderView.h"
#include "frameworks/QKDataModelGUI/LWTableView.h"
#include "frameworks/QKDataModelGUI/QKSyncLauncher.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/DragSession.h"
#include "platform/appkit/PasteboardTypes.h"

#include <QFileInfo>

namespace {

// Keeps just the paths whose last extension is vcf in any letter case: "a.b.VCF" passes,
// "card.vcf.zip" does not. A property list that is not a list gives an empty result.
QStringList contactDragVCardPaths(const platform::Pasteboard& pasteboard)
{
    QStringList paths;
    for (const QVariant& path : pasteboard.propertyListForType(platform::FilenamesPboardType).toList()) {
        if (QFileInfo(path.toString()).suffix().compare(QLatin1String("vcf"), Qt::CaseInsensitive) == 0)
            paths.append(path.toString());
    }
    return paths;
}

} // namespace

// Starts a drag from either table. A false result means there is nothing to drag, and the
// pasteboard has not been touched by then.
bool LWContactViewController::tableViewWriteRows(
    platform::TableView* table, const QList<int>& rows, platform::Pasteboard& pasteboard)
{
    if (table != _personTable && table != _listTable)
        return false;
    const QKRecordList shown = personArrayForTableView(table);
    QList<int> sorted = rows;
    // Sorting makes the people leave in table order, whatever order the rows were passed in.
    std::sort(sorted.begin(), sorted.end());
    QList<QKPersonRef> people;
    for (int row : sorted) {
        // Rows outside the table and records that are not people are skipped: rows 5, 1 and 9 in a
        // table of six people yield those at 1 and 5.
        if (row >= 0 && row < shown.size())
            if (auto person = qkRecordCast<QKPerson>(shown[row]))
                people.append(person);
    }
    if (people.isEmpty())
        return false;
    // The member shares ownership of the provider with this call, so it outlives the method; the
    // next drag replaces it.
    _dragProvider = std::make_shared<LWContactDragProvider>(people);
    pasteboard.declareTypes(LWContactDragProvider::draggedTypes(), _dragProvider);
    return true;
}

// Returns 0 to refuse a drop. One drag may carry several types, so the order of the tests decides
// its meaning: person records come before vCard data, otherwise a contact dragged within the tab
// would be imported instead of related. tableViewAcceptDrop must test in the same order.
int LWContactViewController::tableViewValidateDrop(platform::TableView* table, const QMimeData& data, int row)
{
    if (table != _personTable && table != _listTable)
        return 0;
    const platform::Pasteboard pasteboard(data);
    const QStringList types = pasteboard.types();
    if (types.contains(QKPersonPboardType))
        return row >= 0 ? platform::DragOperationLink : 0;
    // Activities need a row to land on and also an outline selection that belongs to a library.
    if (types.contains(QKDMCalendarEventPboardType) || types.contains(QKDMCalendarTaskPboardType)) {
        const LWGroupOutlineItem* item = _groupOutline->selectedItem();
        return row >= 0 && item && item->library ? platform::DragOperationLink : 0;
    }
    // Imports do not depend on the row, so empty table space will do. Files count as soon as one
    // of them is a vCard.
    if (types.contains(platform::VCardPboardType)
        || (types.contains(platform::FilenamesPboardType) && !contactDragVCardPaths(pasteboard).isEmpty()))
        return 1;
    return 0;
}

bool LWContactViewController::tableViewAcceptDrop(platform::TableView* table, const QMimeData& data, int row)
{
    // Running the validation again keeps one set of rules for both steps; the branches below can
    // then rely on the row and selection checks.
    if (tableViewValidateDrop(table, data, row) == 0)
        return false;
    const platform::Pasteboard pasteboard(data);
    if (pasteboard.types().contains(QKPersonPboardType))
        return relateDroppedPeopleToPersonAtRow(pasteboard.dataForType(QKPersonPboardType), table, row);
    for (const QString& type : { QKDMCalendarEventPboardType, QKDMCalendarTaskPboardType }) {
        if (pasteboard.types().contains(type))
            return addDroppedActivitiesToPersonAtRow(pasteboard.dataForType(type), table, row);
    }
    if (pasteboard.types().contains(platform::VCardPboardType))
        return importVCardData(pasteboard.dataForType(platform::VCardPboardType));
    const QStringList paths = contactDragVCardPaths(pasteboard);
    // Only the vCard paths are passed on; other files dropped along with them are left out.
    if (LWAppController* controller = LWAppController::sharedController(); controller && !paths.isEmpty())
        controller->openFiles(paths);
    return false;
}

// Makes the contact at the row an attendee of each dropped activity. Returns true only when at
// least one activity was changed and every library touched was saved.
bool LWContactViewController::addDroppedActivitiesToPersonAtRow(
    const QByteArray& data, platform::TableView* table, int row)
{
    const QKRecordList rows = personArrayForTableView(table);
    const auto contact = row >= 0 && row < rows.size() ? qkRecordCast<QKPerson>(rows[row]) : nullptr;
    if (!contact || !contact->library())
        return false;
    QList<QKLibrary*> libraries;
    for (const QKRecordRef& record :
        qkOriginalRecordsWithPasteboardData(data, LWContactGroupOutline::contactLibraries())) {
        const auto activity = qkRecordCast<QKCalendarActivity>(record);
        if (!activity || !activity->library())
            continue;
        // The attendee goes into the activity's own library, which need not be the contact's, and
        // is added there before the activity refers to it.
        auto attendee = std::make_shared<QKCalendarAttendee>();
        attendee->setLocalRecord(contact);
        activity->library()->addRecord(attendee);
        activity->addAttendee(attendee);
        activity->library()->updateRecord(activity);
        // Each library is listed once, so three activities from two libraries lead to two saves.
        if (!libraries.contains(activity->library()))
            libraries.append(activity->library());
    }
    // With no usable activity the list is empty and the result is false. A failed save makes the
    // result false too, but the remaining libraries are still saved.
    bool saved = !libraries.isEmpty();
    for (QKLibrary* library : libraries) {
        platform::Error error;
        if (library->save(&error)) {
            QKSyncLauncher::sharedLauncher().doSyncWhenIdle();
            continue;
        }
        saved = false;
        if (!error.isNull())
            platform::Alert::presentError(error);
    }
    return saved;
}

// Records a relation in both directions between the person at the row and each dropped person,
// asking for the labels pair by pair. All changes share one save at the end.
bool LWContactViewController::relateDroppedPeopleToPersonAtRow(
    const QByteArray& data, platform::TableView* table, int row)
{
    const QKRecordList rows = personArrayForTableView(table);
    const auto target = row >= 0 && row < rows.size() ? qkRecordCast<QKPerson>(rows[row]) : nullptr;
    QKLibrary* library = target ? target->library() : nullptr;
    if (!library)
        return false;
    const auto addRelation = [](QKPerson& person, const QString& name, const QString& label) {
        // The multi-value is a copy, so the extended version has to be written back; without
        // setValue the new name would be lost. A person with no related names starts from an empty
        // one.
        QKMultiValue related = person.valueForProperty(QKRelatedNamesProperty).value<QKMultiValue>();
        related.addValue(name, label);
        person.setValue(QVariant::fromValue(related), QKRelatedNamesProperty);
    };
    LWRelatedNamesPanel panel(tabWindow());
    // Only the target library's own people count; archived values are not read.
    for (const QKRecordRef& record : qkOriginalRecordsWithPasteboardData(data, { library })) {
        const auto dragged = qkRecordCast<QKPerson>(record);
        // The comparison is by unique id because the dropped record may be a different object for
        // the same person. It keeps a contact from being related to itself.
        if (!dragged || dragged->uniqueId() == target->uniqueId())
            continue;
        panel.setNames(target->fullName(), dragged->fullName());
        // No labels means this pair is skipped and the next one is asked about. With Ann dropped
        // on Bob, the first label is stored on Ann beside Bob's name and the second on Bob beside
        // Ann's.
        if (const auto labels = panel.runModal()) {
            addRelation(*dragged, target->fullName(), labels->first);
            addRelation(*target, dragged->fullName(), labels->second);
            library->updateRecord(dragged);
        }
    }
    // The target gathers the names from all pairs, so it is reported once after the loop, while
    // each dropped person is reported inside it.
    library->updateRecord(target);
    platform::Error error;
    if (library->save(&error)) {
        if (library == QKLibraryManager::sharedManager().localLibrary())
            QKSyncLauncher::sharedLauncher().doSyncWhenIdle();
        // The edited contact may be one of those just changed, so the detail view is given its
        // record again.
        _blockHolderView->setRecord(_editingPerson);
        return true;
    }
    if (!error.isNull())
        platform::Alert::presentError(error);
    return false;
}
