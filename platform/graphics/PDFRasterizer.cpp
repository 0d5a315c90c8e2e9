/*
 * Exports PDF pages as bitmaps in two stages. First writePages opens the document, checks the
 * resolution and renders into temporary files beside the targets, with one writer for each output
 * file; then a second loop moves the finished files to their final names. renderPage gives one
 * page to a writer as beginPage, rows from top to bottom and endPage, and the writer's finish has
 * to follow its last page. The list of temporaries is what ties the stages together: a failure
 * while rendering removes whatever it names.
 */
#include "platform/graphics/PDFRasterizer.h"

#include "platform/foundation/FileOperations.h"

#include <QDir>
#include <QFileInfo>

#include <poppler-qt6.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace platform {

namespace {

bool renderPage(Poppler::Page& page, double dotsPerInch, BandedImageWriter& writer, Error* error)
{
    const QSize pixels = PDFRasterizer::pixelSize(page.pageSizeF(), dotsPerInch);
    if (pixels.isEmpty()) {
        setError(error, posixError(EINVAL, QStringLiteral("A page has no size at %2 dpi."), QString::number(dotsPerInch)));
        return false;
    }
    if (!writer.beginPage(pixels, dotsPerInch, error))
        return false;
    // A band gets as many 4-byte-per-pixel rows as fit the limit. At 2480 pixels wide a row takes
    // 9920 bytes, so a band is 3382 rows and a page 3508 high comes as bands of 3382 and 126. The
    // minimum of 1 keeps the loop advancing when a single row exceeds the limit.
    const int bandHeight = int(std::max<qint64>(1, PDFRasterizer::maximumBandBytes / (qint64(pixels.width()) * 4)));
    for (int top = 0; top < pixels.height(); top += bandHeight) {
        const int rows = std::min(bandHeight, pixels.height() - top);
        const QImage band = page.renderToImage(dotsPerInch, dotsPerInch, 0, top, pixels.width(), rows);
        if (band.isNull() || band.width() != pixels.width() || band.height() != rows) {
            setError(error, posixError(ENOMEM, QStringLiteral("A page could not be rendered at %2 dpi."),
                                QString::number(dotsPerInch)));
            return false;
        }
        if (!writer.writeRows(band, error))
            return false;
    }
    return writer.endPage(error);
}

void removeAll(const QStringList& paths)
{
    for (const QString& path : paths)
        removeItemAtPath(path);
}

} // namespace

QSize PDFRasterizer::pixelSize(QSizeF points, double dotsPerInch)
{
    // 612 by 792 points at 150 dpi give 1275 by 1650 pixels. A tiny page can round to 0, which
    // renderPage refuses.
    return { int(std::lround(points.width() * dotsPerInch / 72.0)), int(std::lround(points.height() * dotsPerInch / 72.0)) };
}

QString PDFRasterizer::pagePath(const QString& path, qsizetype index, qsizetype count)
{
    if (count <= 1)
        return path;
    const QFileInfo info(path);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    // The index counts from 0 and the names from 1; only the last suffix is split off, so page 0
    // of several for "a.b.png" goes to "a.b-1.png".
    return info.dir().filePath(info.completeBaseName() + QLatin1Char('-') + QString::number(index + 1) + suffix);
}

std::optional<QStringList> PDFRasterizer::writePages(const QString& pdfPath, double dotsPerInch,
    const BandedImageOptions& options, const QString& path, Error* error)
{
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(pdfPath);
    if (!document || document->isLocked() || document->numPages() < 1) {
        setError(error, posixError(EINVAL, QStringLiteral("%2 holds no pages."), pdfPath));
        return std::nullopt;
    }
    // Written as a negation so that NaN is refused too.
    if (!(dotsPerInch > 0) || dotsPerInch > 10000) {
        setError(error, posixError(EINVAL, QStringLiteral("%2 dpi is no resolution."), QString::number(dotsPerInch)));
        return std::nullopt;
    }
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);

    const int pages = document->numPages();
    const bool onePerFile = options.format != BandedImageFormat::TIFF;
    const int files = onePerFile ? pages : 1;
    QStringList written;
    QStringList finals;
    for (int file = 0; file < files; ++file) {
        const QString final = onePerFile ? pagePath(path, file, pages) : path;
        const QString temporary = siblingTemporaryPath(final, QStringLiteral("export"));
        // Listed before the writer is created, so a failed creation is cleaned up as well.
        written.append(temporary);
        finals.append(final);
        std::unique_ptr<BandedImageWriter> writer = BandedImageWriter::create(temporary, options, error);
        if (!writer) {
            removeAll(written);
            return std::nullopt;
        }
        const int first = onePerFile ? file : 0;
        const int last = onePerFile ? file : pages - 1;
        for (int index = first; index <= last; ++index) {
            std::unique_ptr<Poppler::Page> page(document->page(index));
            if (!page || !renderPage(*page, dotsPerInch, *writer, error)) {
                // The writer goes first, so none is still alive on a file being removed.
                writer.reset();
                removeAll(written);
                return std::nullopt;
            }
        }
        if (!writer->finish(error)) {
            writer.reset();
            removeAll(written);
            return std::nullopt;
        }
    }
    // Reached only when every page has rendered, so a rendering failure replaces no existing file.
    for (qsizetype i = 0; i < written.size(); ++i) {
        const std::optional<QString> replaced = replaceItem(written[i], finals[i], error);
        if (!replaced) {
            removeAll(written.mid(i));
            return std::nullopt;
        }
        if (!replaced->isEmpty())
            removeItemAtPath(*replaced);
    }
    return finals;
}

} // namespace platform
