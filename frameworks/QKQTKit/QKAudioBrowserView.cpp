// Sound notes.
#include "frameworks/QKQTKit/QKAudioBrowserView.h"

#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

QKAudioBrowserView::QKAudioBrowserView(QWidget* parent)
    : QKMediaBrowserView(parent)
    , _name(new QLabel)
{
    // A stretch on either side of the label shares out the free space and keeps the name in the
    // middle.
    mediaLayout()->insertStretch(0);
    mediaLayout()->insertWidget(1, _name, 0, Qt::AlignCenter);
    mediaLayout()->addStretch();
}

QKAudioBrowserView::~QKAudioBrowserView() = default;

void QKAudioBrowserView::reload()
{
    QKMediaBrowserView::reload();
    // Shows the name without its folder.
    _name->setText(QFileInfo(filename()).fileName());
}
