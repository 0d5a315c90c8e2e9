// The attendees block: one row per attendee with its role and reply, and a
// field that takes e-mail addresses or contact names (comma-separated); a
// contact of the library is linked to the attendee it becomes. A removed
// stored attendee goes to the activity block's trash.
#pragma once

#include "frameworks/QKDataModelGUI/LWBlockContentViewCalendarBlock.h"

class QComboBox;
class QLabel;
class QLineEdit;

class LWBlockContentViewCalendarAttendees : public LWBlockContentViewCalendarBlock {
    Q_OBJECT
public:
    explicit LWBlockContentViewCalendarAttendees(QObject* parent = nullptr);

    void loadRecordIntoView() override;
    bool hasContent() const override;

    // Adds an attendee per address or contact name; false (and nothing added)
    // when a part is neither, with the reason shown under the field.
    bool addAttendeesFromText(const QString& text);
    void removeAttendeeAtRow(int row);
    // QKCalendarAttendee's role and status numbers.
    void setRoleAtRow(int row, int role);
    void setStatusAtRow(int row, int status);
    QComboBox* rolePopUpAtRow(int row) const { return _rolePopUps.value(row); }
    QComboBox* statusPopUpAtRow(int row) const { return _statusPopUps.value(row); }
    int rowCount() const;
    QLineEdit* addressField() const { return _address; }
    QLabel* errorLabel() const { return _error; }
    // The calendar's library lets the user invite (always, for a record of no library yet).
    bool mayAddAttendees() const;
    // "Name <address>", the name or the address of the attendee.
    static QString displayName(const QKRecord& attendee);

protected:
    void loadView(QWidget* view) override;
    void updateDependentControls() override;

private:
    void rebuildRows();
    QStringList completions() const;
    QKLibrary* contactLibrary() const;

    QLineEdit* _address = nullptr;
    QLabel* _error = nullptr;
    int _rows = 0;
    QList<QComboBox*> _rolePopUps;
    QList<QComboBox*> _statusPopUps;
};
