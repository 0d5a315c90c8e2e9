/*
 * Checks what a document does to its layout and settings around printing: the refusal when no
 * printing service is set, the page size and margins worked out for envelopes, and the auxiliary
 * drawing flag. The envelope rules take their input from two places, the document's
 * dimensionInfo() and the shared user defaults, so each case writes both before it calls
 * setupForEnvelopePrinting(). The layout is then compared with a copy taken before the call
 * wherever it has to stay the same.
 */
#include "RBDocumentTestSupport.h"

#include "labelora/model/RBPrintingService.h"

#include "platform/foundation/UserDefaults.h"

using namespace document_test;

namespace {

class PrintingTest : public DocumentFolderTest {
protected:
    // The defaults are shared by the whole process, so each key that a test writes belongs in the
    // settings list, from which TearDown() removes it.
    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    const QStringList settings { "Envelope Automatic Alignment", "Printer Loads Envelopes From Front",
        "Envelopes Are Face Up", "Envelope Feed Position" };

    void TearDown() override
    {
        for (const QString& key : settings)
            defaults.removeObjectForKey(key);
        DocumentFolderTest::TearDown();
    }
};

TEST_F(PrintingTest, WithoutAPrintingServiceNothingIsPrepared)
{
    RBPrintingService::setSharedService(nullptr);
    RBDocument document;
    document.dimensionInfo().insert("labelType", 5);
    // A copy, because dimensionInfo() gives access to the live map and comparing that with itself
    // would prove nothing.
    const QVariantMap layout = document.dimensionInfo();
    platform::Error error;
    EXPECT_FALSE(document.printToPDFFile(path("out.pdf"), &error));
    EXPECT_EQ(error.domain(), RBPrintingErrorDomain);
    EXPECT_EQ(error.code(), RBPrintingUnavailableError);
    document.printShowingPrintPanel(false);
    EXPECT_FALSE(document.printing());
    EXPECT_EQ(document.dimensionInfo(), layout);
    EXPECT_FALSE(QFileInfo::exists(path("out.pdf")));
}

TEST_F(PrintingTest, EnvelopeLayoutFollowsHowThePrinterFeedsIt)
{
    struct Case {
        qint64 labelType;
        const char* paper;
        bool fromFront;
        bool faceUp;
        qint64 feed;
        bool automatic;
        const char* key;
        double expected;
    };
    // Letter is 612 points on its narrow side and the label 297 high, so feed 1 centres it: (612 -
    // 297) / 2 = 157.5. Feed 0 moves it to the far edge, 612 - 297 = 315, and feed 2 leaves 36.
    // Face down mirrors this, so feed 2 gives 315. For type 6 the label width of 252, which a new
    // document has, is measured against the paper width instead.
    for (const Case& c : {
             Case { 5, "Letter", true, true, 1, false, "topMargin", 157.5 },
             Case { 5, "Letter", true, true, 0, false, "topMargin", 315 },
             Case { 5, "Letter", true, true, 2, false, "topMargin", 36 },
             Case { 5, "Letter", true, false, 2, false, "topMargin", 315 },
             Case { 5, "Letter", true, true, 1, true, "topMargin", 36 },
             Case { 6, "A4", false, false, 2, false, "leftMargin", 595.2755907 - 252 },
             Case { 6, "A4", true, false, 1, false, "leftMargin", (595.2755907 - 252) / 2 },
             Case { 6, "A4", true, true, 0, false, "leftMargin", 54 },
         }) {
        SCOPED_TRACE(std::to_string(c.labelType) + " feed " + std::to_string(c.feed));
        defaults.setBool(c.fromFront, "Printer Loads Envelopes From Front");
        defaults.setBool(c.faceUp, "Envelopes Are Face Up");
        defaults.setInteger(c.feed, "Envelope Feed Position");
        defaults.setBool(c.automatic, "Envelope Automatic Alignment");
        RBDocument document;
        document.dimensionInfo().insert("labelType", c.labelType);
        document.dimensionInfo().insert("labelHeight", 297.0);
        document.dimensionInfo().insert("paperSize", c.paper);
        const QVariantMap before = document.dimensionInfo();
        document.setupForEnvelopePrinting();
        EXPECT_NEAR(document.dimensionInfo().value(c.key).toDouble(), c.expected, 1e-6);
        if (c.automatic) {
            // Automatic alignment leaves the whole map alone, so the 36 expected in that row is
            // the margin the document already had.
            EXPECT_EQ(document.dimensionInfo(), before);
        } else {
            // Type 6 stands upright on the page, 595 by 842 for A4, while type 5 lies across it,
            // 792 by 612 for Letter.
            const bool tall = c.labelType == 6;
            const double narrow = QString(c.paper) == "Letter" ? 612 : 595.2755907;
            const double longSide = QString(c.paper) == "Letter" ? 792 : 841.88976399;
            EXPECT_EQ(document.dimensionInfo().value("pageWidth").toDouble(), tall ? narrow : longSide);
            EXPECT_EQ(document.dimensionInfo().value("pageHeight").toDouble(), tall ? longSide : narrow);
        }
    }
}

TEST_F(PrintingTest, LabelPrinterEnvelopesKeepTheirLayout)
{
    RBDocument document;
    document.dimensionInfo().insert("labelType", 6);
    // This manufacturer is the reason nothing changes: type 6 is laid out again in the cases above
    // when automatic alignment is off.
    document.dimensionInfo().insert("paperManufacturer", "Brother");
    const QVariantMap before = document.dimensionInfo();
    document.setupForEnvelopePrinting();
    EXPECT_EQ(document.dimensionInfo(), before);
}

TEST_F(PrintingTest, AuxiliaryInfoIsKeptOnlyWhereItFits)
{
    struct Case {
        qint64 labelType;
        const char* maker;
        QString fileType;
        qint64 expected;
    };
    // The first row clears the flag; the next two differ from it only in file type or maker and
    // keep the 3. Label types 4, 0 and 98 keep it as well, and the envelope loses it.
    for (const Case& c : { Case { 20, "QUOM", RBLabelsDocumentType, 0 },
             Case { 20, "QUOM", RBContactListDocumentType, 3 }, Case { 20, "DYMO", RBLabelsDocumentType, 3 },
             Case { 4, "QUOM", RBLabelsDocumentType, 3 }, Case { 0, "QUOM", RBLabelsDocumentType, 3 },
             Case { 98, "QUOM", RBLabelsDocumentType, 3 }, Case { 5, "QUOM", RBEnvelopeDocumentType, 0 } }) {
        SCOPED_TRACE(std::to_string(c.labelType) + " " + c.maker + " " + c.fileType.toStdString());
        RBDocument document;
        document.setFileType(c.fileType);
        document.dimensionInfo().insert("labelType", c.labelType);
        document.dimensionInfo().insert("paperManufacturer", c.maker);
        // Starts from a value other than 0, so that a cleared flag can be told from one that was
        // kept.
        document.setDrawAuxiliaryInfo(3, false);
        document.resetDrawAuxiliaryInfoFlagIfNecessary();
        EXPECT_EQ(document.drawAuxiliaryInfo(), c.expected);
    }
}

} // namespace
