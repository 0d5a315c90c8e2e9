/*
 * Checks the printer look-ups by name, type and default against a fake provider with a fixed list,
 * which the fixture installs before each test and takes out afterwards.
 */
#include "platform/appkit/Printers.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

class FakePrinters : public PrinterProvider {
public:
    QList<Printer> printers() const override
    {
        // The names are not in alphabetical order, so a sorted result would show. Two printers
        // share a type, which must be listed once.
        return { Printer("Zeta Laser", "HP LaserJet 4000"), Printer("Labels", "DYMO LabelWriter 450"),
            Printer("Alpha", ""), Printer("Labels 2", "DYMO LabelWriter 450"), Printer("Brother", "QL-700") };
    }
    QString defaultPrinterName() const override { return defaultName; }

    QString defaultName = "Alpha";
};

class PrintersTest : public testing::Test {
protected:
    void SetUp() override { Printers::setProvider(fake); }
    // The provider is set for the whole class, so a fake left behind would reach later tests.
    void TearDown() override { Printers::setProvider(nullptr); }

    std::shared_ptr<FakePrinters> fake = std::make_shared<FakePrinters>();
};

} // namespace

TEST_F(PrintersTest, NamesKeepTheSystemsOrder)
{
    EXPECT_EQ(
        Printers::printerNames(), QStringList({ "Zeta Laser", "Labels", "Alpha", "Labels 2", "Brother" }));
}

TEST_F(PrintersTest, TypesAreDistinctKnownOnesInOrder)
{
    EXPECT_EQ(
        Printers::printerTypes(), QStringList({ "HP LaserJet 4000", "DYMO LabelWriter 450", "QL-700" }));
    // Two printers have this type, and the first in the provider's order is returned.
    EXPECT_EQ(Printers::printerWithType("DYMO LabelWriter 450").name(), "Labels");
    EXPECT_TRUE(Printers::printerWithType("").isNull());
    EXPECT_TRUE(Printers::printerWithType("Epson").isNull());
}

TEST_F(PrintersTest, LookUpByName)
{
    EXPECT_EQ(Printers::printerWithName("Brother"), Printer("Brother", "QL-700"));
    // Names are compared with their case.
    EXPECT_TRUE(Printers::printerWithName("brother").isNull());
    EXPECT_EQ(Printers::defaultPrinter().name(), "Alpha");
    fake->defaultName = "";
    EXPECT_TRUE(Printers::defaultPrinter().isNull());
    // A default name that no printer carries gives a null printer.
    fake->defaultName = "Gone";
    EXPECT_TRUE(Printers::defaultPrinter().isNull());
}
