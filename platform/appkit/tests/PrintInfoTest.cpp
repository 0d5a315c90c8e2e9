/*
 * Checks paper sizes, orientation, margins and scaling of a print info, and its archiving in the
 * keyed and non-keyed formats. Paper sizes are in points and are reported as turned by the
 * orientation. Setters that refuse a value return false and leave the object as it was, which is
 * checked by comparing with a fresh one. The archive tests start from one fully customised object
 * and either read it back whole or damage one field at a time.
 */
#include "platform/appkit/PrintInfo.h"

#include "platform/foundation/PropertyList.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace platform;

namespace {

// The metric papers have no whole number of points, so sizes are compared with a small tolerance.
void expectSize(const QSizeF& actual, double width, double height)
{
    EXPECT_NEAR(actual.width(), width, 1e-6);
    EXPECT_NEAR(actual.height(), height, 1e-6);
}

// Sets values that are meant to be told apart after a round trip, with a different margin on each
// side, so that a mixed-up or dropped field shows. The zero top margin is a valid value.
PrintInfo customPrintInfo()
{
    PrintInfo info;
    info.setPaperName("A4");
    info.setOrientation(PaperOrientation::Landscape);
    info.setLeftMargin(10);
    info.setRightMargin(11.5);
    info.setTopMargin(0);
    info.setBottomMargin(12);
    info.setScalingFactor(0.75);
    info.setPrinter(Printer("Office", "Brother QL-700"));
    info.setHorizontalPagination(PrintingPaginationMode::Fit);
    info.setVerticalPagination(PrintingPaginationMode::Clip);
    info.setHorizontallyCentered(false);
    info.dictionary().insert(PrintCopies, 3);
    info.dictionary().insert("Job Name", "Labels");
    return info;
}

// Rewrites one field of the archived print info object.
QByteArray withField(const QByteArray& archive, const QString& key, const QVariant& value)
{
    // The maps are copies, so the changed "$top" has to be put back into the root before the
    // archive is written again.
    QVariantMap root = propertyListFromData(archive).toMap();
    QVariantMap top = root.value("$top").toMap();
    // An invalid variant means the field is to be removed, which makes an archive with the key
    // missing.
    if (value.isValid())
        top.insert(key, value);
    else
        top.remove(key);
    root.insert("$top", top);
    return dataFromPropertyList(root, PropertyListFormat::Binary);
}

} // namespace

TEST(PrintInfo, NamedPapersHaveExactSizesInPoints)
{
    // Metric papers are converted at 72 points to 25.4 mm. The 210 mm width of A4 gives 210 / 25.4
    // * 72 = 595.2756.
    const struct {
        const char* name;
        double width, height;
    } cases[] = {
        { "Letter", 612, 792 },
        { "A4", 595.2755905511812, 841.8897637795276 },
        { "Legal", 612, 1008 },
        { "Tabloid", 792, 1224 },
        { "Envelope10", 297, 684 },
        { "EnvelopeDL", 311.8110236220472, 623.6220472440945 },
    };
    for (const auto& c : cases) {
        PrintInfo info;
        ASSERT_TRUE(info.setPaperName(c.name)) << c.name;
        EXPECT_EQ(info.paperName(), c.name);
        expectSize(info.paperSize(), c.width, c.height);
    }
}

TEST(PrintInfo, StartsOnLetterPortrait)
{
    const PrintInfo info;
    EXPECT_EQ(info.paperName(), "Letter");
    expectSize(info.paperSize(), 612, 792);
    EXPECT_EQ(info.orientation(), PaperOrientation::Portrait);
    EXPECT_TRUE(info.printer().isNull());
}

TEST(PrintInfo, LandscapeTurnsThePaperAndKeepsItsName)
{
    PrintInfo info;
    info.setOrientation(PaperOrientation::Landscape);
    expectSize(info.paperSize(), 792, 612);
    // Setting landscape twice must not swap the sides back.
    info.setOrientation(PaperOrientation::Landscape);
    expectSize(info.paperSize(), 792, 612);
    // A new paper takes on the orientation already set, so A4 arrives with its long side across.
    ASSERT_TRUE(info.setPaperName("A4"));
    expectSize(info.paperSize(), 841.8897637795276, 595.2755905511812);
    EXPECT_EQ(info.pageLayout().orientation(), QPageLayout::Landscape);
    info.setOrientation(PaperOrientation::Portrait);
    expectSize(info.paperSize(), 595.2755905511812, 841.8897637795276);
    EXPECT_EQ(info.paperName(), "A4");
}

TEST(PrintInfo, CustomSizesAreNamedWhenTheyMatchAPaper)
{
    PrintInfo info;
    // A size that matches no paper is accepted and has an empty name.
    ASSERT_TRUE(info.setPaperSize(QSizeF(200, 300)));
    EXPECT_EQ(info.paperName(), "");
    // This is A4 on its side, rounded to whole points. It is off by about 0.1 and 0.3 points, so
    // the match has to allow a small difference and either orientation.
    ASSERT_TRUE(info.setPaperSize(QSizeF(842, 595)));
    EXPECT_EQ(info.paperName(), "A4");
}

TEST(PrintInfo, InvalidValuesAreRefused)
{
    // A comparison with NaN is false, so a check such as "less than zero" alone would let it
    // through.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    PrintInfo info;
    EXPECT_FALSE(info.setPaperName("Napkin"));
    // One bad side is enough to refuse the size, and 20000 points is over the upper limit.
    for (const QSizeF& size :
        { QSizeF(0, 100), QSizeF(-1, 100), QSizeF(nan, 100), QSizeF(100, inf), QSizeF(100, 20000) })
        EXPECT_FALSE(info.setPaperSize(size)) << size.width() << "x" << size.height();
    for (double margin : { -1.0, nan, inf, 20000.0 })
        EXPECT_FALSE(info.setLeftMargin(margin)) << margin;
    for (double factor : { 0.0, -0.5, nan, inf })
        EXPECT_FALSE(info.setScalingFactor(factor)) << factor;
    // After all the refusals the object still equals a new one, so no setter stored part of a bad
    // value.
    EXPECT_EQ(info, PrintInfo());
}

TEST(PrintInfo, CopiesAreIndependentOfTheSharedOne)
{
    const PrintInfoRef shared = PrintInfo::sharedPrintInfo();
    // Repeated calls give the same object, so the changes below go to a copy to keep them out of
    // other tests.
    EXPECT_EQ(PrintInfo::sharedPrintInfo(), shared);
    const PrintInfoRef copy = shared->copy();
    EXPECT_NE(copy, shared);
    EXPECT_EQ(*copy, *shared);
    copy->setOrientation(PaperOrientation::Landscape);
    copy->dictionary().insert("Key", 1);
    EXPECT_EQ(shared->orientation(), PaperOrientation::Portrait);
    // The dictionary has to be copied as well. If it were shared, the key inserted above would
    // show up here.
    EXPECT_TRUE(shared->dictionary().isEmpty());
}

TEST(PrintInfo, ArchiveRoundTripKeepsEverySetting)
{
    const PrintInfo info = customPrintInfo();
    // The reader has to be told the same kind that was written.
    for (ArchiveKind kind : { ArchiveKind::NonKeyed, ArchiveKind::Keyed }) {
        Error error;
        const QByteArray data = info.archivedData(kind, &error);
        ASSERT_FALSE(data.isEmpty()) << error.localizedDescription().toStdString();
        const PrintInfoRef back = PrintInfo::printInfoWithArchivedData(data, kind, &error);
        ASSERT_TRUE(back) << error.localizedDescription().toStdString();
        EXPECT_EQ(*back, info);
        EXPECT_EQ(back->paperName(), "A4");
        EXPECT_EQ(back->orientation(), PaperOrientation::Landscape);
    }
}

TEST(PrintInfo, ArchivesNestInsideOtherArchives)
{
    // The general archiver needs the codec to store a print info held in a variant, so it is
    // registered before the archive is made.
    PrintInfo::registerArchiveCodec();
    const QByteArray data = archivedDataWithRootObject(
        QVariantMap { { "printInfo", QVariant::fromValue(customPrintInfo()) } }, ArchiveKind::NonKeyed);
    const QVariantMap back = unarchiveObjectWithData(data, ArchiveKind::NonKeyed).toMap();
    EXPECT_EQ(back.value("printInfo").value<PrintInfo>(), customPrintInfo());
}

TEST(PrintInfo, CorruptArchivesAreRefused)
{
    const QByteArray good = customPrintInfo().archivedData();
    // Each row breaks a different rule: a negative width, a missing height, an unknown orientation
    // or pagination number, text for a margin, a zero scale, an integer where a boolean belongs
    // and text for the dictionary. One bad field is enough to refuse the whole archive.
    const struct {
        const char* key;
        QVariant value;
    } cases[] = {
        { "paperWidth", -5.0 },
        { "paperHeight", QVariant() },
        { "orientation", qint64(2) },
        { "leftMargin", "wide" },
        { "scalingFactor", 0.0 },
        { "horizontalPagination", qint64(7) },
        { "verticallyCentered", qint64(1) },
        { "dictionary", "none" },
    };
    for (const auto& c : cases) {
        // A new error for each case, so that one left over from the case before cannot satisfy the
        // check.
        Error error;
        EXPECT_FALSE(PrintInfo::printInfoWithArchivedData(
            withField(good, c.key, c.value), ArchiveKind::NonKeyed, &error))
            << c.key;
        EXPECT_EQ(error.domain(), ArchiveErrorDomain) << c.key;
    }

    Error error;
    // The archive itself is readable, but its root is a string and not a print info, and this too
    // is reported as corrupt.
    EXPECT_FALSE(PrintInfo::printInfoWithArchivedData(
        archivedDataWithRootObject("text", ArchiveKind::NonKeyed), ArchiveKind::NonKeyed, &error));
    EXPECT_EQ(error.code(), ArchiveReadCorruptError);
}
