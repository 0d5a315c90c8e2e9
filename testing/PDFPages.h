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

// Every compressed stream of the document inflated, one after the other: the
// drawing of its pages among them.
inline QByteArray pdfPageContent(const QByteArray& pdf)
{
    QByteArray content;
    qsizetype at = 0;
    while ((at = pdf.indexOf("/FlateDecode", at)) >= 0) {
        const qsizetype start = pdf.indexOf("stream\n", at);
        const qsizetype end = start < 0 ? -1 : pdf.indexOf("endstream", start);
        if (end < 0)
            break;
        // qUncompress reads the inflated size (a bound is enough) before the zlib data.
        QByteArray packed(4, '\0');
        packed[1] = '\x10';
        packed.append(pdf.mid(start + 7, end - start - 7));
        content.append(qUncompress(packed));
        at = end;
    }
    return content;
}

} // namespace testing_support
