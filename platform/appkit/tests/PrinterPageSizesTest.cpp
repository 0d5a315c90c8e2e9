/*
 * Feeds printer description text to pageSizesFromPPD and checks the paper names and dimensions it
 * returns, for a normal description, for text that yields nothing and for a very long one.
 */
#include "platform/appkit/PrinterPageSizes.h"


#include <gtest/gtest.h>

using namespace platform;

namespace {

TEST(PrinterPageSizes, NamesInTheirOrderWithTheirDimensions)
{
    // The result follows the order of the PageSize entries, so 62x29 comes first although its
    // dimension is listed second. Its repeated entry adds nothing, and Broken is dropped because
    // its dimension is 0 by -5.
    const QByteArray ppd = R"(*PPD-Adobe: "4.3"
*ModelName: "Brother QL-570"
*OpenUI *PageSize/Media Size: PickOne
*DefaultPageSize: 62x29
*PageSize 62x29/62mm x 29mm: "<</PageSize[176 82]>>setpagedevice"
*PageSize 29x90/29mm x 90mm: "<</PageSize[82 255]>>setpagedevice"
*PageSize Broken/No dimension: ""
*PageSize 62x29/Again: ""
*CloseUI: *PageSize
*PageRegion 62x29/62mm x 29mm: ""
*DefaultPaperDimension: 62x29
*PaperDimension 29x90/29mm x 90mm: "82.2  255.1"
*PaperDimension 62x29/62mm x 29mm: "176 82.2"
*PaperDimension Broken/No dimension: "0 -5"
)";
    const QList<PrinterPageSize> sizes = pageSizesFromPPD(ppd);
    ASSERT_EQ(sizes.size(), 2);
    EXPECT_EQ(sizes[0], (PrinterPageSize { "62x29", QSizeF(176, 82.2) }));
    EXPECT_EQ(sizes[1], (PrinterPageSize { "29x90", QSizeF(82.2, 255.1) }));
}

TEST(PrinterPageSizes, NothingFromTextThatIsNoDescription)
{
    EXPECT_TRUE(pageSizesFromPPD("").isEmpty());
    EXPECT_TRUE(pageSizesFromPPD("\x89PNG\r\n\x1a\n*PageSize").isEmpty());
    // These entries are well formed and match by name, but a width of 1e9 is refused.
    EXPECT_TRUE(pageSizesFromPPD("*PageSize A4/A4: \"\"\n*PaperDimension A4/A4: \"1e9 5\"\n").isEmpty());
}

// Read quadratically, this took hours.
TEST(PrinterPageSizes, ADescriptionOfAQuarterMillionPapersIsReadWhole)
{
    QByteArray ppd;
    constexpr int count = 250000;
    for (int i = 0; i < count; ++i)
        ppd += "*PageSize P" + QByteArray::number(i) + "/Paper: \"\"\n";
    // The dimensions follow after all the names, so each has to find its name without a search
    // through the list.
    for (int i = 0; i < count; ++i)
        ppd += "*PaperDimension P" + QByteArray::number(i) + "/Paper: \"100 200\"\n";
    const QList<PrinterPageSize> sizes = pageSizesFromPPD(ppd);
    ASSERT_EQ(sizes.size(), count);
    EXPECT_EQ(sizes.last(), (PrinterPageSize { "P249999", QSizeF(100, 200) }));
}

} // namespace
