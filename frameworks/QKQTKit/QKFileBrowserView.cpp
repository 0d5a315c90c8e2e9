// File notes.
#include "frameworks/QKQTKit/QKFileBrowserView.h"

#include "frameworks/QKQTKit/QKFileWrapper.h"
#include "platform/foundation/StandardFolders.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

// Presents a file by name and size and opens it, or its folder, through the desktop. Both buttons
// go through pathToOpen, which returns a linked file's own path or first writes the note's bytes
// to a temporary copy. Whatever sets the name or bytes ends in reload, which refreshes the labels
// and enables the buttons only when there is a name.
QKFileBrowserView::QKFileBrowserView(QWidget* parent)
    : QKBrowserView(parent)
    , _name(new QLabel)
    , _size(new QLabel)
    , _open(new QPushButton(tr("Open")))
    , _reveal(new QPushButton(tr("Show in Folder")))
{
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(_name, 0, Qt::AlignCenter);
    layout->addWidget(_size, 0, Qt::AlignCenter);
    layout->addWidget(_open, 0, Qt::AlignCenter);
    layout->addWidget(_reveal, 0, Qt::AlignCenter);
    layout->addStretch();
    connect(_open, &QPushButton::clicked, this, [this] { openFile(); });
    connect(_reveal, &QPushButton::clicked, this, [this] { revealFile(); });
}

QKFileBrowserView::~QKFileBrowserView() = default;

QString QKFileBrowserView::displayName() const
{
    return QFileInfo(filename()).fileName();
}

QByteArray QKFileBrowserView::fileBytes() const
{
    // Bare bytes fail the wrapper check and are returned as they are, so callers need not know how
    // the note was made.
    if (const auto wrapper = QKFileWrapper::wrapperWithSerializedRepresentation(data()))
        return wrapper->contents;
    return data();
}

qint64 QKFileBrowserView::fileSize() const
{
    // A linked file's size comes from the file system, without reading its contents.
    return isLinked() ? QFileInfo(filename()).size() : fileBytes().size();
}

QString QKFileBrowserView::pathToOpen() const
{
    if (isLinked())
        return filename();
    const QString name = displayName();
    const QString folder = platform::temporaryFolder();
    if (name.isEmpty() || folder.isEmpty())
        return {};
    // displayName has dropped the directories, so a note named "docs/a.txt" is written as "a.txt"
    // directly in the folder, replacing an earlier copy of that name.
    QFile copy(QDir(folder).filePath(name));
    const QByteArray bytes = fileBytes();
    // A write that accepts fewer bytes than given counts as a failure, like a failed open.
    if (!copy.open(QIODevice::WriteOnly | QIODevice::Truncate) || copy.write(bytes) != bytes.size())
        return {};
    // The QFile closes as it leaves scope, so the copy is flushed before the caller opens the
    // path.
    return copy.fileName();
}

bool QKFileBrowserView::openFile() const
{
    const QString path = pathToOpen();
    return !path.isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool QKFileBrowserView::revealFile() const
{
    const QString path = pathToOpen();
    return !path.isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

void QKFileBrowserView::reload()
{
    _name->setText(displayName());
    _size->setText(filename().isEmpty() ? QString() : QLocale().formattedDataSize(fileSize()));
    _reveal->setEnabled(!filename().isEmpty());
    _open->setEnabled(!filename().isEmpty());
}
