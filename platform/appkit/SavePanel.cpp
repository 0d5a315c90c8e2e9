/*
 * Turns the name typed or picked in a file dialog into the one path to save to. Accepting hands a
 * plain folder back to QFileDialog; another name gets its extension, is checked against what lies
 * on disk and then goes to choose(). runModal() reads the outcome from chosenPaths() once exec()
 * has returned.
 */
#include "platform/appkit/SavePanel.h"

#include "platform/appkit/Alert.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace platform {

SavePanel::SavePanel(QWidget* parent, const QString& title, const QStringList& extensions)
    : FilePanel(parent, title, extensions)
{
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    // Replacing is asked here, for packages as well as for files.
    setOption(QFileDialog::DontConfirmOverwrite);
    if (!extensions.isEmpty())
        setNameFilter(QStringLiteral("*.") + extensions.first());
}

QString SavePanel::pathWithExtension(const QString& path, const QStringList& extensions)
{
    // The suffix is what follows the last dot: with extensions rtf and txt, "notes.TXT" stays as
    // it is, while "notes.v2" becomes "notes.v2.rtf".
    const QString suffix = QFileInfo(path).suffix();
    if (extensions.isEmpty() || extensions.contains(suffix, Qt::CaseInsensitive))
        return path;
    return path + QLatin1Char('.') + extensions.first();
}

QString SavePanel::runModal()
{
    return exec() == QDialog::Accepted && !chosenPaths().isEmpty() ? chosenPaths().first() : QString();
}

void SavePanel::accept()
{
    if (isChoosing())
        return;
    const QStringList selected = selectedFiles();
    if (selected.isEmpty()) {
        QFileDialog::accept();
        return;
    }
    const QFileInfo typed(selected.first());
    if (typed.isDir() && !isPackage(typed.filePath())) {
        // A folder's name: the panel goes into it.
        QFileDialog::accept();
        return;
    }
    // The extension comes before the check on disk, so typing "notes" asks about an existing
    // "notes.rtf".
    const QString path = QDir::cleanPath(pathWithExtension(typed.absoluteFilePath(), extensions()));
    const QFileInfo target(path);
    // exists() follows links and is false for a dangling one, hence the second test.
    if (target.exists() || target.isSymLink()) {
        Alert alert;
        alert.setMessageText(
            QStringLiteral("“%1” already exists. Do you want to replace it?").arg(target.fileName()));
        alert.setInformativeText(QStringLiteral("Replacing it will overwrite its current contents."));
        alert.addButtonWithTitle(QStringLiteral("Replace"));
        alert.addButtonWithTitle(QStringLiteral("Cancel"));
        // Without agreement nothing is chosen or accepted here, so the panel stays open for
        // another name.
        if (alert.runModal() != AlertFirstButtonReturn)
            return;
    }
    choose({ path });
}

void SavePanel::packageEntered(const QString& path)
{
    // A package is an item: its name becomes the name to save under.
    const QFileInfo package(QDir::cleanPath(path));
    QTimer::singleShot(0, this, [this, package] {
        setDirectory(package.absolutePath());
        selectFile(package.fileName());
    });
}

} // namespace platform
