/*
 * Checks the settings of a document one group at a time: its default layout, print info,
 * placeholder style, imported text, activity dates and parent pages. Most tests work on a fresh
 * document without a window; those about orientation add a recording window, whose log shows
 * whether the document asked for a new blank layout. Undo tests close the automatic group first,
 * so that everything set up to then is undone in one step.
 */
#include "RBDocumentTestSupport.h"

#include "platform/appkit/PrintInfo.h"
#include "platform/foundation/NotificationCenter.h"

using namespace document_test;
using platform::PaperOrientation;

namespace {

platform::PrintInfoRef printInfoWithOrientation(PaperOrientation orientation)
{
    // Works on a copy, since turning the shared print info itself would change the paper that
    // later documents start from.
    platform::PrintInfoRef info = platform::PrintInfo::sharedPrintInfo()->copy();
    info->setOrientation(orientation);
    return info;
}

// Counts "RBRedrawGraphicViews" of one document.
struct RedrawCounter {
    explicit RedrawCounter(const RBDocument& document)
    {
        // Only notifications sent by this document are counted. The counter serves as the
        // observer's key, and the callback holds its address, so the destructor has to remove it.
        platform::NotificationCenter::defaultCenter().addObserver(
            this, RBRedrawGraphicViews, &document, [this](const platform::Notification&) { ++count; });
    }
    ~RedrawCounter() { platform::NotificationCenter::defaultCenter().removeObserver(this); }
    int count = 0;
};

TEST(RBDocumentSettings, ANewDocumentLaysOutTwoColumnsOfLabelsOnTheSharedPaper)
{
    RBDocument document;
    EXPECT_EQ(document.documentSize(), platform::PrintInfo::sharedPrintInfo()->paperSize());
    EXPECT_EQ(document.editableDocumentSize(), QSizeF(252, 144));
    EXPECT_EQ(document.dimensionType(), 1);
    EXPECT_EQ(document.dimensionInfo().value("paperManufacturer").toString(), "QUOM");
    EXPECT_EQ(document.dimensionInfo().size(), 20);
    EXPECT_TRUE(platform::Color::isEqual(document.backgroundColor(), platform::Color::redColor()));
    EXPECT_EQ(document.activityHeaderFont(), (platform::FontDescriptor { "Helvetica-Bold", 10 }));
    EXPECT_EQ(document.activityHeaderVAlignment(), 2);
    EXPECT_EQ(document.labelRepeatCount(), 1);

    // With document type 0 the editable size follows the page and no longer the label. Both values
    // are text here, so numbers stored as strings must be read too.
    document.dimensionInfo()["documentType"] = "0";
    document.dimensionInfo()["pageWidth"] = "612.5";
    EXPECT_EQ(document.editableDocumentSize().width(), 612.5);
}

TEST(RBDocumentSettings, ThePrintInfoIsTheDocumentsOwnCopy)
{
    RBDocument document;
    const platform::PrintInfoRef own = document.printInfo();
    // Compares the references, that is, which object it is; the next line compares the contents.
    // The last check shows that the copy is made once and then kept.
    EXPECT_NE(own, platform::PrintInfo::sharedPrintInfo());
    EXPECT_EQ(*own, *platform::PrintInfo::sharedPrintInfo());
    EXPECT_EQ(document.printInfo(), own);
}

TEST(RBDocumentSettings, AnOrientationAgainstTheLabelTypeLaysTheDesignOutAgain)
{
    struct Case {
        qint64 labelType;
        PaperOrientation newOrientation;
        // Whether the window is asked for a blank layout. This happens when the new orientation
        // goes against the one the label type implies: type 6 is portrait already, so only
        // landscape lays it out again.
        bool relaid;
        bool swapped;
        bool vertical;
    };
    const std::vector<Case> cases {
        { 6, PaperOrientation::Landscape, true, true, false },
        { 6, PaperOrientation::Portrait, false, false, false },
        { 2, PaperOrientation::Portrait, true, true, false },
        { 5, PaperOrientation::Portrait, true, false, true },
        { 7, PaperOrientation::Landscape, true, false, false },
        { 1, PaperOrientation::Landscape, true, false, true },
        { 1, PaperOrientation::Portrait, false, false, false },
    };
    for (const Case& test : cases) {
        RBDocument document;
        WindowLog log;
        document.addWindowController(std::make_unique<RecordingWindow>(&log));
        document.dimensionInfo()["labelType"] = test.labelType;
        document.setPrintInfo(printInfoWithOrientation(test.newOrientation));

        SCOPED_TRACE(test.labelType);
        EXPECT_EQ(document.printInfo()->orientation(), test.newOrientation);
        EXPECT_GE(log.setupForDocument, 1);
        ASSERT_EQ(log.blankLayouts.size(), test.relaid ? 1u : 0u);
        if (!test.relaid)
            continue;
        EXPECT_EQ(log.blankLayoutVertical.front(), test.vertical);
        // The default label is 252 by 144 points. Where the sides are swapped, the width becomes
        // the old height, 144.
        EXPECT_EQ(log.blankLayouts.front().value("labelWidth").toDouble(), test.swapped ? 144 : 252);
    }
}

TEST(RBDocumentSettings, OurSetPrintInfoNeverLaysTheDesignOut)
{
    RBDocument document;
    WindowLog log;
    document.addWindowController(std::make_unique<RecordingWindow>(&log));
    // The same type and orientation as the first case above, where setPrintInfo() does ask for a
    // new layout.
    document.dimensionInfo()["labelType"] = qint64(6);
    document.ourSetPrintInfo(printInfoWithOrientation(PaperOrientation::Landscape));
    EXPECT_TRUE(log.blankLayouts.empty());
    EXPECT_EQ(document.printInfo()->orientation(), PaperOrientation::Landscape);
}

TEST(RBDocumentSettings, SetDimensionInfoIsUndoable)
{
    RBDocument document;
    QVariantMap layout = document.dimensionInfo();
    layout["labelWidth"] = 100.0;
    document.setDimensionInfo(layout);
    // Undo registrations gather in an automatic group, which has to be closed before undo() can
    // take it back as a whole.
    document.undoManager()->closeAutomaticGroup();
    EXPECT_EQ(document.undoManager()->undoActionName(), "Change Dimensions");
    EXPECT_EQ(document.editableDocumentSize().width(), 100);
    document.undoManager()->undo();
    EXPECT_EQ(document.editableDocumentSize().width(), 252);
}

TEST(RBDocumentSettings, AnEqualPlaceholderLabelRegistersNothing)
{
    RBDocument document;
    document.setPlaceholderLabel("Photo");
    document.undoManager()->closeAutomaticGroup();
    // Starts from a clean state after the first label, so whatever shows up below comes from the
    // second, equal one.
    document.resetChangeCount();
    RedrawCounter redraws(document);
    document.setPlaceholderLabel("Photo");
    EXPECT_FALSE(document.undoManager()->canUndo());
    EXPECT_EQ(redraws.count, 0);
    EXPECT_FALSE(document.isDocumentEdited());
}

TEST(RBDocumentSettings, OneUndoPutsTheWholePlaceholderStyleBack)
{
    RBDocument document;
    document.setPlaceholderLabel("Logo");
    document.setPlaceholderLabelPosition(6);
    document.setPlaceholderLabelIsVertical(true);
    document.setPlaceholderLabelColor(platform::Color::redColor());
    document.undoManager()->closeAutomaticGroup();
    // A reference to the document's live style, so the checks after undo() and redo() see the new
    // values without fetching it again.
    const RBPlaceholderStyle& style = document.placeholderStyle();
    EXPECT_EQ(style.label, "Logo");
    EXPECT_EQ(style.labelPosition, 6);
    EXPECT_TRUE(style.labelIsVertical);
    EXPECT_TRUE(platform::Color::isEqual(style.labelColor, platform::Color::redColor()));
    document.undoManager()->undo();
    EXPECT_TRUE(style.label.isNull());
    EXPECT_EQ(style.labelPosition, 0);
    EXPECT_FALSE(style.labelIsVertical);
    EXPECT_EQ(style.labelColor, nullptr);
    document.undoManager()->redo();
    EXPECT_EQ(style.label, "Logo");
    EXPECT_EQ(style.labelPosition, 6);
}

TEST(RBDocumentSettings, APlaceholderColourDrivesTheBackgroundColour)
{
    RBDocument document;
    document.setPlaceholderColor(platform::Color::blueColor());
    EXPECT_TRUE(document.drawBackgroundColor());
    EXPECT_TRUE(platform::Color::isEqual(document.backgroundColor(), platform::Color::blueColor()));
    // No placeholder colour means a white background that is not drawn, rather than a return to
    // the colour used before.
    document.setPlaceholderColor(nullptr);
    EXPECT_FALSE(document.drawBackgroundColor());
    EXPECT_TRUE(platform::Color::isEqual(document.backgroundColor(), platform::Color::whiteColor()));
    document.undoManager()->closeAutomaticGroup();
    // Both colour changes fall into one group, so this goes back to the state before blue and not
    // to blue itself.
    document.undoManager()->undo();
    EXPECT_EQ(document.placeholderColor(), nullptr);
    EXPECT_FALSE(document.drawBackgroundColor());
}

TEST(RBDocumentSettings, WhichSettingsMarkTheDesignChanged)
{
    struct Case {
        const char* name;
        std::function<void(RBDocument&)> set;
        bool marks;
    };
    const std::vector<Case> cases {
        { "showTasks", [](RBDocument& d) { d.setShowTasks(false); }, false },
        { "showEvents", [](RBDocument& d) { d.setShowEvents(false); }, true },
        { "labelRepeatCount", [](RBDocument& d) { d.setLabelRepeatCount(3); }, true },
        { "postnet", [](RBDocument& d) { d.setPostnetBarcodeLocation(2); }, false },
        { "projectDescription",
            [](RBDocument& d) {
                d.setProjectDescription(QVariantMap { { "a", 1 } });
            },
            false },
        { "backgroundColor", [](RBDocument& d) { d.setBackgroundColor(platform::Color::blueColor()); },
            true },
    };
    for (const Case& test : cases) {
        RBDocument document;
        test.set(document);
        // Each case has its own document, so the count can come only from the one setter. Similar
        // settings differ: showEvents marks the design, showTasks does not.
        EXPECT_EQ(document.changeCount() > 0, test.marks) << test.name;
    }
}

TEST(RBDocumentSettings, ImportedTextIsReadByColumnAndRecord)
{
    RBDocument document;
    EXPECT_TRUE(document.stringForImportColumn(0, 0).isNull());
    // The text runs record by record, so an entry stands at record * 3 + column: column 0 of
    // record 2 is entry 6, "a2", and column 1 is entry 7, past the end. Column 3 of record 0 would
    // reach "a1" by that sum, so the column has to be checked by itself.
    document.setImportTextArray(QStringList { "a0", "b0", "c0", "a1", "b1", "c1", "a2" }, 3);
    struct Case {
        qint64 column, record;
        QString expected;
    };
    for (const Case& test : { Case { 0, 2, "a2" }, Case { 1, 2, {} }, Case { 3, 0, {} }, Case { 2, 1, "c1" },
             Case { -1, 0, {} } })
        EXPECT_EQ(document.stringForImportColumn(test.column, test.record), test.expected)
            << test.column << ", " << test.record;
    qint64 columns = 0;
    EXPECT_EQ(document.importTextArrayAndColumnCount(&columns)->size(), 7);
    EXPECT_EQ(columns, 3);
}

TEST(RBDocumentSettings, ActivityDatesCoverWholeDays)
{
    RBDocument document;
    const QDateTime morning(QDate(2024, 3, 5), QTime(10, 15));
    // One time serves for both ends: the start moves back to midnight and the end forward to
    // 23:59:59.
    document.setActivityEndDate(morning);
    document.setActivityStartDate(morning);
    EXPECT_EQ(document.activityEndDate(), QDateTime(QDate(2024, 3, 5), QTime(23, 59, 59)));
    EXPECT_EQ(document.activityStartDate(), QDateTime(QDate(2024, 3, 5), QTime(0, 0)));
}

TEST(RBDocumentSettings, ParentPagesGrowByOneEntry)
{
    RBDocument document;
    EXPECT_EQ(document.parentPageNumForPage(3), 0);
    document.setParentPageNum(0, 1);
    // Page 5 lies beyond the single entry there is, so the parent is appended as entry 2 and the
    // gap is not filled. Setting page 1 again afterwards replaces its entry.
    document.setParentPageNum(4, 5);
    EXPECT_EQ(document.parentPageNumForPage(2), 4);
    document.setParentPageNum(7, 1);
    EXPECT_EQ(document.parentPageNumForPage(1), 7);
}

} // namespace
