#include "platform/appkit/OpenPanel.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

OpenPanel::OpenPanel(QWidget* parent, const QString& title, const QStringList& extensions)
    : FilePanel(parent, title, extensions)
{
    setFileMode(QFileDialog::ExistingFile);
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns.append(QStringLiteral("*.") + extension);
    setNameFilter(patterns.join(u' '));
}

void OpenPanel::setAllowsMultipleSelection(bool multiple)
{
    _multiple = multiple;
    setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
}

void OpenPanel::accept()
{
    if (isChoosing())
        return;
    const QStringList selected = selectedFiles();
    QStringList chosen;
    for (const QString& path : selected) {
        const QFileInfo info(path);
        if (isPackage(path) || (info.isFile() && extensions().contains(info.suffix(), Qt::CaseInsensitive)))
            chosen.append(QDir::cleanPath(path));
    }
    if (chosen.isEmpty() || chosen.size() != selected.size()) {
        // A plain folder, or nothing that can be chosen: the panel goes on as usual.
        QFileDialog::accept();
        return;
    }
    choose(_multiple ? chosen : chosen.mid(0, 1));
}

void OpenPanel::packageEntered(const QString& path)
{
    // Opening a package picks it; the panel stays in the folder that holds it.
    choose({ QDir::cleanPath(path) }, QFileInfo(path).absolutePath());
}

} // namespace platform
