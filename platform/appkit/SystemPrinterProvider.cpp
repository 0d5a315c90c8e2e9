// Installed printers through Qt's printer information.
#include "platform/appkit/SystemPrinterProvider.h"

#include <QPrinterInfo>

namespace platform {

QList<Printer> SystemPrinterProvider::printers() const
{
    QList<Printer> printers;
    for (const QString& name : QPrinterInfo::availablePrinterNames())
        printers.append(Printer(name, QPrinterInfo::printerInfo(name).makeAndModel()));
    return printers;
}

QString SystemPrinterProvider::defaultPrinterName() const
{
    return QPrinterInfo::defaultPrinterName();
}

} // namespace platform
