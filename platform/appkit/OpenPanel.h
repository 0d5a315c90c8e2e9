// An open panel in which packages, folders with one of the given extensions,
// are chosen as files: selecting one and confirming, or opening it, picks it
// instead of entering it. Plain files of those extensions are offered too.
#pragma once

#include "platform/appkit/FilePanel.h"

namespace platform {

class OpenPanel : public FilePanel {
public:
    OpenPanel(QWidget* parent, const QString& title, const QStringList& extensions);

    void setAllowsMultipleSelection(bool multiple);

    void accept() override;

protected:
    void packageEntered(const QString& path) override;

private:
    bool _multiple = false;
};

} // namespace platform
