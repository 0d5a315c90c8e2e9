// Exports the selected contacts of a contacts tab into one vCard file: one
// contact is fetched at once and proposes its full name, several propose
// "%u vCards" and are fetched on a worker thread while the save panel is
// open. A calendar goes into one iCalendar file. Files are written
// atomically, so a failed write leaves nothing half written.
#pragma once

#include "Organizer/Source/contacts/LWRecordFetchOperation.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "platform/foundation/Error.h"

#include <atomic>
#include <memory>
#include <thread>

class LWContactViewController;
class QKDMCalendar;
class QKLibrary;
class QWidget;

class LWOrganizerVExporter {
public:
    LWOrganizerVExporter(QKLibrary& library, const QStringList& uniqueIDs);
    ~LWOrganizerVExporter();
    LWOrganizerVExporter(const LWOrganizerVExporter&) = delete;
    LWOrganizerVExporter& operator=(const LWOrganizerVExporter&) = delete;

    // Saves the tab's edited person first; does nothing without selected people.
    static void exportSelectedContacts(LWContactViewController& tab, QWidget* window);
    static void exportCalendar(const QKDMCalendar& calendar, QWidget* window);

    // The file name to propose, without extension.
    const QString& proposedFileName() const { return _proposedName; }
    // Waits for the worker (reporting its progress) and takes the people.
    QList<QKPersonRef> takePeople(const std::function<void(double)>& progress = {});
    // Ends the fetch early; what was fetched stays.
    void cancel();

    // Writes the vCards of the fetched people to the path.
    bool writeVCards(const QString& path, platform::Error* error = nullptr);
    static bool writeAtomically(
        const QString& path, const QByteArray& data, platform::Error* error = nullptr);

private:
    QString _proposedName;
    QList<QKPersonRef> _people;
    std::unique_ptr<LWRecordFetchOperation> _fetch;
    std::thread _worker;
    std::atomic<double> _progress = 0;
    std::atomic<bool> _done = false;
};
