// The subscription sheet: asks for a feed's address, refresh interval and
// what to leave out, downloads the feed once (off the main thread, with a
// progress window that can cancel it), and stores its calendars as
// subscribed, read-only calendars of the local library. It also owns the
// warning about syncing subscribed and published calendars.
#pragma once

#include "platform/net/HttpClient.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <atomic>
#include <memory>

class QCheckBox;
class QDialog;
class QKProgressWindow;
class QLineEdit;
class QPushButton;
class QWidget;

namespace platform {
class PopUpButton;
}

extern const QString LWToldUserAboutSubscribedCalendarsAndSyncing;

class LWCalendarSubscribeWindowController : public QObject {
    Q_OBJECT

public:
    static void runSheetInWindow(QWidget* window, const QUrl& url = {});
    static void showSyncWarningIfNecessary();
    // The controllers whose flow has not ended.
    static int liveControllerCount();

    LWCalendarSubscribeWindowController();
    ~LWCalendarSubscribeWindowController() override;

    QDialog* window() const { return _window.get(); }
    void setURL(const QUrl& url);
    // The address the field holds, or an invalid one.
    QUrl url() const;
    void okClicked();
    void cancelClicked();
    void cancelDownload();
    QKProgressWindow* progressWindow() const { return _progress.get(); }

    QLineEdit* _urlTxt = nullptr;
    platform::PopUpButton* _refreshButton = nullptr;
    QCheckBox* _excludeAlarmsButton = nullptr;
    QCheckBox* _excludeTasksButton = nullptr;
    QCheckBox* _ignoreNameChangesButton = nullptr;
    QPushButton* _okButton = nullptr;
    QPushButton* _cancelButton = nullptr;

private:
    struct Download;
    void urlSheetDidEnd(qint64 returnCode);
    void startDownload(const QUrl& url);
    void downloadDidReceiveResponse(qint64 expectedLength);
    void downloadDidReceiveDataOfLength(qint64 length);
    void downloadDidFinish(const platform::HttpResponse& response);
    void downloadDidFail(const platform::Error& error);
    void endFlow();

    std::unique_ptr<QDialog> _window;
    // As a sheet the window belongs to its parent too, which may delete it first.
    QPointer<QDialog> _windowGuard;
    std::unique_ptr<QKProgressWindow> _progress;
    std::shared_ptr<Download> _download;
    qint64 _expectedLength = -1;
    qint64 _downloadBytes = 0;
    double _lastProgressValue = 0;
};
