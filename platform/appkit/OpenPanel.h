// An open panel in which packages, folders with one of the given extensions,
// are chosen as files: selecting one and confirming, or opening it, picks it
// instead of entering it. Plain files of those extensions are offered too.
#pragma once

#include <QFileDialog>
#include <QStringList>

namespace platform {

class OpenPanel : public QFileDialog {
public:
    OpenPanel(QWidget* parent, const QString& title, const QStringList& extensions);

    void setAllowsMultipleSelection(bool multiple);
    // The chosen packages and files once the panel is accepted.
    QStringList chosenPaths() const { return _chosen; }
    // A folder whose name ends in one of the extensions.
    bool isPackage(const QString& path) const;

    void accept() override;

private:
    void packageEntered(const QString& path);

    QStringList _extensions;
    QStringList _chosen;
    bool _multiple = false;
    bool _leavingPackage = false;
};

} // namespace platform
