// Pages, shared resources, page tree and catalog of a PDF being painted.
#include "platform/graphics/PDFDocumentWriter.h"

#include "platform/graphics/PDFPaintEngine.h"

#include <QDateTime>

#include <climits>
#include <cmath>

namespace platform {

// Writes a PDF while it is being painted. The paint engine gathers the current page's content;
// endPage takes it over, writes it out and keeps just the number of the page object. Fonts,
// pictures, shadings and alpha states build up across the pages, and finish puts them into the one
// resources dictionary, then writes the page tree, the catalog and the document information. The
// first page is open from the start, so newPage is called between pages and finish once after the
// last.
PDFDocumentWriter::PDFDocumentWriter(
    QIODevice& device, const QSizeF& pageSize, int resolution, const QString& title)
    : _objects(device)
    , _pageSize(pageSize)
    , _resolution(std::max(1, resolution))
    , _title(title)
    , _engine(std::make_unique<PDFPaintEngine>(*this))
{
    _objects.begin();
    // The number is taken now, while the dictionary is written in finish, when its contents are
    // complete.
    _resourcesObject = _objects.reserveObject();
}

// Defined here because destroying the engine needs the complete type, which the header only
// declares.
PDFDocumentWriter::~PDFDocumentWriter() = default;

QPaintEngine* PDFDocumentWriter::paintEngine() const
{
    return _engine.get();
}

// The dictionary text serves as the key, so alphas that agree to four significant digits share a
// state. Fill 0.5 with stroke 1 gives <</ca 0.5/CA 1>>, named A0 if it comes first. Entries are
// not removed, so the map's size yields an unused number.
QByteArray PDFDocumentWriter::alphaStateName(double fillAlpha, double strokeAlpha)
{
    const QByteArray entries = "<</ca " + QByteArray::number(fillAlpha, 'g', 4) + "/CA "
        + QByteArray::number(strokeAlpha, 'g', 4) + ">>";
    if (const auto found = _alphaNames.constFind(entries); found != _alphaNames.cend())
        return *found;
    const QByteArray name = "A" + QByteArray::number(_alphaNames.size());
    _alphaNames.insert(entries, name);
    _alphaStates += "/" + name + entries;
    return name;
}

// The result covers the writes made so far, not just this page's.
bool PDFDocumentWriter::newPage()
{
    if (_finished)
        return false;
    endPage();
    return _objects.succeeded();
}

// The page names neither its size nor its resources: it inherits both from the page tree node.
// That node has a fixed object number, so it can be named as the parent before it is written.
void PDFDocumentWriter::endPage()
{
    const QByteArray content = _engine->takePageContent();
    const int contentObject = _objects.reserveObject();
    _objects.writeStream(contentObject, {}, content);
    const int pageObject = _objects.reserveObject();
    _objects.writeObject(pageObject,
        "<</Type/Page/Parent " + QByteArray::number(PDFObjectWriter::pagesObject) + " 0 R/Contents "
            + QByteArray::number(contentObject) + " 0 R>>");
    _pageObjects.push_back(pageObject);
}

bool PDFDocumentWriter::finish()
{
    // A repeated call writes nothing and reports the outcome again.
    if (_finished)
        return _objects.succeeded();
    _finished = true;
    endPage();

    // Comes after the last page has ended, when the glyphs in use are known, and before the
    // dictionary, which needs the font object numbers.
    const QByteArray fonts = _fonts.writeFonts(_objects);
    QByteArray resources = "<</ProcSet[/PDF/Text/ImageB/ImageC]";
    if (!fonts.isEmpty())
        resources += "/Font<<" + fonts + ">>";
    if (const QByteArray images = _images.resourceEntries(); !images.isEmpty())
        resources += "/XObject<<" + images + ">>";
    if (!_alphaStates.isEmpty())
        resources += "/ExtGState<<" + _alphaStates + ">>";
    if (const QByteArray shadings = _shadings.resourceEntries(); !shadings.isEmpty())
        resources += "/Shading<<" + shadings + ">>";
    _objects.writeObject(_resourcesObject, resources + ">>");

    const auto number = [](double value) { return QByteArray::number(value, 'g', 8); };
    QByteArray kids;
    // Eight bytes hold an entry such as "123 0 R "; longer numbers merely make the array grow.
    kids.reserve(qsizetype(_pageObjects.size()) * 8);
    for (const int page : _pageObjects)
        kids += QByteArray::number(page) + " 0 R ";
    _objects.writeObject(PDFObjectWriter::pagesObject,
        "<</Type/Pages/Count " + QByteArray::number(qsizetype(_pageObjects.size())) + "/MediaBox[0 0 "
            + number(_pageSize.width()) + " " + number(_pageSize.height()) + "]/Resources "
            + QByteArray::number(_resourcesObject) + " 0 R/Kids[" + kids.trimmed() + "]>>");
    _objects.writeObject(PDFObjectWriter::catalogObject,
        "<</Type/Catalog/Pages " + QByteArray::number(PDFObjectWriter::pagesObject) + " 0 R>>");
    const int info = _objects.reserveObject();
    QByteArray infoEntries = "<<";
    if (!_title.isEmpty())
        infoEntries += "/Title" + PDFObjectWriter::stringLiteral(_title);
    infoEntries += "/CreationDate(D:"
        + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmss")).toLatin1() + "Z)>>";
    _objects.writeObject(info, infoEntries);
    _objects.finish(info);
    return _objects.succeeded();
}

// Sizes are converted from points, 72 to the inch. A width of 595 points at resolution 600 is 4958
// device units, and 210 millimetres.
int PDFDocumentWriter::metric(PaintDeviceMetric metric) const
{
    const double width = _pageSize.width();
    const double height = _pageSize.height();
    switch (metric) {
    case PdmWidth:
        return int(std::lround(width * _resolution / 72.0));
    case PdmHeight:
        return int(std::lround(height * _resolution / 72.0));
    case PdmWidthMM:
        return int(std::lround(width * 25.4 / 72.0));
    case PdmHeightMM:
        return int(std::lround(height * 25.4 / 72.0));
    case PdmNumColors:
        return INT_MAX;
    case PdmDepth:
        return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return _resolution;
    case PdmDevicePixelRatio:
        return 1;
    // Qt expects this ratio multiplied by its fixed scale, so the scale itself stands for a ratio
    // of 1.
    case PdmDevicePixelRatioScaled:
        return int(QPaintDevice::devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(metric);
    }
}

} // namespace platform
