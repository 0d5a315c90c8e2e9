// Kind view base.
#include "frameworks/QKQTKit/QKBrowserView.h"

#include "platform/foundation/FileOperations.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

// Holds the name, bytes and magnification that the kind views draw from. Each setter stores its
// value and then calls the virtual reload, where subclasses redraw; both imports end in the
// two-argument setFilename and so take the same path. None of these calls emits contentsEdited.
QKBrowserView::QKBrowserView(QWidget* parent)
    : QWidget(parent)
{
}

QKBrowserView::~QKBrowserView() = default;

void QKBrowserView::setFilename(const QString& filename, const QByteArray& data)
{
    _filename = filename;
    _data = data;
    reload();
}

QByteArray QKBrowserView::contentBytes() const
{
    if (!isLinked())
        return _data;
    // A failed read gives empty bytes, so callers cannot tell it from an empty file.
    return platform::readRegularFile(_filename, QKBrowserView::maximumFileSize).value_or(QByteArray());
}

void QKBrowserView::setScale(double scale)
{
    if (scale <= 0 || qFuzzyCompare(scale, _scale))
        return;
    _scale = scale;
    reload();
}

bool QKBrowserView::importFromFile(const QString& path)
{
    // The file is read even when only its path will be kept, so an unreadable one is refused in
    // both modes.
    std::optional<QByteArray> data = platform::readRegularFile(path, maximumFileSize);
    if (!data)
        return false;
    if (_importsLinked)
        setFilename(QFileInfo(path).absoluteFilePath(), QByteArray());
    else
        setFilename(path, *data);
    return true;
}

bool QKBrowserView::importImage(const QImage& image, const QString& title)
{
    if (image.isNull())
        return false;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return false;
    setFilename(title + QStringLiteral(".png"), bytes);
    return true;
}

void QKBrowserView::setFilename(const QString& filename)
{
    // A linked file's name is also the path to its bytes, so a new name would point the view
    // elsewhere.
    if (isLinked())
        return;
    _filename = filename;
    reload();
}
