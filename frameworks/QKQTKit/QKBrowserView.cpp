// Kind view base.
#include "frameworks/QKQTKit/QKBrowserView.h"

#include <QFile>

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
    QFile file(_filename);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void QKBrowserView::setScale(double scale)
{
    if (scale <= 0 || qFuzzyCompare(scale, _scale))
        return;
    _scale = scale;
    reload();
}
