// JPEG files written row by row through libjpeg.
#include "platform/graphics/BandedImageWriter.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace platform {

namespace {

// Compresses successive bands of rows into one JPEG file, so the writer never holds the whole
// picture. The factory opens the file and hands it over; after that the calls run beginPage,
// writeRows for each band from the top, endPage and finish, all on one libjpeg compressor. libjpeg
// reports fatal errors through error_exit, which jumps back into the method that called the
// library. Each of those methods sets its own jump point, because one set earlier is no longer
// valid once its method has returned.
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

// The cast works because base is the first member of ErrorManager. libjpeg expects error_exit not
// to return, hence the jump.
[[noreturn]] void jumpOnError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

class JPEGBandedWriter : public BandedImageWriter {
public:
    JPEGBandedWriter(FILE* file, QString path, double quality)
        : _file(file)
        , _path(std::move(path))
        , _quality(quality)
    {
        _jpeg.err = jpeg_std_error(&_errors.base);
        _errors.base.error_exit = jumpOnError;
        jpeg_create_compress(&_jpeg);
    }
    ~JPEGBandedWriter() override
    {
        jpeg_destroy_compress(&_jpeg);
        if (_file)
            std::fclose(_file);
    }

    bool supportsPages() const override { return false; }

    bool beginPage(QSize pixels, double dotsPerInch, Error* error) override
    {
        if (setjmp(_errors.jump))
            return bandedWriteFailed(_path, error);
        jpeg_stdio_dest(&_jpeg, _file);
        _jpeg.image_width = JDIMENSION(pixels.width());
        _jpeg.image_height = JDIMENSION(pixels.height());
        _jpeg.input_components = 3;
        _jpeg.in_color_space = JCS_RGB;
        // The defaults depend on in_color_space, so that is set first; quality and density come
        // afterwards because this call would overwrite them.
        jpeg_set_defaults(&_jpeg);
        // A quality of 0.85 becomes 85; TRUE keeps the quantization tables within baseline JPEG.
        jpeg_set_quality(&_jpeg, int(std::lround(std::clamp(_quality, 0.0, 1.0) * 100)), TRUE);
        _jpeg.density_unit = 1; // dots per inch
        const auto density = UINT16(std::clamp(std::lround(dotsPerInch), 1L, 65535L));
        _jpeg.X_density = density;
        _jpeg.Y_density = density;
        _jpeg.write_JFIF_header = TRUE;
        jpeg_start_compress(&_jpeg, TRUE);
        return true;
    }

    bool writeRows(const QImage& band, Error* error) override
    {
        // Converted before setjmp, so that rgb is alive at the jump point and is destroyed
        // normally on the error return.
        const QImage rgb = band.convertToFormat(QImage::Format_RGB888);
        if (setjmp(_errors.jump))
            return bandedWriteFailed(_path, error);
        // Rows beyond the announced height are dropped.
        for (int y = 0; y < rgb.height() && _jpeg.next_scanline < _jpeg.image_height; ++y) {
            JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(y));
            jpeg_write_scanlines(&_jpeg, &row, 1);
        }
        return true;
    }

    bool endPage(Error* error) override
    {
        if (setjmp(_errors.jump))
            return bandedWriteFailed(_path, error);
        jpeg_finish_compress(&_jpeg);
        return true;
    }

    bool finish(Error* error) override
    {
        // The file is given up before closing, so the destructor does not close it a second time.
        FILE* file = _file;
        _file = nullptr;
        return closePictureFile(file, _path, error);
    }

private:
    FILE* _file;
    QString _path;
    double _quality;
    jpeg_compress_struct _jpeg {};
    ErrorManager _errors {};
};

} // namespace

std::unique_ptr<BandedImageWriter> makeJPEGWriter(const QString& path, double quality, Error* error)
{
    FILE* file = openPictureFile(path, error);
    if (!file)
        return nullptr;
    return std::make_unique<JPEGBandedWriter>(file, path, quality);
}

} // namespace platform
