// The installed printers, by name and by type, in the system's order.
#pragma once

#include "platform/appkit/Printer.h"
#include "platform/appkit/PrinterProvider.h"

#include <QStringList>

#include <memory>

namespace platform {

class Printers {
public:
    // Replaces where printers come from; nullptr returns to the system.
    static void setProvider(std::shared_ptr<PrinterProvider> provider);
    static PrinterProvider& provider();

    static QStringList printerNames();
    // The distinct known types in the order of their first printer.
    static QStringList printerTypes();
    // A null printer when no installed printer matches.
    static Printer printerWithName(const QString& name);
    // The first printer of that type.
    static Printer printerWithType(const QString& type);
    static Printer defaultPrinter();
    // The "PageSize" papers of the printer's description, in its order.
    static QList<PrinterPageSize> pageSizes(const Printer& printer);
};

} // namespace platform
