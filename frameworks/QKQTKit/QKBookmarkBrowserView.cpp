// Bookmark notes.
#include "frameworks/QKQTKit/QKBookmarkBrowserView.h"

#include <QDesktopServices>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

// Keeps a web address in a line edit and hands it to the desktop on request. The edit's text is
// the only copy of the address, so the setter writes straight into it, and opening reads it
// afresh, trimmed, each time.
QKBookmarkBrowserView::QKBookmarkBrowserView(QWidget* parent)
    : QWidget(parent)
    , _address(new QLineEdit)
    , _open(new QPushButton(tr("Open in Browser")))
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(_address);
    layout->addWidget(_open, 0, Qt::AlignLeft);
    layout->addStretch();
    // textEdited fires for the user's typing but not for setText, so loading a note through setURL
    // does not mark it as edited.
    connect(_address, &QLineEdit::textEdited, this, &QKBookmarkBrowserView::contentsEdited);
    connect(_open, &QPushButton::clicked, this, [this] { openInBrowser(); });
}

QKBookmarkBrowserView::~QKBookmarkBrowserView() = default;

void QKBookmarkBrowserView::setURL(const QString& url)
{
    _address->setText(url);
}

QString QKBookmarkBrowserView::URL() const
{
    return _address->text().trimmed();
}

bool QKBookmarkBrowserView::openInBrowser() const
{
    const QUrl url(URL(), QUrl::StrictMode);
    // Text typed without a scheme can still parse as a valid relative URL; its empty scheme is
    // refused here, as file: and mailto: are.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return false;
    return QDesktopServices::openUrl(url);
}
