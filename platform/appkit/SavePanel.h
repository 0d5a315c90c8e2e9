// A save panel for a document type whose files or packages carry one of the
// given extensions: a name without one gets the first, an existing item is
// replaced only when the user agrees, and a package is picked as the name to
// save under instead of being entered.
#pragma once

#include "platform/appkit/FilePanel.h"

namespace platform {

class SavePanel : public FilePanel {
public:
    // The first extension is the one a name without extension gets.
    SavePanel(QWidget* parent, const QString& title, const QStringList& extensions);

    // The path, with the first extension added unless it ends in one of them.
    static QString pathWithExtension(const QString& path, const QStringList& extensions);

    // Runs the panel modally; the path to save to, empty when cancelled.
    QString runModal();

    void accept() override;

protected:
    void packageEntered(const QString& path) override;
};

} // namespace platform
