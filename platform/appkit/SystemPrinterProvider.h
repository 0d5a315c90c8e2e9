// The printers the print system (CUPS) knows.
#pragma once

#include "platform/appkit/PrinterProvider.h"

namespace platform {

class SystemPrinterProvider : public PrinterProvider {
public:
    QList<Printer> printers() const override;
    QString defaultPrinterName() const override;
    // From the PPD that CUPS keeps for the printer.
    QList<PrinterPageSize> pageSizes(const Printer& printer) const override;
};

} // namespace platform
