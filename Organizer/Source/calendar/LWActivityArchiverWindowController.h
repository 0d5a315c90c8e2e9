// The archiver window: a cut-off date, the calendars of a library with their
// counts of events and tasks to archive (computed in the background), and
// Archive, which writes them into a new folder and may delete them.
#pragma once

#include "Organizer/Source/calendar/LWActivityArchive.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <memory>

class LWActivityArchiveGatherer;
class QCheckBox;
class QDateTimeEdit;
class QKCalendarButton;
class QKLibrary;
namespace platform {
class Alert;
}
class QPushButton;
class QTableWidget;

class LWActivityArchiverWindowController : public QDialog {
    Q_OBJECT
public:
    // One calendar row; the lists are empty and `pending` set while counted.
    struct Row {
        QKDMCalendarRef calendar;
        bool writable = false;
        bool enabled = false;
        bool pending = true;
        QKRecordList candidateEvents;
        QKRecordList candidateTasks;
    };

    explicit LWActivityArchiverWindowController(QWidget* parent = nullptr);
    ~LWActivityArchiverWindowController() override;

    QDateTime date() const;
    // Sets the picker and the button; does not recompute.
    void setDate(const QDateTime& date);
    QKLibrary* library() const { return _library; }
    // A library holding calendars; the rows follow on the next pass of the event loop.
    void setLibrary(QKLibrary* library);

    const QList<Row>& rows() const { return _rows; }
    void setRowEnabled(int row, bool enabled);
    bool isArchiveEnabled() const;
    QCheckBox* includeEventsCbx() const { return _includeEventsCbx; }
    QCheckBox* includeTasksCbx() const { return _includeTasksCbx; }
    QCheckBox* deleteActivitiesCbx() const { return _deleteActivitiesCbx; }
    QKCalendarButton* dateButton() const { return _dateButton; }
    QDateTimeEdit* datePicker() const { return _datePicker; }
    // How many recomputes started; tests tell coalesced changes by it.
    quint64 generation() const { return _generation; }

    void calendarButtonDateChanged();
    void dateChanged();
    void includeChecked();
    void archiveClicked();
    void cancelOperation();

    // The main-thread ends of a count; a run other than the latest changes nothing.
    void gotCandidates(quint64 generation, const QString& calendarId, const QStringList& eventIds,
        const QStringList& taskIds);
    void gotAllCandidates(quint64 generation);

    // Tests: the folder the save panel would give for the proposed name
    // (empty: cancelled), instead of showing it.
    using FolderChooser = std::function<QString(const QString& proposedName)>;
    static FolderChooser setFolderChooserForTesting(FolderChooser chooser);

private:
    void setLibraryPart2();
    void scheduleRecalculation();
    void recalculateCandidateActivities();
    void savePanelDidEnd(const QString& folder);
    void archiveToNewFolder(const QString& folder);
    void reloadTable();
    void finish(qint64 code);

    QDateTimeEdit* _datePicker;
    QKCalendarButton* _dateButton;
    QTableWidget* _calendarTable;
    QCheckBox* _includeEventsCbx;
    QCheckBox* _includeTasksCbx;
    QCheckBox* _deleteActivitiesCbx;
    QPushButton* _archiveButton;
    QKLibrary* _library = nullptr;
    LWActivityArchiveGatherer* _gatheringThread;
    QList<Row> _rows;
    quint64 _generation = 0;
    bool _recalculationScheduled = false;
    bool _rowsScheduled = false;
    bool _reloading = false;
    std::unique_ptr<platform::Alert> _alert; // the alert sheet shown
};
