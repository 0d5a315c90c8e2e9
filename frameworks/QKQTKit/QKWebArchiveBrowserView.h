// A web-archive note: the saved page's HTML shown offline (no script runs,
// nothing is fetched), with the address it came from.
#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>

class QKOfflineTextBrowser;

class QKWebArchiveBrowserView : public QWidget {
    Q_OBJECT
public:
    explicit QKWebArchiveBrowserView(QWidget* parent = nullptr);
    ~QKWebArchiveBrowserView() override;

    void setURL(const QString& url, const QByteArray& data);
    const QString& URL() const { return _url; }
    const QByteArray& webArchiveData() const { return _data; }
    // The page's text, for searching.
    QString webArchiveText() const;
    // Nothing loads in the background; kept for the window's close.
    void stopLoading() { }
    QKOfflineTextBrowser* browser() const { return _browser; }

signals:
    void contentsEdited();

private:
    QKOfflineTextBrowser* _browser;
    QString _url;
    QByteArray _data;
};
