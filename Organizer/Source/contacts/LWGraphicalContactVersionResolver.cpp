/*
 * Asks in a modal alert what to do about a contact changed in two places, and opens a review
 * window if the user wants one. The stored version is looked up by unique id in the library of the
 * person passed in, and only after the user has agreed to a review. Each early exit answers null
 * and opens nothing.
 */
#include "Organizer/Source/contacts/LWGraphicalContactVersionResolver.h"

#include "Organizer/Source/contacts/LWConflictResolutionWindowController.h"
#include "Organizer/Source/shell/LWAppController.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "platform/appkit/Alert.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/StringTable.h"

namespace {

QString versionResolverText(const QString& key)
{
    return platform::localizedString(key, {});
}

} // namespace

LWConflictResolutionWindowController* LWGraphicalContactVersionResolver::resolveVersionProblemWithPerson(
    const QKPersonRef& person)
{
    if (!person)
        return nullptr;
    platform::Alert alert;
    alert.setMessageText(platform::fillPlaceholders(
        versionResolverText(QStringLiteral("There is a conflict between your version and the database\u2019s "
                                           "version of the contact named \u201C%@\u201D.")),
        { person->fullName() }));
    alert.setInformativeText(versionResolverText(
        QStringLiteral("Another user of the database may have made changes to this contact while the contact "
                       "was being modified locally. Would you like to review changes made to the contact?")));
    alert.addButtonWithTitle(versionResolverText(QStringLiteral("Review Changes\u2026")));
    alert.addButtonWithTitle(versionResolverText(QStringLiteral("Discard Changes")));
    // Whatever answer is not the first button counts as discarding; this method itself changes no
    // record on that path.
    if (alert.runModal() != platform::AlertFirstButtonReturn)
        return nullptr;
    QKLibrary* library = person->library();
    // A person without a library ends up in the same branch as a lookup that finds no person.
    const auto stored
        = library ? qkRecordCast<QKPerson>(library->recordWithUniqueId(person->uniqueId())) : nullptr;
    if (!stored) {
        platform::logWarning(QStringLiteral("the database no longer holds the contact %1; nothing to review")
                                 .arg(person->uniqueId()));
        return nullptr;
    }
    auto* review = new LWConflictResolutionWindowController;
    // Qt deletes the window when it closes, so a caller that keeps the returned pointer beyond
    // that needs a QPointer.
    review->setAttribute(Qt::WA_DeleteOnClose);
    review->setOldPeople({ stored }, { person });
    if (LWAppController* controller = LWAppController::sharedController())
        controller->registerOtherWindowController(review);
    review->show();
    return review;
}
