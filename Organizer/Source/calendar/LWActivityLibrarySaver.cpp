/*
 * Saves a library and deals with the outcome in one place. Both public calls end in saveLibrary
 * and differ in whether a success asks for a sync and whether the caller can get the error back.
 * The requester tests may install lives in a function static, so one setting holds for the whole
 * process.
 */
#include "Organizer/Source/calendar/LWActivityLibrarySaver.h"

#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModelGUI/QKSyncLauncher.h"
#include "platform/appkit/Alert.h"

#include <memory>

namespace {

LWActivityLibrarySaver::SyncRequester& activitySyncRequester()
{
    static LWActivityLibrarySaver::SyncRequester requester;
    return requester;
}

} // namespace

bool LWActivityLibrarySaver::save(QKLibrary& library, QWidget* window, platform::Error* error)
{
    return saveLibrary(library, window, error, true);
}

bool LWActivityLibrarySaver::saveWithoutSyncRequest(QKLibrary& library, QWidget* window)
{
    return saveLibrary(library, window, nullptr, false);
}

bool LWActivityLibrarySaver::saveLibrary(
    QKLibrary& library, QWidget* window, platform::Error* error, bool requestSync)
{
    platform::Error failure;
    if (library.save(&failure)) {
        if (!requestSync)
            return true;
        // An installed requester is asked for any library, the launcher only for the local one.
        if (activitySyncRequester())
            activitySyncRequester()(library);
        else if (&library == QKLibraryManager::sharedManager().localLibrary())
            QKSyncLauncher::sharedLauncher().doSyncWhenIdle();
        return true;
    }
    // The caller's error is written on failure only, and the alert is shown as well.
    if (error)
        *error = failure;
    if (window) {
        // The handler holds a share of the alert, so the alert lives as long as the handler does,
        // even after this call has returned.
        auto alert = std::make_shared<platform::Alert>(platform::Alert::alertWithError(failure));
        alert->beginSheetModalForWindow(window, [alert](qint64) {});
    } else {
        platform::Alert::presentError(failure);
    }
    return false;
}

LWActivityLibrarySaver::SyncRequester LWActivityLibrarySaver::setSyncRequesterForTesting(
    SyncRequester requester)
{
    // Hands back the previous requester so that a test can restore it; an empty one brings the
    // launcher back.
    return std::exchange(activitySyncRequester(), std::move(requester));
}
