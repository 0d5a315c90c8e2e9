/*
 * Collects contacts and writes them as vCards, and writes a calendar as an iCalendar file. The
 * constructor looks up a single contact directly, but starts a worker thread for any other number
 * of ids, so that fetching goes on while the user picks a file name. takePeople joins that worker
 * before it reads the result. The threads share only the fetch operation and two atomics, the
 * progress and the done flag. Both kinds of file go through writeAtomically.
 */
#include "Organizer/Source/contacts/LWOrganizerVExporter.h"

#include "Organizer/Source/contacts/LWContactViewController.h"
#include "frameworks/QKAppKit/QKProgressWindow.h"
#include "frameworks/QKDataModel/QKCalendarExporter.h"
#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKVCardConverter.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/SavePanel.h"
#include "platform/foundation/StringTable.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSaveFile>

#include <chrono>

namespace {

QString vExporterText(const QString& key)
{
    return platform::localizedString(key, {});
}

} // namespace

LWOrganizerVExporter::LWOrganizerVExporter(QKLibrary& library, const QStringList& uniqueIDs)
{
    if (uniqueIDs.size() == 1) {
        // An id that is not a person leaves the proposed name empty, which exportSelectedContacts
        // takes as nothing to export. No worker is started on this path.
        if (const auto person = qkRecordCast<QKPerson>(library.recordWithUniqueId(uniqueIDs.front()))) {
            _people = { person };
            _proposedName = person->fullName();
        }
        return;
    }
    _proposedName = platform::fillPlaceholders(
        vExporterText(QStringLiteral("%@ vCards")), { QString::number(uniqueIDs.size()) });
    // The operation is fully set up before the thread starts, so the worker sees the library, the
    // ids and the callback. The callback only stores into an atomic.
    _fetch = std::make_unique<LWRecordFetchOperation>();
    _fetch->setLibrary(&library);
    _fetch->setRecordIDs(uniqueIDs);
    _fetch->setProgressCallback([this](double value) { _progress = value; });
    // The worker holds a raw pointer to the operation, so _fetch must not be reset before the
    // join. _done is set last, after the result is complete.
    _worker = std::thread([this, fetch = _fetch.get()] {
        fetch->main();
        _done = true;
    });
}

LWOrganizerVExporter::~LWOrganizerVExporter()
{
    // Cancelling first keeps the join short when the exporter is dropped early, for example after
    // a cancelled save panel. Destroying a thread that is still joinable would end the program.
    cancel();
    if (_worker.joinable())
        _worker.join();
}

void LWOrganizerVExporter::cancel()
{
    if (_fetch)
        _fetch->cancel();
}

QList<QKPersonRef> LWOrganizerVExporter::takePeople(const std::function<void(double)>& progress)
{
    if (_worker.joinable()) {
        // Starts below the initial progress of 0, so that 0 is reported too; afterwards only
        // changes are.
        double shown = -1;
        while (!_done) {
            if (progress && _progress != shown) {
                shown = _progress;
                progress(shown);
            }
            // Keeps windows repainting during the wait but holds back clicks and keys. The call
            // returns as soon as no events are left, so the short sleep prevents a busy loop.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        _worker.join();
        // The worker may have stored a last value after the loop's final check.
        if (progress && _progress != shown)
            progress(_progress);
        for (const QKRecordRef& record : _fetch->result())
            if (auto person = qkRecordCast<QKPerson>(record))
                _people.append(person);
        _fetch.reset();
    }
    // Moves the list out and leaves _people empty, so the people can be taken only once.
    return std::exchange(_people, {});
}

bool LWOrganizerVExporter::writeAtomically(
    const QString& path, const QByteArray& data, platform::Error* error)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only in commit(). If opening,
    // writing or committing fails, an existing file at the path keeps its old content.
    if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit())
        return true;
    if (error)
        *error = platform::Error::withDescription(QStringLiteral("LWOrganizerVExporterErrorDomain"), 1,
            platform::fillPlaceholders(
                vExporterText(QStringLiteral("The file \u201C%@\u201D could not be written: %@")),
                { path, file.errorString() }));
    return false;
}

bool LWOrganizerVExporter::writeVCards(const QString& path, platform::Error* error)
{
    const QByteArray data = qkVCardRepresentation(takePeople());
    if (data.isEmpty())
        return true;
    return writeAtomically(path, data, error);
}

void LWOrganizerVExporter::exportSelectedContacts(LWContactViewController& tab, QWidget* window)
{
    // Pending edits are saved before the ids are read, so the export works from the stored record.
    if (tab.selectedPersonWasUpdated())
        tab.forceSelectedUserToBeSaved();
    const QStringList ids = tab.uniqueIDsOfSelectedPeople().toStringList();
    QKLibrary* library = tab.selectedLibrary();
    if (ids.isEmpty() || !library)
        return;
    // Fetching several contacts begins here, before the panel opens. Returning early destroys the
    // exporter, which cancels the fetch and joins the worker.
    LWOrganizerVExporter exporter(*library, ids);
    if (exporter.proposedFileName().isEmpty())
        return;
    platform::SavePanel panel(window, vExporterText(QStringLiteral("Export")), { QStringLiteral("vcf") });
    panel.selectFile(exporter.proposedFileName() + QStringLiteral(".vcf"));
    const QString path = panel.runModal();
    if (path.isEmpty())
        return;
    QKProgressWindow progress;
    progress.setMaxValue(1.0);
    progress.setMessage(vExporterText(QStringLiteral("Exporting\u2026")));
    progress.beginSheet(window);
    exporter.takePeople([&](double value) { progress.setValue(value); });
    progress.endSheet();
    platform::Error error;
    if (!exporter.writeVCards(path, &error))
        platform::Alert::alertWithError(error).runModal();
}

void LWOrganizerVExporter::exportCalendar(const QKDMCalendar& calendar, QWidget* window)
{
    platform::SavePanel panel(window, vExporterText(QStringLiteral("Export")), { QStringLiteral("ics") });
    panel.selectFile(calendar.title() + QStringLiteral(".ics"));
    const QString path = panel.runModal();
    if (path.isEmpty())
        return;
    platform::Error error;
    // The calendar is converted and written on the calling thread, with no worker or progress
    // window.
    if (!writeAtomically(path, qkVCalRepresentation(calendar), &error))
        platform::Alert::alertWithError(error).runModal();
}
