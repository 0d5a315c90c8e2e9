// One-page PDF documents made in tests: pictures to read and output to check.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QPainter>
#include <QPdfWriter>
#include <QSizeF>

#include <functional>

namespace testing_support {

// A page of the size in points, drawn by draw with one unit a point.
inline QByteArray pdfPage(QSizeF size, const std::function<void(QPainter&)>& draw)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(size, QPageSize::Point));
    writer.setPageMargins({});
    writer.setResolution(72);
    QPainter painter(&writer);
    draw(painter);
    painter.end();
    return data;
}

} // namespace testing_support
