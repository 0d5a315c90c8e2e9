// EPS pictures: bounding boxes from the comments, drawing through their PDF conversion.
#include "platform/graphics/EPSImageRep.h"

#include "platform/graphics/BitmapReading.h"
#include "platform/graphics/ImageConverters.h"
#include "platform/graphics/ImageFormat.h"

#include <QList>

namespace platform {

// Gives the first usable rectangle, or a null one when no line qualifies. The keys form the outer
// loop, so a valid high-resolution box wins even when it stands below the plain one.
QRectF EPSImageRep::boundingBoxOfPostScript(const QByteArray& postScript)
{
    // The comments belong to the header, which is short.
    const QList<QByteArray> lines = postScript.left(64 * 1024).split('\n');
    QRectF box;
    for (const char* key : { "%%HiResBoundingBox:", "%%BoundingBox:" }) {
        for (const QByteArray& raw : lines) {
            // Trimming also removes the carriage return that CRLF line ends leave after the split.
            const QByteArray line = raw.trimmed();
            if (!line.startsWith(key))
                continue;
            const QList<QByteArray> numbers = line.mid(qstrlen(key)).simplified().split(' ');
            // A deferred "(atend)" value is one word and is passed over here.
            if (numbers.size() != 4)
                continue;
            bool ok[4];
            const double llx = numbers[0].toDouble(&ok[0]), lly = numbers[1].toDouble(&ok[1]);
            const double urx = numbers[2].toDouble(&ok[2]), ury = numbers[3].toDouble(&ok[3]);
            // Corners become origin and size: "10 20 110 70" gives x 10, y 20, width 100, height
            // 50. Reversed or zero-sized boxes are skipped and the search goes on.
            if (ok[0] && ok[1] && ok[2] && ok[3] && urx > llx && ury > lly) {
                box = QRectF(llx, lly, urx - llx, ury - lly);
                break;
            }
        }
        if (!box.isEmpty())
            return box;
    }
    return box;
}

std::shared_ptr<EPSImageRep> EPSImageRep::imageRepWithData(const QByteArray& data, Error* error)
{
    const QByteArray postScript = postScriptOfEPS(data);
    const QRectF box = boundingBoxOfPostScript(postScript);
    // Checked before the conversion, so data without a box never cost a converter run.
    if (box.isEmpty()) {
        setError(error,
            Error::withDescription(ImageErrorDomain, ImageUnreadable, "The EPS data has no bounding box."));
        return nullptr;
    }
    const std::optional<QByteArray> pdfData = convertEPSToPDF(postScript, error);
    if (!pdfData)
        return nullptr;
    std::shared_ptr<PDFImageRep> pdf = PDFImageRep::imageRepWithData(*pdfData, error);
    if (!pdf)
        return nullptr;
    // The private constructor is out of reach of make_shared. The PDF must not be null here, since
    // the accessors dereference it unchecked.
    return std::shared_ptr<EPSImageRep>(new EPSImageRep(data, box, std::move(pdf)));
}

EPSImageRep::EPSImageRep(QByteArray data, QRectF boundingBox, std::shared_ptr<PDFImageRep> pdf)
    : _data(std::move(data))
    , _boundingBox(boundingBox)
    , _pdf(std::move(pdf))
{
}

} // namespace platform
