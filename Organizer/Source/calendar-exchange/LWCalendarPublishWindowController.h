// The publish sheet: the publication's title, the server's address, user
// name and password, and what to include; the upload runs off the main
// thread with a progress window that can cancel it, asks before it replaces
// a file of that name, and marks the calendar published when it worked.
#pragma once

#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "platform/net/HttpClient.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <memory>

class QCheckBox;
class QDialog;
class QKProgressWindow;
class QLineEdit;
class QPushButton;
class QWidget;

class LWCalendarPublishWindowController : public QObject {
    Q_OBJECT

public:
    static void runSheetInWindow(QWidget* window, const QKDMCalendarRef& calendar);
    static int liveControllerCount();

    LWCalendarPublishWindowController();
    ~LWCalendarPublishWindowController() override;

    QDialog* window() const { return _window.get(); }
    // Only the first calendar given counts.
    void setCalendar(const QKDMCalendarRef& calendar);
    // Publish is enabled with a title, an address with a host, a user name and a password.
    void controlTextDidChange();
    // Fills user name and password from the stored ones of the address.
    void addressDidEndEditing();
    void publishClicked();
    void cancelClicked();
    void cancelUpload();

    QLineEdit* _titleTxt = nullptr;
    QLineEdit* _urlTxt = nullptr;
    QLineEdit* _urlUserNameTxt = nullptr;
    QLineEdit* _urlPasswordTxt = nullptr;
    QCheckBox* _autoUpdateButton = nullptr;
    QCheckBox* _publishAlarmsButton = nullptr;
    QCheckBox* _publishTasksButton = nullptr;
    QPushButton* _publishButton = nullptr;
    QPushButton* _cancelButton = nullptr;

private:
    struct Upload;
    void urlSheetDidEnd(qint64 returnCode);
    void startUpload(bool replace);
    void uploadDidSendDataOfLength(qint64 length);
    void uploadDidEnd(int outcome, const platform::HttpResponse& response, const QUrl& address,
        const platform::Error& error);
    void endFlow();

    std::unique_ptr<QDialog> _window;
    QPointer<QDialog> _windowGuard;
    std::unique_ptr<QKProgressWindow> _progress;
    std::shared_ptr<Upload> _upload;
    QKDMCalendarRef _calendar;
    quint64 _uploadedBytes = 0;
    quint64 _uploadTotalSize = 0;
    double _lastProgressValue = 0;
};
