// PNG files written row by row through libpng.
#include "platform/graphics/BandedImageWriter.h"

#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>

namespace platform {

namespace {

// One picture per file: beginPage writes the header, writeRows adds bands from top to bottom, then
// endPage and finish follow. libpng reports errors by longjmp, so each method that writes through
// it sets its own jump point first; jumping to one set by a method that has already returned would
// be undefined.
class PNGBandedWriter : public BandedImageWriter {
public:
    PNGBandedWriter(FILE* file, QString path)
        : _file(file)
        , _path(std::move(path))
    {
        _png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        _info = _png ? png_create_info_struct(_png) : nullptr;
    }
    ~PNGBandedWriter() override
    {
        if (_png)
            png_destroy_write_struct(&_png, &_info);
        if (_file)
            std::fclose(_file);
    }

    bool supportsPages() const override { return false; }

    bool beginPage(QSize pixels, double dotsPerInch, Error* error) override
    {
        // Either structure is null when libpng could not create it; a second page is refused as
        // well.
        if (!_png || !_info || _started)
            return bandedWriteFailed(_path, error);
        if (setjmp(png_jmpbuf(_png)))
            return bandedWriteFailed(_path, error);
        _started = true;
        png_init_io(_png, _file);
        png_set_IHDR(_png, _info, png_uint_32(pixels.width()), png_uint_32(pixels.height()), 8, PNG_COLOR_TYPE_RGB,
            PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // PNG stores whole pixels per metre: 300 dpi gives 11811, 72 dpi gives 2835.
        const auto perMeter = png_uint_32(std::lround(dotsPerInch / 0.0254));
        png_set_pHYs(_png, _info, perMeter, perMeter, PNG_RESOLUTION_METER);
        png_write_info(_png, _info);
        _height = pixels.height();
        return true;
    }

    bool writeRows(const QImage& band, Error* error) override
    {
        const QImage rgb = band.convertToFormat(QImage::Format_RGB888);
        if (setjmp(png_jmpbuf(_png)))
            return bandedWriteFailed(_path, error);
        // _row counts on from band to band, and rows past the height given to beginPage are
        // dropped, because the header has announced that many and no more.
        for (int y = 0; y < rgb.height() && _row < _height; ++y, ++_row)
            png_write_row(_png, const_cast<png_bytep>(rgb.constScanLine(y)));
        return true;
    }

    bool endPage(Error* error) override
    {
        if (setjmp(png_jmpbuf(_png)))
            return bandedWriteFailed(_path, error);
        png_write_end(_png, _info);
        return true;
    }

    bool finish(Error* error) override
    {
        FILE* file = _file;
        // Cleared before closing so that the destructor does not close the file a second time.
        _file = nullptr;
        return closePictureFile(file, _path, error);
    }

private:
    FILE* _file;
    QString _path;
    png_structp _png = nullptr;
    png_infop _info = nullptr;
    bool _started = false;
    int _height = 0;
    int _row = 0;
};

} // namespace

std::unique_ptr<BandedImageWriter> makePNGWriter(const QString& path, Error* error)
{
    FILE* file = openPictureFile(path, error);
    if (!file)
        return nullptr;
    return std::make_unique<PNGBandedWriter>(file, path);
}

} // namespace platform
