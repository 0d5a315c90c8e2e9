// Offline HTML display.
#include "frameworks/QKQTKit/QKOfflineTextBrowser.h"

// Answers every resource request with an invalid QVariant; a clicked link still emits
// anchorClicked.
QKOfflineTextBrowser::QKOfflineTextBrowser(QWidget* parent)
    : QTextBrowser(parent)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

QVariant QKOfflineTextBrowser::loadResource(int, const QUrl&)
{
    return {};
}
