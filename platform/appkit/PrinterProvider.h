// Where the list of installed printers comes from: the system, or a list
// that tests set up.
#pragma once

#include "platform/appkit/Printer.h"
#include "platform/appkit/PrinterPageSizes.h"

#include <QList>

namespace platform {

class PrinterProvider {
public:
    virtual ~PrinterProvider() = default;
    // The installed printers in the system's order.
    virtual QList<Printer> printers() const = 0;
    // Empty when the system names no default.
    virtual QString defaultPrinterName() const = 0;
    // The named papers of the printer's description; none when it has none.
    virtual QList<PrinterPageSize> pageSizes(const Printer& printer) const
    {
        (void)printer;
        return {};
    }
};

} // namespace platform
