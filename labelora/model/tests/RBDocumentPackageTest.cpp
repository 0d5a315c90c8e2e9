/*
 * Checks what RBDocument writes into a package folder and what it accepts from one: the
 * Contents.quomd property list, the picture entries beside it, the previews and the Spotlight
 * text. Tests either build a design in memory, save it and inspect or reopen the result, or write
 * a package by hand with writePackage and open that. The fixture's open() also runs pending calls,
 * so a reopened design is looked at in its settled state. Log handler and user defaults are shared
 * by the process, so a test that changes them puts them back.
 */
#include "RBDocumentTestSupport.h"
#include "RBGraphicTestSupport.h"

#include "labelora/model/RBPlainShapes.h"
#include "labelora/model/RBTextArea.h"

#include "platform/appkit/PrintInfo.h"
#include "platform/foundation/Archive.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/StandardFolders.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/text/Font.h"
#include "platform/text/LayoutManager.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextStorage.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <map>

#include <filesystem>

#include <sys/stat.h>

using namespace document_test;
using platform::Color;

namespace {

// Colours go into the graphic dictionaries as non-keyed archive data, so a colour key needs these
// bytes and not a colour name.
QByteArray colorData(const platform::ColorRef& color)
{
    return platform::archivedDataWithRootObject(QVariant::fromValue(color), platform::ArchiveKind::NonKeyed);
}

// Calling this twice with the same arguments gives equal bytes, which later tests use to check an
// entry against a freshly made picture instead of keeping the first one.
QByteArray pngData(QColor fill, QSize size = QSize(4, 4))
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(fill);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}

// True when the file opened and took all the bytes. Callers wrap it in ASSERT_TRUE, so a test
// stops at a setup that failed instead of blaming the document.
bool writeFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A file that is missing and one that is empty both give empty data. A comparison of two results
// proves something only if one side is known to hold bytes.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A root that is no dictionary becomes an empty map through toMap(), so a test that loops over the
// result first asserts that it is not empty.
QVariantMap contentsOf(const QString& package)
{
    return platform::propertyListFromData(readFile(package + "/Contents.quomd")).toMap();
}

// A package holding just the given document dictionary.
void writePackage(const QString& path, const QVariantMap& dictionary)
{
    // An ASSERT in a helper leaves the helper and not the calling test, which goes on and then
    // fails at opening the package. mkpath also succeeds on a folder that already exists, so a
    // package can be written over.
    ASSERT_TRUE(QDir().mkpath(path));
    ASSERT_TRUE(writeFile(path + "/Contents.quomd",
        platform::dataFromPropertyList(dictionary, platform::PropertyListFormat::OpenStep)));
}

// A graphic whose every base key holds something other than its default.
RBGraphicRef richGraphic(double x)
{
    // Starting from the representation of a default graphic gives a full set of keys. The changes
    // below then replace values, so a key missing from the list keeps its default and still takes
    // part in the round trip.
    QVariantMap d = RBGraphic().propertyListRepresentation();
    // Numbers and flags are given as strings, the form in which the contents file holds them.
    // Reals carry the digits they are written with, such as "2.50", so that a save after opening
    // can give an equal string.
    const QVariantMap changes {
        { "Bounds", QString("{{%1, 20}, {30, 40}}").arg(x) },
        { "FillType", "2" },
        { "DrawsStroke", "NO" },
        { "FillColor", colorData(Color::blueColor()) },
        { "FillColor2", colorData(Color::yellowColor()) },
        { "StrokeColor", colorData(Color::greenColor()) },
        { "StrokeLineWidth", "2.50" },
        { "Rotation", "12.35" },
        { "FlippedHorizontally", "YES" },
        { "FlippedVertically", "YES" },
        { "GroupRotation", "5.00" },
        { "LineDashCount", "2" },
        { "LineDashPattern", "{{1, 2}, {3, 4}}" },
        { "ShadowOn", "YES" },
        { "ShadowHeight", "5" },
        { "ShadowRadius", "6" },
        { "ShadowAzimuth", "45" },
        { "ShadowAlpha", "0.40" },
        { "ShadowColor", colorData(Color::redColor()) },
        { "GraphicAlpha", "0.50" },
        { "FillImage", pngData(Qt::magenta) },
        { "MaskImage", pngData(Qt::black) },
        { "OrigCropImageBounds", "{{1, 1}, {2, 2}}" },
        { "OrigCropGraphicBounds", "{{3, 3}, {4, 4}}" },
        { "FillImageScaling", "1" },
        { "FillImageTransparency", "0.75" },
        { "FillImageRotation", "30.00" },
        { "FillImageFlippedHorizontally", "YES" },
        { "OrigShapeRotation", "15.00" },
        { "GradientAngle", "45.00" },
        { "GradientCenter", "0.50" },
        { "GradientCenterSize", "0.25" },
        { "Locked", "YES" },
        { "IsGrouped", "YES" },
        { "GroupedChildrenCount", "0" },
        { "GroupBounds", "{{0, 0}, {100, 100}}" },
        { "ConstrainProportions", "YES" },
        { "IsPlaceholder", "YES" },
        { "DrawsPlaceholderText", "YES" },
        { "PlaceholderSizeRatio", "0.333333" },
        { "PlaceholderType", "Logo" },
        { "PlaceholderLabel", "Photo" },
        { "PlaceholderLabelPosition", "3" },
        { "PlaceholderLabelIsVertical", "YES" },
        { "HidePlaceholderOutline", "YES" },
        { "PlaceholderPatternIndex", "2" },
        { "Brightness", "0.250000" },
        { "Contrast", "0.500000" },
        { "Hue", "0.100000" },
        { "Saturation", "0.200000" },
        { "Sharpness", "0.300000" },
        { "Exposure", "0.400000" },
        { "EffectsArray", QVariantList { QVariantMap { { "effect", "5" }, { "modifier0", "20" } } } },
        { "RBColorMaskType", "1" },
        { "RBColorMaskSize", "2" },
        { "RBColorMaskSoftness", "3" },
        { "RBColorMaskOpacity", "4" },
        { "RBColorMaskOffset", "5" },
        { "RBColorMaskAngle", "6" },
    };
    for (auto it = changes.begin(); it != changes.end(); ++it)
        d.insert(it.key(), it.value());
    RBGraphicRef graphic = RBGraphic::graphicWithPropertyListRepresentation(d);
    // An EXPECT and not an ASSERT, because this function returns a value and gtest's fatal checks
    // need a void function.
    EXPECT_TRUE(graphic);
    return graphic;
}

class RBDocumentPackageTest : public DocumentFolderTest {
protected:
    // Three pages: of two, four and three layers; a background picture or
    // the background placeholder, and every other setting set.
    void fillDesign(RBDocument& document, bool placeholder)
    {
        // The arguments after the graphic are its index in the layer, the layer and the page. The
        // line with 1, 1, 0 thus puts a second graphic into layer 1 of page 0, which the reopened
        // design is later asked for.
        document.insertGraphic(richGraphic(10), 0, 0, 0);
        document.insertGraphic(graphicAt(1), 0, 1, 0);
        document.insertGraphic(richGraphic(50), 1, 1, 0);
        // This page starts with three layers and gets its fourth from insertLayerWithName, while
        // the page added after that call keeps its three. The order of these calls makes the pages
        // differ in layer count.
        document.addPageWithGraphics({ RBLayer(), RBLayer(), RBLayer() });
        document.insertLayerWithName("Notes", 2);
        // Layer 2 of page 1 is the "Notes" layer just inserted, so a layer lost or moved on the
        // way would take this graphic with it.
        document.insertGraphic(graphicAt(5), 0, 2, 1);
        document.addPageWithGraphics({ RBLayer(), RBLayer(), RBLayer() });
        document.showLayerAtIndex(0, false);
        document.setSelectedLayerIndex(2);

        if (placeholder) {
            document.setHasBackgroundPlaceholder(true);
            document.setPlaceholderLabel("Your photo");
            document.setPlaceholderLabelPosition(4);
            document.setPlaceholderLabelIsVertical(true);
            document.setPlaceholderLabelColor(Color::darkGrayColor());
            document.setPlaceholderColor(Color::lightGrayColor());
        } else {
            // The picture is 20 by 30 and not square, so a swap of width and height would show in
            // the size test after reopening.
            ASSERT_TRUE(writeFile(path("background.png"), pngData(Qt::cyan, QSize(20, 30))));
            document.setBackgroundImagePath(path("background.png"), true);
            document.setBackgroundImageScaling(3);
            document.setBackgroundImageTransparency(0.1);
        }
        document.setPrintBackgroundColor(true);
        document.setProjectDescription(QVariantMap { { "Project", "Labels" }, { "Count", qint64(3) } });
        // The strings fill two columns: position 1 * 2 + 1 = 3 is "d", which is what
        // stringForImportColumn(1, 1) has to give after reopening.
        document.setImportTextArray(QStringList { "a", "b", "c", "d" }, 2);
        document.setPostnetBarcodeLocation(2);
        document.setFIMType(1);
        document.setDrawAuxiliaryInfo(3, false);
        document.setLabelRepeatCount(4);
        // The parent comes first and the page second: page 1 gets page 0 as its parent.
        document.setParentPageNum(0, 1);
        document.setActivityStartDate(QDateTime(QDate(2024, 3, 5), QTime(9, 0)));
        document.setActivityEndDate(QDateTime(QDate(2024, 3, 9), QTime(9, 0)));
        document.setCalendarsEnabledArray(QVariantList { "Home", "Work" });
        document.setCalendarColorTextType(2);
        document.setShowTasks(false);
        document.setInsertActivityBlankLine(false);
        document.setActivityHeaderFont({ "Times-Roman", 14 });
        document.setActivityHeaderColor(Color::blueColor());
        document.setActivityHeaderHAlignment(1);
        document.setActivityHeaderVAlignment(0);
        // The print info is changed on a copy and handed back through ourSetPrintInfo, so the
        // document learns of the change instead of having its own object altered behind it.
        platform::PrintInfoRef info = document.printInfo()->copy();
        info->setPaperName("A4");
        document.ourSetPrintInfo(info);
        document.dimensionInfo()["labelType"] = qint64(3);
    }

    // Gives null when the package does not open, with the reason in error if one was passed. Tests
    // for a refusal just check the pointer.
    std::unique_ptr<RBDocument> open(const QString& package, platform::Error* error = nullptr)
    {
        auto document = std::make_unique<RBDocument>();
        if (!document->initWithContentsOfFile(package, {}, error))
            return nullptr;
        // Work the document put off while opening is done here, so questions about edits and undo
        // are answered after it and not before.
        runPendingCalls();
        return document;
    }
};

TEST_F(RBDocumentPackageTest, SaveOpenSaveGivesEqualContents)
{
    for (const bool placeholder : { false, true }) {
        SCOPED_TRACE(placeholder ? "placeholder" : "background picture");
        // Each round has its own pair of packages, so the second round cannot find leftovers of
        // the first.
        const QString first = path(placeholder ? "placeholder1.quomlb" : "picture1.quomlb");
        const QString second = path(placeholder ? "placeholder2.quomlb" : "picture2.quomlb");
        RBDocument original;
        fillDesign(original, placeholder);
        platform::Error error;
        ASSERT_TRUE(original.saveDocumentAs(first, {}, &error)) << error.localizedDescription().toStdString();

        const std::unique_ptr<RBDocument> reopened = open(first, &error);
        ASSERT_TRUE(reopened) << error.localizedDescription().toStdString();
        // Opening sets a great many values; none of that may count as a user's edit or leave a
        // step to undo.
        EXPECT_FALSE(reopened->isDocumentEdited());
        EXPECT_FALSE(reopened->undoManager()->canUndo());
        // The second package is written from the reopened design, so anything lost on reading or
        // on writing makes the two contents differ.
        ASSERT_TRUE(reopened->saveDocumentAs(second, {}, &error));

        const QVariantMap firstContents = contentsOf(first);
        const QVariantMap secondContents = contentsOf(second);
        ASSERT_FALSE(firstContents.isEmpty());
        // A QVariantMap keeps its keys sorted, so the joined names compare directly. This also
        // finds a key that is just in the second package, which the loop below would miss as it
        // walks the first one's keys.
        EXPECT_EQ(
            firstContents.keys().join(' ').toStdString(), secondContents.keys().join(' ').toStdString());
        for (auto it = firstContents.begin(); it != firstContents.end(); ++it)
            EXPECT_TRUE(platform::propertyListsEqual(it.value(), secondContents.value(it.key())))
                << it.key().toStdString();

        // The store and the settings came back.
        EXPECT_EQ(reopened->numPages(), 3);
        // The counts come from fillDesign: four layers on page 1 after "Notes" went in, and two
        // graphics in layer 1 of page 0.
        EXPECT_EQ(reopened->graphicsOnPage(1)->size(), 4);
        EXPECT_EQ((*reopened->graphicsOnPage(0))[1].size(), 2);
        EXPECT_EQ(reopened->layerNameAtIndex(2), "Notes");
        EXPECT_FALSE(reopened->layerAtIndexIsVisible(0));
        EXPECT_EQ(reopened->selectedLayerIndex(), 2);
        EXPECT_EQ(reopened->printInfo()->paperName(), "A4");
        EXPECT_EQ(reopened->activityHeaderFont(), (platform::FontDescriptor { "Times-Roman", 14 }));
        EXPECT_EQ(reopened->activityStartDate(), original.activityStartDate());
        EXPECT_EQ(reopened->calendarsEnabledArray(), original.calendarsEnabledArray());
        EXPECT_EQ(reopened->stringForImportColumn(1, 1), "d");
        EXPECT_FALSE(reopened->showTasks());
        if (placeholder) {
            EXPECT_EQ(reopened->placeholderLabel(), "Your photo");
            EXPECT_TRUE(Color::isEqual(reopened->placeholderColor(), Color::lightGrayColor()));
            // The placeholder round set no background picture, so the picture tests below apply to
            // the other round alone.
            continue;
        }
        EXPECT_EQ(reopened->backgroundImage().size(), QSize(20, 30));
        const QString backgroundName = firstContents.value("BackgroundImageName").toString();
        // The name from the first package is looked up in the second, so the entry has to keep its
        // name over a second save. Equal bytes show that the user's file is copied as it is and
        // not encoded again.
        EXPECT_EQ(readFile(second + "/" + backgroundName), readFile(path("background.png")));
    }
}

TEST_F(RBDocumentPackageTest, RealsAndFlagsAreWrittenInTheirFormsAndReadThroughSinglePrecision)
{
    RBDocument document;
    ASSERT_TRUE(writeFile(path("background.png"), pngData(Qt::cyan)));
    document.setBackgroundImagePath(path("background.png"), true);
    document.setBackgroundImageTransparency(0.1);
    document.setDrawBackgroundColor(true);
    ASSERT_TRUE(document.saveDocumentAs(path("a.quomlb"), {}, nullptr));

    const QVariantMap contents = contentsOf(path("a.quomlb"));
    // Reals are written with six decimals, so 0.1 becomes "0.100000".
    EXPECT_EQ(contents.value("BackgroundImageTransparency").toString(), "0.100000");
    EXPECT_EQ(contents.value("DrawBackgroundColor").toString(), "YES");
    EXPECT_EQ(contents.value("PrintBackgroundColor").toString(), "NO");
    EXPECT_EQ(contents.value("DocumentVersion").toString(), "4400");
    // This flag is written as a digit while the two above are YES and NO. A reader has to know
    // which form belongs to which key.
    EXPECT_EQ(contents.value("ARShowEventsKey").toString(), "1");
    // The text is read as a float and then widened: 0.1f is about 0.1000000015 as a double, so
    // comparing with plain 0.1 would fail.
    EXPECT_EQ(open(path("a.quomlb"))->backgroundImageTransparency(), double(0.1f));
}

TEST_F(RBDocumentPackageTest, TheThreeFormsOfTheGraphicsListOpen)
{
    // One graphic's dictionary serves for all cases, since just the number of graphics per layer
    // is compared.
    const QVariantMap g = graphicAt(1)->propertyListRepresentation();
    struct Case {
        const char* name;
        QVariantList list;
        std::vector<std::vector<int>> pages; // graphics per layer, per page
    };
    // The nesting tells the forms apart. Where the list names no layers, the graphics go to layer
    // 1 and layer 0 stays empty: a page of two graphics gives { 0, 2 }. A flat list makes one
    // page, and an empty list still gives one page with two empty layers.
    const std::vector<Case> cases {
        { "pages of layers",
            { QVariantList { QVariantList { g }, QVariantList { g, g } },
                QVariantList { QVariantList {}, QVariantList {} } },
            { { 1, 2 }, { 0, 0 } } },
        { "pages of graphics", { QVariantList { g, g }, QVariantList { g } }, { { 0, 2 }, { 0, 1 } } },
        { "a first page with no graphic", { QVariantList {}, QVariantList { g } }, { { 0, 0 }, { 0, 1 } } },
        { "a flat list", { g, g, g }, { { 0, 3 } } },
        { "no graphics at all", {}, { { 0, 0 } } },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const QString package = path(QString("%1.quomlb").arg(test.name));
        writePackage(package, { { "GraphicsList", test.list } });
        const std::unique_ptr<RBDocument> document = open(package);
        ASSERT_TRUE(document);
        // The pages are reduced to counts in the same shape as the expected value, so one
        // comparison covers the number of pages, of layers and of graphics.
        std::vector<std::vector<int>> pages;
        for (const RBPage& page : document->graphicsArray()) {
            std::vector<int> layers;
            for (const RBLayer& layer : page)
                layers.push_back(int(layer.size()));
            pages.push_back(layers);
        }
        EXPECT_EQ(pages, test.pages);
    }
}

TEST_F(RBDocumentPackageTest, KeysAreReadInTheirFormsAndMissingOnesKeepTheDefaults)
{
    // The values are chosen to be awkward: a lower-case flag, a digit and a word for two flags of
    // the same kind, a number with text after it, a list where a number belongs, and an unknown
    // key. None of them may stop the design from opening.
    writePackage(path("a.quomlb"),
        { { "DrawBackgroundColor", "NO" }, { "PrintBackgroundColor", "yes" }, { "ARShowEventsKey", "0" },
            { "ARShowTasksKey", "YES" }, { "Label Repeat Count", "7 labels" },
            { "SelectedLayerIndex", QVariantList {} }, { "Unknown", "ignored" } });
    const std::unique_ptr<RBDocument> document = open(path("a.quomlb"));
    ASSERT_TRUE(document);
    EXPECT_FALSE(document->drawBackgroundColor());
    EXPECT_FALSE(document->printBackgroundColor()) << "a flag is YES only as \"YES\"";
    EXPECT_FALSE(document->showEvents());
    EXPECT_TRUE(document->showTasks());
    // Reading stops at the first character that is no digit, so "7 labels" gives 7.
    EXPECT_EQ(document->labelRepeatCount(), 7);
    // A list cannot be read as a number and gives 0 here, not an error.
    EXPECT_EQ(document->selectedLayerIndex(), 0);
    // From here on the keys are absent from the package, so these are the values a document starts
    // with.
    EXPECT_EQ(document->layerCount(), 2);
    EXPECT_EQ(document->editableDocumentSize(), QSizeF(252, 144));
    EXPECT_TRUE(Color::isEqual(document->backgroundColor(), Color::redColor()));
}

TEST_F(RBDocumentPackageTest, AMalformedContentsFileGivesAnErrorNamingItAndChangesNothing)
{
    RBDocument document;
    document.insertGraphic(graphicAt(1), 0, 1, 0);
    ASSERT_TRUE(document.saveDocumentAs(path("a.quomlb"), {}, nullptr));
    // The count is changed after saving and not saved. A failed revert that had already reset or
    // partly read the design would lose this 9.
    document.setLabelRepeatCount(9);

    // The first text leaves its parenthesis open, the second is well formed but has a list at its
    // root, and the third is bytes that are no property list text. Each must fail in the same way.
    for (const QByteArray& text : { QByteArray("{ GraphicsList = ( { Class = RBGraphic; } ; }"),
             QByteArray("( \"not\", \"a dictionary\" )"), QByteArray("\xff\xfe\x00") }) {
        ASSERT_TRUE(writeFile(path("a.quomlb/Contents.quomd"), text));
        platform::Error error;
        EXPECT_FALSE(document.revertDocumentToSaved(&error));
        EXPECT_TRUE(error.localizedDescription().contains("Contents.quomd"))
            << error.localizedDescription().toStdString();
        EXPECT_TRUE(error.userInfo()
                        .value(platform::FilePathErrorKey)
                        .toString()
                        .endsWith("a.quomlb/Contents.quomd"));
        // The unsaved count and the inserted graphic are both still there, so reading has to
        // succeed in full before anything in the document is replaced.
        EXPECT_EQ(document.labelRepeatCount(), 9);
        EXPECT_EQ((*document.graphicsOnPage(0))[1].size(), 1);
        // The same file is refused by a new document too, so the refusal does not depend on what
        // was open before.
        EXPECT_FALSE(open(path("a.quomlb")));
    }
}

TEST_F(RBDocumentPackageTest, WhatIsNoPackageDoesNotOpen)
{
    // Four ways of not being a package: a plain file, a folder without contents, a folder whose
    // Contents.quomd is itself a folder, and a path where nothing exists. The error names
    // Contents.quomd in each case.
    ASSERT_TRUE(writeFile(path("file.quomlb"), "GraphicsList = ();"));
    ASSERT_TRUE(QDir().mkdir(path("empty.quomlb")));
    ASSERT_TRUE(QDir().mkdir(path("folder.quomlb")));
    ASSERT_TRUE(QDir().mkdir(path("folder.quomlb/Contents.quomd")));
    for (const char* name : { "file.quomlb", "empty.quomlb", "folder.quomlb", "missing.quomlb" }) {
        platform::Error error;
        EXPECT_FALSE(open(path(name), &error)) << name;
        EXPECT_TRUE(error.localizedDescription().contains("Contents.quomd")) << name;
    }
}

TEST_F(RBDocumentPackageTest, EntriesAndPathsLeadingOutOfThePackageAreNotRead)
{
    ASSERT_TRUE(QDir().mkdir(path("outside")));
    ASSERT_TRUE(writeFile(path("outside/photo.png"), pngData(Qt::red)));
    ASSERT_TRUE(writeFile(path("outside/secret.png"), pngData(Qt::green)));
    ASSERT_TRUE(writeFile(path("outside/Contents.quomd"), "{ }"));
    QVariantMap linked = graphicAt(1)->propertyListRepresentation();
    // Just the last part of an absolute path is used: this one leads to the entry photo.png of the
    // package, which is made below as a link to the outside file.
    linked["FillImageFilePath"] = "/anywhere/photo.png";
    linked["ImageMaskFilePath"] = path("outside/secret.png");
    QVariantMap inside = graphicAt(2)->propertyListRepresentation();
    // The three keys are types 0, 1 and 2 for imageOfType: the fill, the object mask and the
    // picture mask. One is a plain entry, one a link that stays inside, one a pipe.
    inside["FillImageFilePath"] = "inside.png";
    inside["ObjectMaskFilePath"] = "alias.png";
    inside["ImageMaskFilePath"] = "pipe.png";
    const QVariantList page { QVariantList {}, QVariantList { linked, inside } };
    // The QVariant around the page keeps it as one element. Braces around a bare QVariantList
    // could be taken as a copy of that list, and the page level would be lost.
    writePackage(path("a.quomlb"),
        { { "GraphicsList", QVariantList { QVariant(page) } },
            { "BackgroundImageName", path("outside/photo.png") } });
    ASSERT_TRUE(QFile::link(path("outside/photo.png"), path("a.quomlb/photo.png")));
    ASSERT_TRUE(writeFile(path("a.quomlb/inside.png"), pngData(Qt::blue)));
    ASSERT_TRUE(QFile::link("inside.png", path("a.quomlb/alias.png")));
    // Opening a pipe for reading waits until somebody writes to it. The document has to look at
    // the kind of the entry before opening it, or this test would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("a.quomlb/pipe.png")).constData(), 0600), 0);

    const std::unique_ptr<RBDocument> document = open(path("a.quomlb"));
    ASSERT_TRUE(document);
    const RBLayer& graphics = (*document->graphicsOnPage(0))[1];
    ASSERT_EQ(graphics.size(), 2);
    EXPECT_TRUE(graphics[0]->imageOfType(0).isNull());
    EXPECT_TRUE(graphics[0]->imageOfType(2).isNull());
    // The outside path was rewritten to an entry of the same name in the package. No such entry
    // exists, so there is no picture, although the outside file is a good PNG.
    EXPECT_EQ(graphics[0]->imageFilePathOfType(2), path("a.quomlb/secret.png"));
    EXPECT_TRUE(document->backgroundImage().isNull());
    EXPECT_EQ(graphics[1]->imageOfType(1).pixelColor(0, 0), QColor(Qt::blue))
        << "a link inside the package is read";
    EXPECT_EQ(graphics[1]->imageOfType(0).pixelColor(0, 0).alpha(), 0)
        << "the fill picture is read and the mask (red 0) multiplied in";
    EXPECT_TRUE(graphics[1]->imageOfType(2).isNull()) << "a pipe is no picture, and opening it does not wait";

    // Saving copies no outside file into the new package.
    const platform::LogHandler previous = platform::setLogHandler([](platform::LogLevel, const QString&) {});
    // Saving has pictures it cannot copy and may log about them, so the messages are swallowed for
    // this call.
    ASSERT_TRUE(document->saveDocumentAs(path("b.quomlb"), {}, nullptr));
    platform::setLogHandler(previous);
    EXPECT_FALSE(QFileInfo::exists(path("b.quomlb/photo.png")));
    EXPECT_FALSE(QFileInfo::exists(path("b.quomlb/secret.png")));
    // The masking happened in memory: the entry in the new package still has the bytes of the
    // unmasked file.
    EXPECT_EQ(readFile(path("b.quomlb/inside.png")), pngData(Qt::blue));

    // A contents file that is a link out of its package is no contents file.
    ASSERT_TRUE(QDir().mkdir(path("c.quomlb")));
    ASSERT_TRUE(QFile::link(path("outside/Contents.quomd"), path("c.quomlb/Contents.quomd")));
    EXPECT_FALSE(open(path("c.quomlb")));
}

TEST_F(RBDocumentPackageTest, AnInterruptedSaveLeavesThePreviousPackageWhole)
{
    RBDocument document;
    document.insertGraphic(graphicAt(1), 0, 1, 0);
    ASSERT_TRUE(document.saveDocumentAs(path("a.quomlb"), {}, nullptr));
    // These bytes are the measure for the rest of the test: as long as the file equals them, the
    // package on disk is the old one.
    const QByteArray saved = readFile(path("a.quomlb/Contents.quomd"));

    document.insertGraphic(richGraphic(20), 0, 1, 0);
    document.setLabelRepeatCount(2);
    // A complete save to another package counts how often the hook is called. saveDocumentTo
    // leaves the document tied to a.quomlb, so the saves below still go there.
    int entries = 0;
    document.setPackageWriteHook([&entries](const QString&) {
        ++entries;
        return true;
    });
    ASSERT_TRUE(document.saveDocumentTo(path("count.quomlb"), {}, nullptr));
    // More than five calls, so the loop below has points to stop at in the middle of the writing
    // and not just at its ends.
    ASSERT_GT(entries, 5);

    // Each round breaks off at a later entry. With stopAt 3 the first two calls return true and
    // the third fails; the last round fails at the final entry.
    for (int stopAt = 1; stopAt <= entries; ++stopAt) {
        SCOPED_TRACE(stopAt);
        int written = 0;
        bool checked = false;
        document.setPackageWriteHook([&](const QString&) {
            if (++written < stopAt)
                return true;
            // The moment of the kill: the old package is what is there.
            RBDocument reader;
            // A second document opens the package while the save is still under way, so the new
            // files cannot be written straight over the old ones.
            EXPECT_TRUE(reader.initWithContentsOfFile(path("a.quomlb"), {}, nullptr));
            EXPECT_EQ(readFile(path("a.quomlb/Contents.quomd")), saved);
            checked = true;
            return false;
        });
        platform::Error error;
        EXPECT_FALSE(document.saveDocument(&error));
        // Without this a save that called the hook fewer times than counted would skip the checks
        // inside it unnoticed.
        EXPECT_TRUE(checked);
        EXPECT_FALSE(error.isNull());
        EXPECT_TRUE(document.isDocumentEdited());
        EXPECT_EQ(readFile(path("a.quomlb/Contents.quomd")), saved);
    }
    document.setPackageWriteHook({});
    // After all the broken saves an ordinary one still works, so no failed attempt leaves the
    // document or the folder in a state that blocks it.
    ASSERT_TRUE(document.saveDocument(nullptr));
    EXPECT_EQ(open(path("a.quomlb"))->labelRepeatCount(), 2);
    // Hidden entries are listed too, so a half-written folder left by one of the broken saves
    // would show here.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
        (QStringList { "a.quomlb", "count.quomlb" }));
}

TEST_F(RBDocumentPackageTest, AFailedSaveReportsAnErrorAndKeepsTheDesignEdited)
{
    RBDocument document;
    document.setLabelRepeatCount(2);
    platform::Error error;
    // The parent folder does not exist, so nothing can be written. The document must not take over
    // the new name before the writing has succeeded.
    EXPECT_FALSE(document.saveDocumentAs(path("missing/a.quomlb"), {}, &error));
    EXPECT_FALSE(error.isNull());
    EXPECT_TRUE(error.localizedDescription().contains("a.quomlb"))
        << error.localizedDescription().toStdString();
    EXPECT_TRUE(document.isDocumentEdited());
    EXPECT_TRUE(document.fileName().isEmpty());
    // The folder exists this time; the extension is what is refused. It has a type string of its
    // own, as the test of extensions shows, but a design is not saved under it.
    EXPECT_FALSE(document.saveDocumentAs(path("a.quomjvwork"), {}, &error));
    EXPECT_TRUE(document.isDocumentEdited());
}

TEST_F(RBDocumentPackageTest, PreviewsQuickLookAndSpotlight)
{
    RBDocument document;
    // The box is solid blue and its place is known, so a pixel of the preview can be tested for
    // it.
    const auto box = std::make_shared<graphic_test::TestShape>();
    box->setBounds(QRectF(10, 10, 20, 10));
    box->setFillType(RBGraphic::SolidFill);
    box->setFillColor(Color::blueColor());
    document.insertGraphic(box, 0, 1, 0);
    ASSERT_TRUE(document.saveDocumentAs(path("a.quomlb"), {}, nullptr));

    const QImage preview(path("a.quomlb/Preview.jpg"));
    // The default page is 252 by 144. Scaled to a width of 128 it is 73.14 high, which becomes 74
    // whole pixels; at a width of 120 the height is 68.57 and becomes 69.
    EXPECT_EQ(preview.size(), QSize(128, 74));
    // The scale is 128 / 252, about 0.51, so the box from (10, 10) to (30, 20) covers roughly (5,
    // 5) to (15, 10) in the preview, and this pixel is well inside. JPEG shifts colours a little,
    // so limits are tested and not exact values.
    const QColor inBox = preview.pixelColor(10, 7);
    EXPECT_GT(inBox.blue(), 150);
    EXPECT_LT(inBox.red(), 100);
    EXPECT_GT(preview.pixelColor(100, 60).red(), 200) << "the page is white";
    EXPECT_EQ(QImage(path("a.quomlb/Preview120.jpg")).size(), QSize(120, 69));
    // The text of the link is read and not the file behind it. A relative target keeps working
    // when the package is moved or renamed.
    for (const char* link : { "QuickLook/Thumbnail.jpg", "QuickLook/Preview.jpg" })
        EXPECT_EQ(std::filesystem::read_symlink((path("a.quomlb/") + link).toStdString()), "../Preview.jpg")
            << link;
    platform::PropertyListFormat format;
    const QVariant spotlight = platform::propertyListFromData(readFile(path("a.quomlb/Spotlight")), &format);
    EXPECT_EQ(format, platform::PropertyListFormat::XML);
    // A design without text still gets a Spotlight entry, holding an empty dictionary.
    EXPECT_EQ(spotlight, QVariant(QVariantMap()));
}

TEST(RBDocumentPagePicture, FitsIn128Points)
{
    struct Case {
        QSizeF editable, picture;
    };
    // The longer side sets the scale: 612 by 792 is scaled by 128 / 792 and gives 98.909 by 128,
    // while 252 by 144 is scaled by 128 / 252. A page that fits already, 100 by 50, is not
    // enlarged.
    for (const Case& test : { Case { { 612, 792 }, { 98.909, 128 } }, Case { { 252, 144 }, { 128, 73.143 } },
             Case { { 100, 50 }, { 100, 50 } } }) {
        const QSizeF size = RBDocument::pagePictureSize(test.editable);
        EXPECT_NEAR(size.width(), test.picture.width(), 0.001);
        EXPECT_NEAR(size.height(), test.picture.height(), 0.001);
    }
}

TEST(RBDocumentTypes, ExtensionsAndTypes)
{
    // The last pair shows the fallback: an extension that is not known gives the labels type and
    // no empty string.
    for (const auto& [extension, type] : std::vector<std::pair<QString, QString>> {
             { "quomlb", "QUOM Labels Format" }, { "quomev", "QUOM Envelope Format" },
             { "quompg", "QUOM Page Format" }, { "quomcl", "QUOM Contact List Format" },
             { "quomar", "QUOM Activity Report Format" }, { "quomh", "Labelora Format" },
             { "quomjvwork", "Vantry Work Order" }, { "jpg", "QUOM Labels Format" } })
        EXPECT_EQ(RBDocument::documentTypeStringForExtension(extension), type) << extension.toStdString();

    struct Case {
        qint64 labelType;
        QString maker, extension;
    };
    // The maker decides as well as the type number: type 5 gives quomlb for one maker and quomev
    // for another. Each case has a new document, so no value carries over from the case before.
    for (const Case& test :
        { Case { 7, "DYMO", "quompg" }, Case { 5, "DYMO", "quomlb" }, Case { 5, "QUOM", "quomev" },
            Case { 6, "Brother", "quomlb" }, Case { 8, "Seiko", "quompg" }, Case { 1, "QUOM", "quomlb" } }) {
        RBDocument document;
        document.dimensionInfo()["labelType"] = test.labelType;
        document.dimensionInfo()["paperManufacturer"] = test.maker;
        EXPECT_EQ(document.docExtensionForSelectedCardType(), test.extension)
            << test.labelType << " " << test.maker.toStdString();
    }
}

TEST_F(RBDocumentPackageTest, AnOlderGenericDesignIsSavedInTheFormOfItsLayout)
{
    RBDocument writer;
    // Type 5 with no maker set makes quomev the extension of this layout, which the saves below
    // have to arrive at.
    writer.dimensionInfo()["labelType"] = qint64(5);
    for (const QString name : { "old", "again" }) {
        // Saving as quomlb and renaming the folder makes an older generic design, because the type
        // of a design is taken from the extension of its package.
        ASSERT_TRUE(writer.saveDocumentTo(path(name + ".quomlb"), {}, nullptr));
        ASSERT_TRUE(QDir().rename(path(name + ".quomlb"), path(name + ".quomh")));
    }
    // An empty folder takes the name that the second design would be saved under, so its save has
    // to deal with a conflict.
    ASSERT_TRUE(QDir().mkdir(path("again.quomev")));

    std::unique_ptr<RBDocument> old = open(path("old.quomh"));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->fileType(), "Labelora Format");
    old->setLabelRepeatCount(2);
    ASSERT_TRUE(old->saveDocument(nullptr));
    runPendingCalls();
    // An ordinary save moves the design: the package with the old extension is gone once the new
    // one is there and the pending calls have run.
    EXPECT_FALSE(QFileInfo::exists(path("old.quomh")));
    EXPECT_EQ(old->fileName(), path("old.quomev"));
    EXPECT_EQ(open(path("old.quomev"))->labelRepeatCount(), 2);

    // With a window the user is asked first; replacing renames beside the name taken.
    std::unique_ptr<RBDocument> again = open(path("again.quomh"));
    ASSERT_TRUE(again);
    WindowLog log;
    again->addWindowController(std::make_unique<RecordingWindow>(&log));
    // False means here that the save waits for an answer and not that it failed. The window keeps
    // the callback in the log, and nothing on disk has changed yet.
    EXPECT_FALSE(again->saveDocument(nullptr));
    ASSERT_TRUE(log.alertDidEnd);
    EXPECT_TRUE(QFileInfo::exists(path("again.quomh")));
    // The answer is given by calling the kept callback, as a window would when its alert closes.
    // The save goes on from there and ends after the pending calls.
    log.alertDidEnd(RBDocumentWindowDelegate::AlertThirdButtonReturn);
    runPendingCalls();
    // The name again.quomev is taken, so the new package gets "[1]" before the extension and the
    // document goes on under that name.
    EXPECT_TRUE(QFileInfo::exists(path("again[1].quomev/Contents.quomd")));
    EXPECT_EQ(again->fileName(), path("again[1].quomev"));
}

// Every file under the folder (links not followed), by path relative to it.
std::map<QString, QByteArray> filesUnder(const QString& root)
{
    std::map<QString, QByteArray> files;
    // Folders are listed as well as files, so an added or removed empty folder changes the result.
    // That is more than a comparison of file bytes would show.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        const QString name = QDir(root).relativeFilePath(entry.filePath());
        // Links are asked for first because isFile() follows a link and would report one to a file
        // as that file. Anything that is neither link nor file ends up as "folder".
        if (entry.isSymLink())
            files[name] = "link to "
                + QByteArray::fromStdString(
                    std::filesystem::read_symlink(entry.filePath().toStdString()).string());
        else if (entry.isFile())
            files[name] = readFile(entry.filePath());
        else
            files[name] = "folder";
    }
    return files;
}

bool anyFileHolds(const QString& root, const QByteArray& bytes)
{
    // The target of a link is part of the data searched, so a link that names an outside path is
    // found as well as a copied file. The names of the entries are not searched.
    for (const auto& [name, data] : filesUnder(root)) {
        if (data.contains(bytes))
            return true;
    }
    return false;
}

TEST_F(RBDocumentPackageTest, AnOutsideBackgroundFileNeverGetsIntoASavedPackage)
{
    // A picture that opens, followed by bytes only the outside file holds.
    const QByteArray marker = "private bytes of the user";
    // A PNG reader stops at the end of the image, so the bytes behind it do no harm to the
    // picture. Finding the marker in a package would mean that the file was copied whole.
    ASSERT_TRUE(writeFile(path("secret.png"), pngData(Qt::red) + marker));
    writePackage(path("a.quomlb"), { { "BackgroundImageName", path("secret.png") } });

    const platform::LogHandler previous = platform::setLogHandler([](platform::LogLevel, const QString&) {});
    // A recovery copy is written just while the interval is above 0, so it is set before the
    // document is made. The key goes again right after opening, without a notification, and the
    // document keeps the interval it has.
    platform::UserDefaults::standardUserDefaults().setInteger(5, "AutoRecover Save Interval");
    platform::NotificationCenter::defaultCenter().postNotification(RBAutoRecoverIntervalChanged);
    const std::unique_ptr<RBDocument> document = open(path("a.quomlb"));
    platform::UserDefaults::standardUserDefaults().removeObjectForKey("AutoRecover Save Interval");
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->backgroundImage().isNull());
    ASSERT_TRUE(document->saveDocumentAs(path("b.quomlb"), {}, nullptr));
    // A changed count before each further write gives the save and the recovery copy something new
    // to store.
    document->setLabelRepeatCount(3);
    ASSERT_TRUE(document->saveDocument(nullptr));
    document->setLabelRepeatCount(4);
    document->forceSaveTemporaryFile();
    ASSERT_TRUE(document->saveDocumentTo(path("c.quomlb"), {}, nullptr));
    platform::setLogHandler(previous);

    // Three ways of writing a package are covered: save as followed by a plain save, a save to
    // another place, and the recovery copy.
    for (const QString& package : { path("b.quomlb"), path("c.quomlb"), document->temporaryFilePath() }) {
        SCOPED_TRACE(package.toStdString());
        ASSERT_TRUE(QFileInfo::exists(package + "/Contents.quomd"));
        EXPECT_FALSE(anyFileHolds(package, marker));
        // The folder's path may not appear either: a package that stored the outside path would
        // tell where the user's file lies.
        EXPECT_FALSE(anyFileHolds(package, QFile::encodeName(folder.path())));
    }
}

TEST_F(RBDocumentPackageTest, AnOlderAbsoluteBackgroundIsReadOnlyInsideTheApplicationsFolders)
{
    const QString support = platform::applicationSupportFolder("Labelora");
    ASSERT_TRUE(platform::ensureFolder(support + "/Backgrounds"));
    // The path is absolute and outside the package, like the one refused in the test above. Its
    // place under the application's own support folder is what makes the difference.
    const QString own = support + "/Backgrounds/paper.png";
    ASSERT_TRUE(writeFile(own, pngData(Qt::cyan, QSize(6, 3))));
    writePackage(path("a.quomlb"), { { "BackgroundImageName", own } });

    const std::unique_ptr<RBDocument> document = open(path("a.quomlb"));
    ASSERT_TRUE(document);
    EXPECT_EQ(document->backgroundImage().size(), QSize(6, 3));
    ASSERT_TRUE(document->saveDocumentAs(path("b.quomlb"), {}, nullptr));
    const QString name = contentsOf(path("b.quomlb")).value("BackgroundImageName").toString();
    // Saving turns the path into a plain entry name, so the new package no longer depends on the
    // support folder.
    EXPECT_FALSE(name.contains('/'));
    EXPECT_EQ(readFile(path("b.quomlb/") + name), readFile(own));
    EXPECT_EQ(open(path("b.quomlb"))->backgroundImage().size(), QSize(6, 3));
    // This file was made outside the fixture's own folder, so the test removes it itself.
    QFile::remove(own);
}

TEST_F(RBDocumentPackageTest, OpeningAndClosingADesignChangesNothingOnDisk)
{
    const QString runtime = platform::temporaryFolder();
    const auto runtimeEntries = [&runtime] {
        return QDir(runtime).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    // The temporary folder may hold entries from elsewhere, so it is compared with this list and
    // not expected to be empty.
    const QStringList before = runtimeEntries();
    const QByteArray picture = pngData(Qt::green, QSize(5, 4));
    for (const bool embedded : { true, false }) {
        SCOPED_TRACE(embedded ? "embedded background" : "background entry");
        const QString package = path(embedded ? "old.quomlb" : "new.quomlb");
        QVariantMap contents { { "GraphicsList",
            QVariantList { QVariant(QVariantList {
                QVariantList {}, QVariantList { graphicAt(1)->propertyListRepresentation() } }) } } };
        // The two forms differ in where the picture is: as data inside the contents file, or as an
        // entry named there.
        if (embedded)
            contents["BackgroundImage"] = picture;
        else
            contents["BackgroundImageName"] = "back.png";
        writePackage(package, contents);
        if (!embedded)
            ASSERT_TRUE(writeFile(package + "/back.png", picture));
        // The snapshot is taken when the package is complete, after the picture entry has been
        // written, and before the document first touches it.
        const auto files = filesUnder(package);
        {
            const std::unique_ptr<RBDocument> document = open(package);
            ASSERT_TRUE(document);
            runPendingCalls();
            EXPECT_FALSE(document->isDocumentEdited());
            EXPECT_EQ(document->backgroundImage().size(), QSize(5, 4));
            // Closing, pending calls and destruction each may do work on disk, so the comparison
            // waits until all three are over.
            document->close();
            runPendingCalls();
        }
        runPendingCalls();
        EXPECT_EQ(filesUnder(package), files);
        // An embedded picture that was unpacked into the temporary folder while the design was
        // open has to be gone again by now.
        EXPECT_EQ(runtimeEntries(), before);
        EXPECT_TRUE(autoRecoverEntries().isEmpty());
    }

    // Saved, the embedded picture becomes an entry named with its format's extension.
    const std::unique_ptr<RBDocument> document = open(path("old.quomlb"));
    ASSERT_TRUE(document->saveDocumentAs(path("saved.quomlb"), {}, nullptr));
    const QVariantMap saved = contentsOf(path("saved.quomlb"));
    // The old key is replaced and not kept beside the new one, so the picture is not stored twice.
    EXPECT_FALSE(saved.contains("BackgroundImage"));
    const QString name = saved.value("BackgroundImageName").toString();
    EXPECT_TRUE(name.endsWith(".png")) << name.toStdString();
    // The entry has the bytes that were embedded; the picture is not encoded again on the way.
    EXPECT_EQ(readFile(path("saved.quomlb/") + name), picture);
    EXPECT_EQ(open(path("saved.quomlb"))->backgroundImage().size(), QSize(5, 4));
}

TEST_F(RBDocumentPackageTest, PicturePathsAreStoredAsEntriesOfThePackage)
{
    ASSERT_TRUE(writeFile(path("photo.png"), pngData(Qt::blue)));
    ASSERT_TRUE(writeFile(path("mask.png"), pngData(Qt::black)));
    RBDocument document;
    // A graphic from the pasteboard or a library names the user's own files.
    QVariantMap copied = graphicAt(1)->propertyListRepresentation();
    // Here the outside files may be read, because the graphic is handed over in memory and does
    // not come from an opened package.
    copied["FillImageFilePath"] = path("photo.png");
    copied["ImageMaskFilePath"] = path("mask.png");
    document.insertGraphic(RBGraphic::graphicWithPropertyListRepresentation(copied), 0, 1, 0);
    ASSERT_TRUE(document.saveDocumentAs(path("a.quomlb"), {}, nullptr));

    // The indices go down through the page, the layer and the graphic: page 0, layer 1, graphic 0.
    const QVariantMap stored
        = contentsOf(path("a.quomlb")).value("GraphicsList").toList()[0].toList()[1].toList()[0].toMap();
    // Each under a name of its own in the package.
    const QString fill = stored.value("FillImageFilePath").toString();
    const QString mask = stored.value("ImageMaskFilePath").toString();
    EXPECT_NE(fill, mask);
    EXPECT_EQ(readFile(path("a.quomlb/") + fill), pngData(Qt::blue));
    EXPECT_EQ(readFile(path("a.quomlb/") + mask), pngData(Qt::black));
    // The place of the user's files must not be left in the contents, neither under these two keys
    // nor elsewhere.
    EXPECT_FALSE(readFile(path("a.quomlb/Contents.quomd")).contains(QFile::encodeName(folder.path())));
    const std::unique_ptr<RBDocument> reopened = open(path("a.quomlb"));
    const RBGraphicRef& back = (*reopened->graphicsOnPage(0))[1][0];
    // The stored entry name becomes a full path into the package on opening, so the path in memory
    // differs from the one in the file.
    EXPECT_EQ(back->imageFilePathOfType(0), path("a.quomlb/") + fill);
    EXPECT_EQ(back->imageOfType(2).pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(back->imageOfType(0).pixelColor(0, 0).alpha(), 0) << "the black picture mask takes all away";
}

TEST_F(RBDocumentPackageTest, OversizedEntriesAreRefusedBeforeTheyAreRead)
{
    // Resizing sets the length without writing data. Most file systems then use hardly any disk
    // space, which is why files this large can be made in a test.
    const auto sparse = [](const QString& file, qint64 size) {
        QFile out(file);
        return out.open(QIODevice::WriteOnly) && out.resize(size);
    };
    // The contents file.
    writePackage(path("a.quomlb"), {});
    // One byte above 64 MiB, that is 67108865 bytes. The size has to be looked at before the file
    // is read, and the message has to give it as the reason.
    ASSERT_TRUE(sparse(path("a.quomlb/Contents.quomd"), 64 * 1024 * 1024 + 1));
    platform::Error error;
    EXPECT_FALSE(open(path("a.quomlb"), &error));
    EXPECT_TRUE(error.localizedDescription().contains("Contents.quomd"))
        << error.localizedDescription().toStdString();
    EXPECT_TRUE(error.localizedDescription().contains("too large"))
        << error.localizedDescription().toStdString();

    // A picture: the design opens without it.
    QVariantMap big = graphicAt(1)->propertyListRepresentation();
    big["FillImageFilePath"] = "big.png";
    writePackage(path("b.quomlb"),
        { { "GraphicsList",
              QVariantList { QVariant(QVariantList { QVariantList {}, QVariantList { big } }) } },
            { "BackgroundImageName", "big.png" } });
    // One byte above 256 MiB. The same entry serves the graphic and the background, so both ways
    // of loading a picture meet the limit.
    ASSERT_TRUE(sparse(path("b.quomlb/big.png"), 256 * 1024 * 1024 + 1));
    QStringList messages;
    // No error comes back for a picture that was left out, so the log is collected to see that the
    // entry is at least named there.
    const platform::LogHandler previous = platform::setLogHandler(
        [&messages](platform::LogLevel, const QString& message) { messages.append(message); });
    const std::unique_ptr<RBDocument> document = open(path("b.quomlb"));
    platform::setLogHandler(previous);
    ASSERT_TRUE(document);
    EXPECT_TRUE((*document->graphicsOnPage(0))[1][0]->imageOfType(0).isNull());
    EXPECT_TRUE(document->backgroundImage().isNull());
    EXPECT_TRUE(messages.join('\n').contains("big.png")) << messages.join('\n').toStdString();
}

TEST_F(RBDocumentPackageTest, SpotlightHoldsTheTextOfTextBoxesAndShapes)
{
    RBDocument document;
    // One text box and one shape with text are used, since both kinds have to be searched for
    // Spotlight.
    const auto box = std::make_shared<RBTextArea>();
    box->setBounds(QRectF(10, 10, 100, 40));
    box->setContents(QStringLiteral("Dear friend"));
    const auto shape = std::make_shared<RBRectangle>();
    shape->setBounds(QRectF(10, 60, 100, 40));
    shape->setContents(QStringLiteral("Round"));
    document.insertGraphic(box, 0, 1, 0);
    document.insertGraphic(shape, 1, 1, 0);
    // A graphic without text adds nothing to the result, not even a space.
    document.insertGraphic(graphicAt(1), 0, 0, 0);
    document.addPageWithGraphics({ RBLayer(), RBLayer() });
    const auto later = std::make_shared<RBTextArea>();
    later->setContents(QStringLiteral("Page two"));
    document.insertGraphic(later, 0, 1, 1);
    ASSERT_TRUE(document.saveDocumentAs(path("a.quomlb"), {}, nullptr));
    // The texts follow page by page and, within a layer, by index. Each one is followed by a
    // space, so the string ends with one too.
    EXPECT_EQ(platform::propertyListFromData(readFile(path("a.quomlb/Spotlight"))),
        QVariant(QVariantMap { { "kMDItemTextContent", "Dear friend Round Page two " } }));
}

TEST_F(RBDocumentPackageTest, ALinkedFlowOverThreePagesSurvivesSaveAndReopen)
{
    RBDocument document;
    // The shared storage has to exist before a text box is given a place in the flow.
    document.createMultitextStorage();
    for (qint64 page = 0; page < 3; ++page) {
        // A new document already has its first page, so pages are added just for the second and
        // third box, each before the box that goes onto it.
        if (page > 0)
            document.addPageWithGraphics({ RBLayer(), RBLayer() });
        auto box = std::make_shared<RBTextArea>();
        box->setBounds(QRectF(10, 10, 120, 40));
        document.insertGraphic(box, 0, 1, page);
        box->setMultitextContainerIndex(page, true);
        if (page > 0)
            document.setParentPageNum(0, page);
    }
    // Plain text, a font, a colour and a merge field, long enough for three boxes.
    platform::AttributedString flow(QString("Dear First, ").repeated(40),
        { { platform::FontAttributeName, platform::Font::fontWithName("Helvetica", 14).attributeValue() } });
    // The text repeats every 12 characters. Range 0, 4 is "Dear" and range 5, 5 is the first
    // "First". Position 461 is 38 * 12 + 5, the "First" of the 39th repeat, so a merge field is
    // tested near the end of the 480 characters too.
    flow.addAttribute(platform::ForegroundColorAttributeName, QVariant::fromValue(Color::blueColor()),
        platform::Range { 0, 4 });
    flow.addAttribute(
        ABSFieldAttributeName, QVariantMap { { "propertyName", "First" } }, platform::Range { 5, 5 });
    flow.addAttribute(
        ABSFieldAttributeName, QVariantMap { { "propertyName", "First" } }, platform::Range { 461, 5 });
    document.multitextStorage()->setAttributedString(flow);
    ASSERT_TRUE(document.saveDocumentAs(path("a.quomlb"), {}, nullptr));

    const std::unique_ptr<RBDocument> reopened = open(path("a.quomlb"));
    ASSERT_TRUE(reopened);
    ASSERT_TRUE(reopened->multitextStorage());
    EXPECT_EQ(reopened->multitextStorage()->string(), flow.string());
    // The string alone was compared above; this also compares the font, the colour and the merge
    // fields with their ranges.
    EXPECT_TRUE(platform::AttributedString(*reopened->multitextStorage()) == flow);
    EXPECT_EQ(reopened->parentPageNumForPage(2), 0);
    ASSERT_TRUE(reopened->multitextLayoutManager());
    // One container per box: the chain of three was built again from the indices, not just the
    // text.
    EXPECT_EQ(reopened->multitextLayoutManager()->textContainers().size(), 3u);
    for (qint64 page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        const auto* box = dynamic_cast<RBTextArea*>((*reopened->graphicsOnPage(page))[1][0].get());
        ASSERT_TRUE(box);
        EXPECT_EQ(box->multitextContainerIndex(), page);
        // The pointers are compared and not the text: each box has to share the one storage, or an
        // edit in one box would not flow on into the next.
        EXPECT_EQ(box->contents(), reopened->multitextStorage());
    }
    // Laying out the flow again must not count as an edit.
    EXPECT_FALSE(reopened->isDocumentEdited());

    // A design without a flow writes none.
    RBDocument plain;
    ASSERT_TRUE(plain.saveDocumentAs(path("b.quomlb"), {}, nullptr));
    // The key is left out and not written empty, and on reopening its absence gives a design
    // without a storage.
    EXPECT_FALSE(contentsOf(path("b.quomlb")).contains("MultitextStorage"));
    EXPECT_FALSE(open(path("b.quomlb"))->multitextStorage());
}

TEST_F(RBDocumentPackageTest, SaveAsOfAnOlderGenericDesignProposesTheExtensionOfItsLayout)
{
    RBDocument writer;
    // Type 5 leads to the extension quomev, as in the test of a plain save above.
    writer.dimensionInfo()["labelType"] = qint64(5);
    ASSERT_TRUE(writer.saveDocumentTo(path("old.quomlb"), {}, nullptr));
    ASSERT_TRUE(QDir().rename(path("old.quomlb"), path("old.quomh")));

    std::unique_ptr<RBDocument> old = open(path("old.quomh"));
    ASSERT_TRUE(old);
    // The name the save panel proposes is the file's own.
    ASSERT_TRUE(old->saveDocumentAs(path("old.quomh"), {}, nullptr));
    runPendingCalls();
    EXPECT_EQ(old->fileName(), path("old.quomev"));
    EXPECT_EQ(old->fileType(), "QUOM Envelope Format");
    EXPECT_TRUE(QFileInfo::exists(path("old.quomev/Contents.quomd")));
    // Save as differs from a plain save here, which removes the package with the old extension.
    EXPECT_TRUE(QFileInfo::exists(path("old.quomh/Contents.quomd"))) << "the older design stays";

    // Another name chosen keeps its own extension.
    std::unique_ptr<RBDocument> again = open(path("old.quomh"));
    // The path differs from the design's own, so its extension is kept as chosen, and the type
    // follows the extension and not the layout.
    ASSERT_TRUE(again->saveDocumentAs(path("other.quompg"), {}, nullptr));
    EXPECT_EQ(again->fileName(), path("other.quompg"));
    EXPECT_EQ(again->fileType(), "QUOM Page Format");
}

} // namespace
