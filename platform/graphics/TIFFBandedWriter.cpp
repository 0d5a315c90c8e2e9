// TIFF files written in strips through libtiff, one directory per page.
#include "platform/graphics/BandedImageWriter.h"

#include "platform/foundation/FileOperations.h"

#include <QFile>

#include <tiffio.h>

#include <cerrno>

namespace platform {

namespace {

// Takes ownership of an open TIFF handle and closes it in finish, or in the destructor when finish
// was not reached. For a page the order is beginPage, writeRows for the bands from top to bottom,
// then endPage.
class TIFFBandedWriter : public BandedImageWriter {
public:
    TIFFBandedWriter(TIFF* tiff, QString path, TIFFCompression compression)
        : _tiff(tiff)
        , _path(std::move(path))
        , _compression(compression)
    {
    }
    ~TIFFBandedWriter() override
    {
        // finish clears _tiff, so a finished file is not closed a second time here.
        if (_tiff)
            TIFFClose(_tiff);
    }

    bool supportsPages() const override { return true; }

    bool beginPage(QSize pixels, double dotsPerInch, Error* error) override
    {
        _width = pixels.width();
        _height = pixels.height();
        _row = 0;
        const uint16_t compression = _compression == TIFFCompression::LZW ? COMPRESSION_LZW
            : _compression == TIFFCompression::PackBits                   ? COMPRESSION_PACKBITS
                                                                          : COMPRESSION_NONE;
        // The chain stops at the first tag libtiff refuses. Width, sample size and sample count
        // come before the strip size because TIFFDefaultStripSize works it out from the bytes in a
        // row.
        const bool set = TIFFSetField(_tiff, TIFFTAG_IMAGEWIDTH, uint32_t(_width))
            && TIFFSetField(_tiff, TIFFTAG_IMAGELENGTH, uint32_t(_height))
            && TIFFSetField(_tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(8))
            && TIFFSetField(_tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3))
            && TIFFSetField(_tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB)
            && TIFFSetField(_tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG)
            && TIFFSetField(_tiff, TIFFTAG_COMPRESSION, compression)
            && TIFFSetField(_tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(_tiff, 0))
            && TIFFSetField(_tiff, TIFFTAG_XRESOLUTION, float(dotsPerInch))
            && TIFFSetField(_tiff, TIFFTAG_YRESOLUTION, float(dotsPerInch))
            && TIFFSetField(_tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        return set || bandedWriteFailed(_path, error);
    }

    bool writeRows(const QImage& band, Error* error) override
    {
        // libtiff reads 3 * _width bytes for a row, so a band must be at least as wide as the
        // page.
        const QImage rgb = band.convertToFormat(QImage::Format_RGB888);
        // _row runs on across bands, and rows beyond the page are dropped: with a height of 10 and
        // bands of 4, the third band gives rows 8 and 9 and its last two are ignored.
        for (int y = 0; y < rgb.height() && _row < _height; ++y, ++_row) {
            if (TIFFWriteScanline(_tiff, const_cast<uchar*>(rgb.constScanLine(y)), uint32_t(_row), 0) < 0)
                return bandedWriteFailed(_path, error);
        }
        return true;
    }

    // Writing the directory also starts an empty one, which is why beginPage sets the tags again
    // for the next page.
    bool endPage(Error* error) override { return TIFFWriteDirectory(_tiff) || bandedWriteFailed(_path, error); }

    bool finish(Error* error) override
    {
        TIFF* tiff = _tiff;
        _tiff = nullptr;
        TIFFFlush(tiff);
        TIFFClose(tiff);
        return true;
    }

private:
    TIFF* _tiff;
    QString _path;
    TIFFCompression _compression;
    int _width = 0;
    int _height = 0;
    int _row = 0;
};

} // namespace

std::unique_ptr<BandedImageWriter> makeTIFFWriter(const QString& path, TIFFCompression compression, Error* error)
{
    // The handlers belong to the whole process. Without them libtiff prints nothing, and failures
    // show in its return values.
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    TIFF* tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tiff) {
        // EIO is used when errno is 0, so the error does not carry the code for success.
        setError(error, posixError(errno ? errno : EIO, QStringLiteral("The picture %2 could not be created: %1"), path));
        return nullptr;
    }
    return std::make_unique<TIFFBandedWriter>(tiff, path, compression);
}

} // namespace platform
