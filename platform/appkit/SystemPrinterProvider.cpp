// Installed printers as CUPS lists them, with the make and model it reports.
#include "platform/appkit/SystemPrinterProvider.h"

#include "platform/foundation/FileOperations.h"

#include <QFile>

#include <cups/cups.h>
#include <cups/ppd.h>

#include <ctime>

namespace platform {

namespace {

// "printer", or "printer/instance" for a saved set of options of a printer.
QString nameOf(const cups_dest_t& dest)
{
    const QString name = QString::fromLocal8Bit(dest.name);
    return dest.instance ? name + QLatin1Char('/') + QString::fromLocal8Bit(dest.instance) : name;
}

// The destinations of the print system, freed when they go.
class Destinations {
public:
    Destinations()
        : _count(cupsGetDests2(CUPS_HTTP_DEFAULT, &_dests))
    {
    }
    ~Destinations() { cupsFreeDests(_count, _dests); }
    Destinations(const Destinations&) = delete;
    Destinations& operator=(const Destinations&) = delete;

    const cups_dest_t* begin() const { return _dests; }
    const cups_dest_t* end() const { return _dests + _count; }

private:
    cups_dest_t* _dests = nullptr;
    int _count = 0;
};

} // namespace

QList<Printer> SystemPrinterProvider::printers() const
{
    QList<Printer> printers;
    for (const cups_dest_t& dest : Destinations()) {
        const char* model = cupsGetOption("printer-make-and-model", dest.num_options, dest.options);
        printers.append(Printer(nameOf(dest), model ? QString::fromUtf8(model) : QString()));
    }
    return printers;
}

QString SystemPrinterProvider::defaultPrinterName() const
{
    // CUPS marks the user's choice (LPDEST, PRINTER, lpoptions) or the server's default.
    for (const cups_dest_t& dest : Destinations()) {
        if (dest.is_default)
            return nameOf(dest);
    }
    return {};
}

QList<PrinterPageSize> SystemPrinterProvider::pageSizes(const Printer& printer) const
{
    // A saved instance shares its printer's description.
    const QByteArray queue = printer.name().section(QLatin1Char('/'), 0, 0).toLocal8Bit();
    char path[1024] = "";
    time_t modified = 0;
    // CUPS calls its PPD functions deprecated; the description is still where
    // a driver names its papers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    const http_status_t status
        = cupsGetPPD3(CUPS_HTTP_DEFAULT, queue.constData(), &modified, path, sizeof path);
#pragma GCC diagnostic pop
    if (status != HTTP_STATUS_OK || path[0] == '\0')
        return {};
    // A description is text of some hundred kilobytes; larger ones are refused.
    constexpr qint64 maximumSize = 16 * 1024 * 1024;
    const std::optional<QByteArray> text
        = readRegularFile(QString::fromLocal8Bit(path), maximumSize, nullptr);
    QFile::remove(QString::fromLocal8Bit(path)); // CUPS made a temporary copy for us
    return text ? pageSizesFromPPD(*text) : QList<PrinterPageSize>();
}

} // namespace platform
