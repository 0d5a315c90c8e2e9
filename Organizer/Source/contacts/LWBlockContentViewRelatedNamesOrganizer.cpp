// The organizer's relationships block.
#include "Organizer/Source/contacts/LWBlockContentViewRelatedNamesOrganizer.h"

#include "Organizer/Source/contacts/LWCardNavigation.h"
#include "Organizer/Source/contacts/LWMultipleResultsChooserWindowController.h"
#include "Organizer/Source/shell/LWPreferences.h"

#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKPeopleQueries.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"

#include "platform/appkit/Alert.h"
#include "platform/appkit/Sheet.h"
#include "platform/foundation/StringTable.h"

#include <QWidget>

LWBlockContentViewRelatedNamesOrganizer::LWBlockContentViewRelatedNamesOrganizer(QObject* parent)
    : LWBlockContentViewRelatedNames(parent)
{
}

LWBlockContentViewRelatedNamesOrganizer::~LWBlockContentViewRelatedNamesOrganizer() = default;

// The text follows the tab bar preference, which also decides whether the card opens in a tab or a
// window.
QString LWBlockContentViewRelatedNamesOrganizer::actionToolTip() const
{
    return platform::localizedString(LWPreferences::sharedPreferences().alwaysShowTabBar()
            ? QStringLiteral("Open the card for this contact in a new tab")
            : QStringLiteral("Open the card for this contact in a new window"),
        {});
}

// The two searches are never mixed: organizations are looked up only when no full name begins with
// the trimmed name.
QKRecordList LWBlockContentViewRelatedNamesOrganizer::candidatesForName(const QString& name) const
{
    QKLibrary* library = lastLibrary();
    // An empty name would match everyone.
    if (!library || name.trimmed().isEmpty())
        return {};
    QKRecordList candidates = qkPeopleWithFullNameBeginningWith(*library, name.trimmed());
    if (candidates.isEmpty())
        candidates = qkPeopleWithOrganizationStartingWith(*library, name.trimmed());
    return candidates;
}

// Opens the card for the selected row's name. No match gives an alert and one match opens
// directly; several go through the chooser, unless the user has turned that question off.
void LWBlockContentViewRelatedNamesOrganizer::performAction()
{
    const int row = selectedRow();
    const bool ask = LWPreferences::sharedPreferences().askBeforePresentingMultipleResultsWindow();
    const QKMultiValue names = multiValue();
    // The selected row may be negative or lie past the last name, so it is checked against the
    // values just read.
    if (names.isEmpty() || row < 0 || row >= names.count())
        return;
    const QKRecordList candidates = candidatesForName(names.valueAtIndex(row).toString());
    QWidget* window = view()->window();
    if (candidates.size() > 1 && ask) {
        auto* chooser = new LWMultipleResultsChooserWindowController(window);
        // A guarded pointer, which becomes null by itself once the chooser is deleted after the
        // sheet.
        _chooser = chooser;
        QList<std::shared_ptr<QKPerson>> people;
        for (const QKRecordRef& candidate : candidates)
            people.append(qkRecordCast<QKPerson>(candidate));
        chooser->setPeople(people);
        LWCardNavigation::sharedNavigation().registerOtherWindowController(chooser);
        // The choice arrives later in multipleResultsSheetDidEnd, so nothing may be opened here
        // yet.
        platform::Sheet::beginSheet(chooser, window,
            [this, chooser](qint64 returnCode) { multipleResultsSheetDidEnd(chooser, returnCode); });
        return;
    }
    // With the question turned off, several matches also come here and the first in query order is
    // opened.
    if (!candidates.isEmpty()) {
        openPersonInNewWindowOrTab(qkRecordCast<QKPerson>(candidates.first()));
        return;
    }
    platform::Alert alert;
    alert.setMessageText(platform::localizedString(
        QStringLiteral("There are no contacts in the database that match that name."), {}));
    alert.beginSheetModalForWindow(window, [](qint64) {});
}

// Ends the chooser's sheet. A cancelled sheet opens nothing and also leaves the preference alone,
// even if the box was ticked.
void LWBlockContentViewRelatedNamesOrganizer::multipleResultsSheetDidEnd(
    LWMultipleResultsChooserWindowController* chooser, qint64 returnCode)
{
    if (!chooser)
        return;
    chooser->hide();
    if (returnCode == LWMultipleResultsChooserWindowController::ChooseReturnCode) {
        const std::shared_ptr<QKPerson> person = chooser->selectedPerson();
        // The tick is stored even when no person is selected; only the opening needs one.
        if (chooser->dontAskAgainChecked())
            LWPreferences::sharedPreferences().setAskBeforePresentingMultipleResultsWindow(false);
        if (person)
            openPersonInNewWindowOrTab(person);
    }
    // This runs from the chooser's own sheet callback, so deletion waits for the event loop. The
    // selection is read before that.
    chooser->deleteLater();
}

void LWBlockContentViewRelatedNamesOrganizer::openPersonInNewWindowOrTab(
    const std::shared_ptr<QKPerson>& person)
{
    LWCardNavigation::sharedNavigation().openPersonInNewWindowOrTab(person, lastLibrary());
}
