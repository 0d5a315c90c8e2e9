// The contacts tab's import road, shared by dropped vCard data and opened
// files: the duplicate check, the confirmation sheet, and adding the new
// people and replacing the ones the imports matched.
#include "Organizer/Source/contacts/LWConflictResolutionWindowController.h"
#include "Organizer/Source/contacts/LWContactGroupOutline.h"
#include "Organizer/Source/contacts/LWContactImportPlan.h"
#include "Organizer/Source/contacts/LWContactViewController.h"
#include "Organizer/Source/shell/LWAppController.h"
#include "frameworks/QKAppKit/QKProgressWindow.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKVCardConverter.h"
#include "frameworks/QKDataModelGUI/QKSyncLauncher.h"
#include "frameworks/RUDazizodazi/LWTextEncodingWindowController.h"
#include "platform/appkit/Alert.h"
#include "platform/foundation/StringTable.h"

#include <QStringDecoder>

#include <cmath>

namespace {

QString contactImportText(const QString& key)
{
    return platform::localizedString(key, {});
}

// Wording for the target library in the import messages: the local library is described, any other
// is called by its name.
QString contactImportDatabasePhrase(QKLibrary* library)
{
    if (library == QKLibraryManager::sharedManager().localLibrary())
        return contactImportText(QStringLiteral("your personal database"));
    return platform::fillPlaceholders(
        contactImportText(QStringLiteral("the database \u201C%@\u201D")), { library->name() });
}

// The singular text is used for exactly 1 and has no placeholder; zero and larger counts fill the
// number into the plural text.
QString contactImportCount(const QString& one, const QString& many, qsizetype count)
{
    return count == 1 ? contactImportText(one)
                      : platform::fillPlaceholders(contactImportText(many), { QString::number(count) });
}

// A progress sheet on the window whose values move in steps of 1/200.
class ContactImportProgress {
public:
    // The sheet lives as long as this object: it begins here and ends in the destructor, so early
    // returns close it as well.
    ContactImportProgress(QWidget* window, const QString& message)
    {
        _window.setMaxValue(1.0);
        _window.setMessage(message);
        _window.beginSheet(window);
    }
    ~ContactImportProgress() { _window.endSheet(); }
    // Rounds down to a multiple of 1/200 and touches the window only when that value changes. With
    // 1000 items, index 3 gives 0 and is skipped, and index 7 gives 0.005. The last index gives
    // 0.995, so callers set 1.0 themselves after their loop. The count must not be zero.
    void step(qsizetype index, qsizetype count)
    {
        const double value = std::trunc(double(index) / double(count) * 200.0) / 200.0;
        if (value != _last)
            _window.setValue(value);
        _last = value;
    }
    QKProgressWindow& window() { return _window; }

private:
    QKProgressWindow _window;
    double _last = 0;
};

// Saves once and reports a failure to the user itself, so callers need only pass the result on. A
// sync is requested only after saving the local library.
bool contactImportSave(QKLibrary* library)
{
    platform::Error error;
    if (library->save(&error)) {
        if (library == QKLibraryManager::sharedManager().localLibrary())
            QKSyncLauncher::sharedLauncher().doSyncWhenIdle();
        return true;
    }
    if (error.isNull())
        error = platform::Error::withDescription(QStringLiteral("LWContactViewControllerErrorDomain"), 2,
            contactImportText(QStringLiteral("The imported contacts could not be saved.")));
    platform::Alert::presentError(error);
    return false;
}

} // namespace

// Decodes the data, turns it into people and hands them to importContacts. True means that people
// were found and handed over; the user may still cancel in the confirmation that follows.
bool LWContactViewController::importVCardData(const QByteArray& data)
{
    QString text;
    // Looks for a UTF-16 byte order mark, FE FF or FF FE, with at least one byte after it. The
    // casts matter where char is signed: there the byte FE would compare as -2 and never match
    // 0xFE.
    const bool utf16 = data.size() > 2
        && ((uchar(data[0]) == 0xFE && uchar(data[1]) == 0xFF)
            || (uchar(data[0]) == 0xFF && uchar(data[1]) == 0xFE));
    // The decoder takes the byte order from the mark. Data without one goes to the encoding
    // chooser instead.
    if (utf16)
        text = QStringDecoder(QStringDecoder::Utf16)(data);
    else
        text = LWTextEncodingWindowController::decodeChoosingEncoding(
            data, LWTextEncodingWindowController::DataKind::Card);
    platform::Error error;
    QList<QKPersonRef> people;
    {
        // The inner block ends the sheet as soon as parsing is done, before the error alert or the
        // confirmation can open on top of it.
        ContactImportProgress progress(
            tabWindow(), contactImportText(QStringLiteral("Importing contacts from vCard\u2026")));
        people = qkPeopleWithVCardRepresentation(text.toUtf8(), nullptr, &error);
    }
    if (!error.isNull()) {
        platform::Alert alert;
        alert.setMessageText(contactImportText(QStringLiteral("Could not import the dragged contacts.")));
        alert.setInformativeText(error.localizedDescription());
        alert.runModal();
        return false;
    }
    if (people.isEmpty())
        return false;
    importContacts(people);
    return true;
}

// Sorts the people into new and already stored ones, asks once for the whole batch, then adds,
// replaces or opens a review according to the answer. Nothing is changed in the library before the
// alert is answered.
void LWContactViewController::importContacts(const QList<std::shared_ptr<QKPerson>>& people)
{
    QKLibrary* library = selectedLibrary();
    if (!library || people.isEmpty())
        return;
    // The sheet appears from 101 people upward. Being optional, it can be ended by hand, and the
    // plan's callback does nothing when there is none.
    std::optional<ContactImportProgress> progress;
    if (people.size() > 100)
        progress.emplace(tabWindow(), contactImportText(QStringLiteral("Checking for duplicates\u2026")));
    const LWContactImportPlan plan(*library, people, [&](double value) {
        if (progress)
            progress->window().setValue(value);
    });
    // Ends the duplicate check's sheet before the alert is shown.
    progress.reset();
    // These are references into the plan, which therefore has to stay in scope until the end of
    // the method.
    const QList<QKPersonRef>& added = plan.newPeople();
    const QList<QKPersonRef>& matched = plan.matchedPeople();
    const QString phrase = contactImportDatabasePhrase(library);
    platform::Alert alert;
    // Three cases word the question. The order of the buttons is fixed because the answer is read
    // by position: first goes ahead, second cancels, third reviews. The third is offered only when
    // stored contacts were matched.
    if (matched.isEmpty()) {
        alert.setMessageText(added.size() == 1
                ? platform::fillPlaceholders(
                    contactImportText(QStringLiteral("The contact \u201C%@\u201D will be added to %@.")),
                    { added.front()->fullName(), phrase })
                : platform::fillPlaceholders(
                    contactImportText(QStringLiteral("%@ contacts will be added to %@.")),
                    { QString::number(added.size()), phrase }));
        alert.addButtonWithTitle(contactImportText(QStringLiteral("OK")));
        alert.addButtonWithTitle(contactImportText(QStringLiteral("Cancel")));
    } else if (added.isEmpty()) {
        alert.setMessageText(matched.size() == 1
                ? platform::fillPlaceholders(
                    contactImportText(
                        QStringLiteral("The contact \u201C%@\u201D already exists in %@. Would you like "
                                       "to replace it with the imported contact?")),
                    { matched.front()->fullName(), phrase })
                : platform::fillPlaceholders(
                    contactImportText(
                        QStringLiteral("%@ contacts already exist in %@. Would you like to replace them "
                                       "with the imported contacts?")),
                    { QString::number(matched.size()), phrase }));
        alert.addButtonWithTitle(contactImportText(QStringLiteral("OK")));
        alert.addButtonWithTitle(contactImportText(QStringLiteral("Cancel")));
        alert.addButtonWithTitle(contactImportText(QStringLiteral("Review Changes\u2026")));
    } else {
        alert.setMessageText(platform::fillPlaceholders(
            contactImportText(
                QStringLiteral("%@ and %@ will be imported into %@. Would you like to add the new "
                               "contacts and replace the duplicate contacts?")),
            { contactImportCount(
                  QStringLiteral("1 new contact"), QStringLiteral("%@ new contacts"), added.size()),
                contactImportCount(QStringLiteral("1 existing contact"),
                    QStringLiteral("%@ existing contacts"), matched.size()),
                phrase }));
        alert.addButtonWithTitle(contactImportText(QStringLiteral("OK")));
        alert.addButtonWithTitle(contactImportText(QStringLiteral("Cancel")));
        alert.addButtonWithTitle(
            contactImportText(QStringLiteral("Add New & Review Changes on Existing\u2026")));
    }
    alert.setInformativeText({});
    const qint64 answer = alert.runModal();
    // Only the first and third buttons continue; any other result leaves the library as it is.
    if (answer != platform::AlertFirstButtonReturn && answer != platform::AlertThirdButtonReturn)
        return;
    // New people are added and saved first, whichever of the two buttons was chosen. If that save
    // fails, the matched contacts are left alone.
    if (!added.isEmpty() && !addImportedPeople(added))
        return;
    if (!matched.isEmpty()) {
        // The first button replaces all matches at once; the third leaves each decision to the
        // review window.
        if (answer == platform::AlertFirstButtonReturn)
            replaceMatchedPeople(matched, plan.replacements());
        else
            reviewMatchedPeople(matched, plan.replacements());
    }
    // Reached after replacing and also right after the review window opens, so in the second case
    // the tables show the newly added people but no decisions from the review yet.
    reloadPersonTable();
    reloadListTable();
}

// Null when no review is open or when the stored object is of another class.
LWConflictResolutionWindowController* LWContactViewController::conflictReview() const
{
    return qobject_cast<LWConflictResolutionWindowController*>(_conflictReview.data());
}

// Opens the review window and returns without waiting for it; no contact is replaced here. The two
// lists run in parallel, each replacement at the index of its stored person.
LWConflictResolutionWindowController* LWContactViewController::reviewMatchedPeople(
    const QList<QKPersonRef>& stored, const QList<QKPersonRef>& replacements)
{
    auto* review = new LWConflictResolutionWindowController(tabWindow());
    // The window deletes itself when closed, so the returned pointer must not be kept beyond that;
    // conflictReview is the way to reach it later.
    review->setAttribute(Qt::WA_DeleteOnClose);
    review->setLibrary(selectedLibrary());
    review->setOldPeople(stored, replacements);
    _conflictReview = review;
    if (LWAppController* controller = LWAppController::sharedController())
        controller->registerOtherWindowController(review);
    review->show();
    return review;
}

// Adds the people to the selected library, and to the selected group as well if there is one, then
// saves everything together. A library must be selected; importContacts checks that before
// calling.
bool LWContactViewController::addImportedPeople(const QList<QKPersonRef>& people)
{
    QKLibrary* library = selectedLibrary();
    const QKGroupRef selected = _groupOutline->selectedGroup();
    // The class name must be exactly QKGroup. With any other kind of group selected, the people go
    // into the library alone.
    const QKGroupRef group
        = selected && selected->className() == QLatin1String("QKGroup") ? selected : nullptr;
    ContactImportProgress progress(tabWindow(),
        platform::fillPlaceholders(contactImportText(QStringLiteral("Adding %@ imported contacts\u2026")),
            { QString::number(people.size()) }));
    for (qsizetype i = 0; i < people.size(); ++i) {
        // The person joins the library before becoming a member of the group.
        library->addRecord(people[i]);
        if (group) {
            group->addMember(people[i]);
            library->updateRecord(group);
        }
        progress.step(i, people.size());
    }
    progress.window().setValue(1.0);
    // The save reports no steps, so the bar switches to indeterminate while it runs.
    progress.window().setIndeterminate(true);
    progress.window().setMessage(contactImportText(QStringLiteral("Saving changes\u2026")));
    return contactImportSave(library);
}

// Carries the imported data over to the stored people. Both lists must match index by index, and
// replacements must be at least as long as stored, since it is read at the same position without a
// check.
bool LWContactViewController::replaceMatchedPeople(
    const QList<QKPersonRef>& stored, const QList<QKPersonRef>& replacements)
{
    QKLibrary* library = selectedLibrary();
    const QKGroupRef selected = _groupOutline->selectedGroup();
    const QKGroupRef group
        = selected && selected->className() == QLatin1String("QKGroup") ? selected : nullptr;
    ContactImportProgress progress(tabWindow(),
        platform::fillPlaceholders(contactImportText(QStringLiteral("Replacing %@ contacts\u2026")),
            { QString::number(stored.size()) }));
    for (qsizetype i = 0; i < stored.size(); ++i) {
        // The stored person stays the record in use and the import is only its source, which is
        // why the group below receives stored[i] and not the replacement.
        LWContactImportPlan::replacePerson(*library, stored[i], *replacements[i]);
        if (group) {
            group->addMember(stored[i]);
            library->updateRecord(group);
        }
        progress.step(i, stored.size());
    }
    progress.window().setValue(1.0);
    // One save for all: a failure keeps every replacement staged instead of half of them saved.
    return contactImportSave(library);
}
