// Printer look-ups over the current provider.
#include "platform/appkit/Printers.h"

#include "platform/appkit/SystemPrinterProvider.h"

namespace platform {

namespace {

// Handing out the pointer itself by reference lets setProvider() swap it in place; the system
// provider is built on the first call, not at program start.
std::shared_ptr<PrinterProvider>& currentProvider()
{
    static std::shared_ptr<PrinterProvider> provider = std::make_shared<SystemPrinterProvider>();
    return provider;
}

} // namespace

void Printers::setProvider(std::shared_ptr<PrinterProvider> provider)
{
    // Null becomes a fresh system provider, so provider() can dereference without a check. A
    // reference obtained from provider() earlier may dangle after this assignment.
    currentProvider() = provider ? std::move(provider) : std::make_shared<SystemPrinterProvider>();
}

PrinterProvider& Printers::provider()
{
    return *currentProvider();
}

QStringList Printers::printerNames()
{
    QStringList names;
    for (const Printer& printer : provider().printers())
        names.append(printer.name());
    return names;
}

QStringList Printers::printerTypes()
{
    QStringList types;
    for (const Printer& printer : provider().printers()) {
        // Types "A", "", "B", "A" give "A", "B": unknown types are skipped and repeats dropped.
        if (!printer.type().isEmpty() && !types.contains(printer.type()))
            types.append(printer.type());
    }
    return types;
}

Printer Printers::printerWithName(const QString& name)
{
    for (const Printer& printer : provider().printers()) {
        if (printer.name() == name)
            return printer;
    }
    return {};
}

Printer Printers::printerWithType(const QString& type)
{
    // Printers of unknown type have an empty type, so an empty search would otherwise match the
    // first of them.
    if (type.isEmpty())
        return {};
    for (const Printer& printer : provider().printers()) {
        if (printer.type() == type)
            return printer;
    }
    return {};
}

Printer Printers::defaultPrinter()
{
    const QString name = provider().defaultPrinterName();
    // A default name that matches no installed printer also ends as a null printer.
    return name.isEmpty() ? Printer() : printerWithName(name);
}

QList<PrinterPageSize> Printers::pageSizes(const Printer& printer)
{
    if (printer.isNull())
        return {};
    return provider().pageSizes(printer);
}

} // namespace platform
