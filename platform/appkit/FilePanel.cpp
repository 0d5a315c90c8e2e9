#include "platform/appkit/FilePanel.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

namespace platform {

FilePanel::FilePanel(QWidget* parent, const QString& title, const QStringList& extensions)
    : QFileDialog(parent, title)
    , _extensions(extensions)
{
    // Qt's own panel, so that entering a package can be turned into choosing it.
    setOption(QFileDialog::DontUseNativeDialog);
    connect(this, &QFileDialog::directoryEntered, this, [this](const QString& path) {
        if (isPackage(path))
            packageEntered(path);
    });
}

bool FilePanel::isPackage(const QString& path) const
{
    const QFileInfo info(path);
    return info.isDir() && _extensions.contains(info.suffix(), Qt::CaseInsensitive);
}

void FilePanel::choose(const QStringList& paths, const QString& directory)
{
    if (_choosing)
        return;
    _choosing = true;
    _chosen = paths;
    // The dialog may be inside its own handlers (a double click, a Return):
    // it ends once they are over.
    QTimer::singleShot(0, this, [this, directory] {
        if (!directory.isEmpty())
            setDirectory(directory);
        QFileDialog::done(QDialog::Accepted);
    });
}

void FilePanel::begin(QObject* context, std::function<void(const QStringList& paths)> didChoose)
{
    setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QObject> receiver(context ? context : QCoreApplication::instance());
    connect(this, &QDialog::finished, this, [this, receiver, didChoose = std::move(didChoose)](int result) {
        if (result != QDialog::Accepted || !didChoose)
            return;
        const QStringList paths = _chosen;
        // The handler may close the panel's window: it runs once the panel's own event is over.
        QTimer::singleShot(0, receiver.data(), [didChoose, paths] { didChoose(paths); });
    });
    open();
}

} // namespace platform
