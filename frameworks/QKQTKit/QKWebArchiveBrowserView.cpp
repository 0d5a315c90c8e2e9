// Web-archive notes.
#include "frameworks/QKQTKit/QKWebArchiveBrowserView.h"

#include "frameworks/QKQTKit/QKOfflineTextBrowser.h"

#include <QVBoxLayout>

// Keeps a saved page's address and bytes as given, shows the bytes as UTF-8 HTML in an offline
// browser, and takes the searchable text from that browser.
QKWebArchiveBrowserView::QKWebArchiveBrowserView(QWidget* parent)
    : QWidget(parent)
    , _browser(new QKOfflineTextBrowser)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The layout makes this view the browser's parent, which then deletes it.
    layout->addWidget(_browser);
}

QKWebArchiveBrowserView::~QKWebArchiveBrowserView() = default;

void QKWebArchiveBrowserView::setURL(const QString& url, const QByteArray& data)
{
    _url = url;
    _data = data;
    _browser->setHtml(QString::fromUtf8(data));
}

QString QKWebArchiveBrowserView::webArchiveText() const
{
    return _browser->toPlainText();
}
