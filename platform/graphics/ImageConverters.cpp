// EPS and Photoshop conversions. Ghostscript runs with -dSAFER and sends the
// PostScript's own output to standard error, or it would corrupt the PDF;
// ImageMagick is made to read Photoshop data only, and both keep their
// temporary files in our private temporary folder.
#include "platform/graphics/ImageConverters.h"

#include "platform/foundation/StandardFolders.h"

namespace platform {

namespace {

struct Programs {
    QString ghostscript = QStringLiteral("gs");
    QString imageMagick = QStringLiteral("convert");
    ConverterLimits limits;
};

Programs& programs()
{
    static Programs current;
    return current;
}

std::optional<QByteArray> convert(ConverterProcess process, const QByteArray& data, Error* error)
{
    const QString temporary = temporaryFolder(error);
    if (temporary.isEmpty())
        return std::nullopt;
    process.setEnvironmentValue("TMPDIR", temporary);
    process.setEnvironmentValue("MAGICK_TEMPORARY_PATH", temporary);
    return process.run(data, error);
}

} // namespace

std::optional<QByteArray> convertEPSToPDF(const QByteArray& eps, Error* error)
{
    const QStringList arguments { "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pdfwrite", "-dEPSCrop",
        "-sstdout=%stderr", "-sOutputFile=-", "-" };
    return convert(ConverterProcess(programs().ghostscript, arguments, programs().limits), eps, error);
}

std::optional<QByteArray> convertPSDToPNG(const QByteArray& psd, Error* error)
{
    const QStringList arguments { "psd:-[0]", "-colorspace", "sRGB", "png:-" };
    return convert(ConverterProcess(programs().imageMagick, arguments, programs().limits), psd, error);
}

void setConverterProgramsForTesting(
    const QString& ghostscript, const QString& imageMagick, ConverterLimits limits)
{
    programs().ghostscript = ghostscript.isEmpty() ? QStringLiteral("gs") : ghostscript;
    programs().imageMagick = imageMagick.isEmpty() ? QStringLiteral("convert") : imageMagick;
    programs().limits = limits;
}

} // namespace platform
