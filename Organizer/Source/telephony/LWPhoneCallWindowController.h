// The window of an outgoing call, a note of communication type 2: the number,
// the contact's summary, the line's state as a sentence, start and end dates,
// elapsed and billable time, and dialing or hanging up on its line. It acts
// on the line only through the serial manager and follows the line only
// through its notifications. Closing it hangs up a speakers call; calls on
// other lines go on. It deletes itself when closed.
#pragma once

#include "Organizer/Source/notes/LWNoteWindowController.h"

#include <QDateTime>

#include <memory>

class LWSummaryViewController;
class QDateTimeEdit;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class ScopedObserver;
class Timer;
} // namespace platform

class LWPhoneCallWindowController : public LWNoteWindowController {
    Q_OBJECT
public:
    explicit LWPhoneCallWindowController(QWidget* parent = nullptr);
    ~LWPhoneCallWindowController() override;

    // Only the first call has effect; it shows the line's present state.
    virtual void setSerialType(qint32 type);
    qint32 serialType() const { return _serialType; }
    virtual void setPhoneNumber(const QString& number);
    QString phoneNumber() const;
    void setContact(const std::shared_ptr<QKPerson>& contact) override;
    void setNote(const std::shared_ptr<QKNote>& note, bool isNewNote) override;
    bool saveDocument() override;
    QString defaultTitleOfUntitledNote() const override;

    // Each setter that changes its value marks the window as edited.
    const QDateTime& startDate() const { return _startDate; }
    void setStartDate(const QDateTime& date);
    const QDateTime& endDate() const { return _endDate; }
    // Also shows end - start as the elapsed time.
    void setEndDate(const QDateTime& date);
    double billableTime() const { return _billableTime; }
    void setBillableTime(double seconds);

    virtual void dialHangupClicked();
    void pauseResumeClicked();
    bool isInUse() const { return _isInUse; }
    bool isBillingPaused() const { return _isPaused; }

    // The controls, for the organizer's key handling and the tests.
    QLineEdit* phoneNumberField() const { return _phoneNumberTxt; }
    QLabel* statusField() const { return _statusTxt; }
    QLabel* statusImage() const { return _statusImg; }
    bool showsDeviceOnline() const { return _online; }
    QDateTimeEdit* startDateControl() const { return _startDateTxt; }
    QDateTimeEdit* endDateControl() const { return _endDateTxt; }
    QLineEdit* elapsedTimeField() const { return _elapsedTimeTxt; }
    QLineEdit* billableTimeField() const { return _billableTimeTxt; }
    QPushButton* dialHangupButton() const { return _dialHangupCmd; }
    QPushButton* pauseResumeButton() const { return _pauseResumeCmd; }
    LWSummaryViewController* summary() const { return _summary; }

protected:
    // Observers of the serial manager; each ignores other lines.
    void deviceDidConnect(qint32 type);
    void deviceDidDisconnect(qint32 type);
    virtual void deviceOnHook(qint32 type);
    virtual void deviceOffHook(qint32 type);

    // Pauses every playing media player (setting on) and resumes exactly those.
    void pauseApplicationsIfRunning();
    void resumeApplicationsIfRunning();
    QString descriptionOfCurrentDevice() const;
    void resetReadyToDialString();
    // The communication type the window saves.
    virtual int communicationType() const { return 2; }
    void windowWillClose() override;
    void setStatus(const QString& text) const;
    void setDeviceOnline(bool online);

    QLineEdit* _phoneNumberTxt;
    QLabel* _statusTxt;
    QLabel* _statusImg;
    QDateTimeEdit* _startDateTxt;
    QDateTimeEdit* _endDateTxt;
    QLineEdit* _elapsedTimeTxt;
    QLineEdit* _billableTimeTxt;
    QPushButton* _dialHangupCmd;
    QPushButton* _pauseResumeCmd;
    LWSummaryViewController* _summary;
    QHBoxLayout* _buttonRow;

    bool _isInUse = false;
    bool _isPaused = true;
    qint32 _serialType = 0;
    bool _serialTypeAlreadySet = false;

private:
    void updateTimeElapsed();
    void billableTimeElapsed();
    void showDate(QDateTimeEdit* control, const QDateTime& date);
    void showBillableTime();
    void setTimeControlsEnabled(bool enabled);

    QDateTime _startDate;
    QDateTime _endDate;
    double _billableTime = 0;
    std::unique_ptr<platform::Timer> _elapsedTimer;
    std::unique_ptr<platform::Timer> _billableTimeTimer;
    std::unique_ptr<platform::Timer> _readyTimer;
    std::unique_ptr<platform::ScopedObserver> _observer;
    QStringList _pausedPlayers;
    bool _online = false;
    bool _showing = false; // filling controls from values, not the user editing
};
