// One-page PDF documents made in tests: pictures to read and output to check.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QPainter>
#include <QPdfWriter>
#include <QSizeF>

#include <functional>

namespace testing_support {

// A page of the size in points, drawn by draw with one unit a point on a
// writer of the resolution.
inline QByteArray pdfPage(QSizeF size, const std::function<void(QPainter&)>& draw, int resolution = 72)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(size, QPageSize::Point));
    writer.setPageMargins({});
    writer.setResolution(resolution);
    QPainter painter(&writer);
    painter.scale(resolution / 72.0, resolution / 72.0);
    draw(painter);
    painter.end();
    return data;
}

} // namespace testing_support
