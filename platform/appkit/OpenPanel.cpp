#include "platform/appkit/OpenPanel.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

OpenPanel::OpenPanel(QWidget* parent, const QString& title, const QStringList& extensions)
    : QFileDialog(parent, title)
    , _extensions(extensions)
{
    // Qt's own panel, so that entering a package can be turned into choosing it.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFile);
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns.append(QStringLiteral("*.") + extension);
    setNameFilter(patterns.join(u' '));
    connect(
        this, &QFileDialog::directoryEntered, this, [this](const QString& path) { packageEntered(path); });
}

void OpenPanel::setAllowsMultipleSelection(bool multiple)
{
    _multiple = multiple;
    setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
}

bool OpenPanel::isPackage(const QString& path) const
{
    const QFileInfo info(path);
    return info.isDir() && _extensions.contains(info.suffix(), Qt::CaseInsensitive);
}

void OpenPanel::accept()
{
    const QStringList selected = selectedFiles();
    QStringList chosen;
    for (const QString& path : selected) {
        const QFileInfo info(path);
        if (isPackage(path) || (info.isFile() && _extensions.contains(info.suffix(), Qt::CaseInsensitive)))
            chosen.append(path);
    }
    if (chosen.isEmpty() || chosen.size() != selected.size()) {
        // A plain folder, or nothing that can be chosen: the panel goes on as usual.
        QFileDialog::accept();
        return;
    }
    _chosen = _multiple ? chosen : chosen.mid(0, 1);
    QDialog::accept();
}

void OpenPanel::packageEntered(const QString& path)
{
    if (_leavingPackage || !isPackage(path))
        return;
    // Opening a package picks it; the panel stays in the folder that holds it.
    _leavingPackage = true;
    setDirectory(QFileInfo(path).absolutePath());
    _leavingPackage = false;
    _chosen = { QDir::cleanPath(path) };
    QDialog::accept();
}

} // namespace platform
