// A text browser that never fetches: images, style sheets and links named by
// the page are not loaded from the network or the disk, and no link opens.
#pragma once

#include <QTextBrowser>

class QKOfflineTextBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit QKOfflineTextBrowser(QWidget* parent = nullptr);

    QVariant loadResource(int type, const QUrl& name) override;
};
