/*
 * Checks what leaves the images grid and how: double-clicks handed to a graphic builder, copies on
 * a pasteboard and drags, plus the previews, the kit info sheet and the delete sheet. SetUp
 * imports one generated kit of eight pictures, showImages puts the pictures of one type into the
 * grid, and the path helpers then find a picture's files on disk through the controller's current
 * objects. Several tests change those files under the running browser to see what it still hands
 * on. Drags run through a replaced session runner that only records, so they need no real drop
 * target.
 */
#include "YTBrowserFixture.h"

#include "vellumark-gui/YTKitFiles.h"

#include "Vellumark/source/Framework/VellumarkFile.h"

#include "platform/appkit/Drag.h"
#include "platform/appkit/Pasteboard.h"
#include "platform/foundation/NotificationCenter.h"

#include <QBuffer>
#include <QMouseEvent>
#include <QPushButton>

#include <sys/stat.h>

namespace {

class YTGridTest : public YTBrowserTest {
protected:
    void SetUp() override
    {
        // The base comes first because it resets the shift flag and the zoom settings that the
        // browser shown next depends on.
        YTBrowserTest::SetUp();
        showBrowser({ generatedKitSpec("Leaves", "Ann Lee", 8, 1) });
        kit = controller->allKits().first();
    }

    // The images of one type of the kit in the graphics grid (mode 3).
    void showImages(const QString& type)
    {
        // The kit and the type are set before the switch, because mode 3 fills the grid from them.
        controller->setSelectedKit(kit);
        controller->setSelectedType(type);
        controller->switchToMode(3, 2, true);
        ASSERT_GT(grid()->numberOfItems(), 0) << type.toStdString();
    }
    YTImageBrowserView* grid() const { return outlet<YTImageBrowserView>("_imageBrowserG"); }
    QPushButton* kitInfoButton(const char* name) const
    {
        auto* button = outlet<QDialog>("_kitInfoSheet")->findChild<QPushButton*>(QString::fromLatin1(name));
        EXPECT_NE(button, nullptr) << name;
        return button;
    }
    QString kitFolder() const { return kitsFolder() + "/" + kit->string("filename"); }
    // The index is a place in the controller's current objects, so a path holds only for the type
    // and mode shown when it is asked for.
    QString imagePath(qsizetype index) const
    {
        return kitFolder() + "/Images/" + controller->objectsArray().at(index)->string("filename");
    }
    QString thumbnailPath(qsizetype index) const
    {
        // Cuts at the last dot only: a.b.png becomes a.b_thumbnail.png.
        const QString name = controller->objectsArray().at(index)->string("filename");
        return kitFolder() + "/Thumbnails/" + name.left(name.lastIndexOf('.')) + "_thumbnail.png";
    }

    void send(
        QEvent::Type type, const QPointF& at, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* target = grid()->viewport();
        // Events are built by hand because QTest's mouse calls take whole points, while the drag
        // tests need positions such as 2.25.
        QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton, buttons, modifiers);
        QApplication::sendEvent(target, &event);
    }

    // Drags from the middle of the cell by the distance, answering how many drags started.
    int dragFrom(qsizetype index, const QPointF& by, Qt::KeyboardModifiers modifiers = {})
    {
        int started = 0;
        // The runner takes the place of the real drag loop: it copies what the session carries, so
        // that the test can look at it after the drag, and answers as if the drop had copied. The
        // former runner goes back at the end, or later drags would still write into this call's
        // variables.
        const platform::DragSession::Runner previous
            = platform::DragSession::setRunner([&](platform::DragSession& session) {
                  ++started;
                  captured = platform::Pasteboard(session.mimeData()).copyMimeData();
                  capturedImage = session.image();
                  capturedActions = platform::dropActionsForOperations(session.operations());
                  capturedSlideBack = session.slideBack();
                  return platform::DragOperations(platform::DragOperationCopy);
              });
        // A negative index presses two points inside the lower right corner, where no item lies.
        const QPointF press = index >= 0
            ? grid()->itemFrameAtIndex(index).center()
            : QPointF(grid()->viewport()->width() - 2, grid()->viewport()->height() - 2);
        send(QEvent::MouseButtonPress, press, Qt::LeftButton, modifiers);
        send(QEvent::MouseMove, press + by, Qt::LeftButton, modifiers);
        // The second move doubles the distance, so a drag may start at by or at twice by, and by
        // is half of the distance tested.
        send(QEvent::MouseMove, press + by * 2, Qt::LeftButton, modifiers);
        send(QEvent::MouseButtonRelease, press + by * 2, Qt::NoButton, modifiers);
        platform::DragSession::setRunner(previous);
        return started;
    }

    YTRecord kit;
    // Filled by the last drag that started; a press that starts none leaves the old contents.
    std::unique_ptr<QMimeData> captured;
    QImage capturedImage;
    Qt::DropActions capturedActions;
    bool capturedSlideBack = false;
};

TEST_F(YTGridTest, DoubleClickingOnePaperHandsTheBuilderOnePathAndThePaperFlag)
{
    controller->setGraphicBuilder(&builder);
    showImages("Paper");
    int doubleClicks = 0;
    platform::ScopedObserver observer;
    observer.observe(YTGraphicsWereDoubleClickedNotification, controller.get(),
        [&](const platform::Notification&) { ++doubleClicks; });
    const QPoint cell = grid()->itemFrameAtIndex(0).center().toPoint();
    // The click selects the cell, and the double-click hands over what is selected.
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(grid()->viewport(), Qt::LeftButton, {}, cell);
    ASSERT_EQ(builder.inserted.size(), 1);
    EXPECT_EQ(builder.inserted.first().paths, QStringList { imagePath(0) });
    EXPECT_TRUE(builder.inserted.first().isPaper);
    EXPECT_FALSE(builder.inserted.first().isQuickPage);
    const QSize pixels = QImage(imagePath(0)).size();
    EXPECT_EQ(builder.inserted.first().sizes,
        QStringList { QStringLiteral("{%1, %2}").arg(pixels.width()).arg(pixels.height()) })
        << "pictures without a resolution are 72 dpi";
    EXPECT_EQ(doubleClicks, 1);

    // Two images: both flags NO.
    controller->switchToMode(3, 3, true);
    ASSERT_GE(grid()->numberOfItems(), 2);
    // The handler gets index 1 but acts on the selection, so both paths go over in grid order. The
    // paper flag is for one image alone.
    grid()->setSelectionIndexes({ 0, 1 });
    controller->imageBrowserCellWasDoubleClickedAtIndex(grid(), 1);
    ASSERT_EQ(builder.inserted.size(), 2);
    EXPECT_EQ(builder.inserted.last().paths, (QStringList { imagePath(0), imagePath(1) }));
    EXPECT_FALSE(builder.inserted.last().isPaper);
    EXPECT_FALSE(builder.inserted.last().isQuickPage);
    // Outside the cells and in the kits grid nothing happens.
    controller->imageBrowserCellWasDoubleClickedAtIndex(grid(), 99);
    // An index past the last item must neither insert nor notify, though two images are still
    // selected.
    EXPECT_EQ(builder.inserted.size(), 2);
    EXPECT_EQ(doubleClicks, 2);
}

TEST_F(YTGridTest, ImageSizesArePointsByTheFilesResolution)
{
    controller->setGraphicBuilder(&builder);
    showImages("Paper");
    QImage paper(3600, 10, QImage::Format_RGB32);
    paper.fill(Qt::white);
    // PNG keeps whole pixels per metre: 300 / 0.0254 becomes 11811, which reads back as 299.9994
    // dpi. 3600 pixels then come to 3600 / 299.9994 * 72 = 864.002 points, so the exact text 864
    // also asks for rounding; the 10 pixels give 2.4.
    paper.setDotsPerMeterX(int(std::lround(300 / 0.0254)));
    paper.setDotsPerMeterY(int(std::lround(300 / 0.0254)));
    ASSERT_TRUE(paper.save(imagePath(0), "PNG"));
    grid()->setSelectionIndexes({ 0 });
    controller->imageBrowserCellWasDoubleClickedAtIndex(grid(), 0);
    ASSERT_EQ(builder.inserted.size(), 1);
    EXPECT_EQ(builder.inserted.first().sizes, QStringList { "{864, 2.4}" });
    // The file is there but holds no picture, so it is still handed on with a size of zero; the
    // size is read again at each double-click, not kept from the first one.
    QFile garbage(imagePath(0));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly | QIODevice::Truncate));
    garbage.write("not a picture");
    garbage.close();
    controller->imageBrowserCellWasDoubleClickedAtIndex(grid(), 0);
    ASSERT_EQ(builder.inserted.size(), 2);
    EXPECT_EQ(builder.inserted.last().sizes, QStringList { "{0, 0}" }) << "an unreadable file";
    // With the file gone the path itself is dropped and the builder is not called at all.
    QFile::remove(imagePath(0));
    controller->imageBrowserCellWasDoubleClickedAtIndex(grid(), 0);
    EXPECT_EQ(builder.inserted.size(), 2) << "a missing file is not handed on";
}

TEST_F(YTGridTest, CopyWithoutABuilderNamesTheBytesOwnFormat)
{
    showImages("Stamp");
    platform::Pasteboard pasteboard;
    const qint64 before = pasteboard.changeCount();
    controller->placeSelectedGraphicsOnPasteboard(pasteboard);
    EXPECT_EQ(pasteboard.changeCount(), before) << "nothing selected, nothing copied";

    grid()->setSelectionIndexes({ 0 });
    controller->placeSelectedGraphicsOnPasteboard(pasteboard);
    EXPECT_EQ(pasteboard.types(), (QStringList { platform::PNGPboardType, platform::FilenamesPboardType }));
    QFile png(imagePath(0));
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    // The bytes must be those of the file, not a picture encoded anew.
    EXPECT_EQ(pasteboard.dataForType(platform::PNGPboardType), png.readAll());
    EXPECT_EQ(pasteboard.propertyListForType(platform::FilenamesPboardType).toStringList(),
        QStringList { imagePath(0) });

    // A JPEG picture travels as JPEG, not as TIFF that its bytes are not.
    const YTRecord object = controller->objectsArray().first();
    // Only the record's file name changes; the selection stays, so the next copy looks up the new
    // name.
    object->setValue("filename", "photo.jpg");
    QImage photo(8, 8, QImage::Format_RGB32);
    photo.fill(Qt::red);
    ASSERT_TRUE(photo.save(kitFolder() + "/Images/photo.jpg", "JPEG"));
    controller->placeSelectedGraphicsOnPasteboard(pasteboard);
    EXPECT_EQ(pasteboard.types(), (QStringList { platform::JPEGPboardType, platform::FilenamesPboardType }));
    EXPECT_TRUE(pasteboard.dataForType(platform::JPEGPboardType).startsWith("\xFF\xD8"));
}

TEST_F(YTGridTest, CopyWithABuilderPutsItsDataAndTheFileNames)
{
    controller->setGraphicBuilder(&builder);
    showImages("Stamp");
    grid()->setSelectionIndexes({ 0 });
    // The copy shortcut ends in the general pasteboard, which is shared, unlike the local one of
    // the test above.
    grid()->setFocus();
    QTest::keySequence(grid(), QKeySequence::Copy);
    platform::Pasteboard& general = platform::Pasteboard::generalPasteboard();
    EXPECT_EQ(general.types(), (QStringList { "QUOM Print Line 1", platform::FilenamesPboardType }));
    EXPECT_EQ(general.dataForType("QUOM Print Line 1"), "graphics");
    ASSERT_EQ(builder.pasted.size(), 1);
    EXPECT_EQ(builder.pasted.first().sizes.size(), 1);
    platform::ValidatedItem cut(nullptr);
    QAction cutAction;
    // With an image selected the grid refuses cut: and allows copy:.
    platform::ValidatedItem::setAction(&cutAction, "cut:");
    platform::ValidatedItem paste(&cutAction);
    EXPECT_FALSE(grid()->validateUserInterfaceItem(paste));
    QAction copyAction;
    platform::ValidatedItem::setAction(&copyAction, "copy:");
    platform::ValidatedItem copy(&copyAction);
    EXPECT_TRUE(grid()->validateUserInterfaceItem(copy));
}

TEST_F(YTGridTest, APressBecomesADragBeyondFourPointsOnAnItemWithoutShiftOrCtrl)
{
    controller->setGraphicBuilder(&builder);
    showImages("Stamp");
    waitForThumbnails(grid());
    struct Case {
        const char* what;
        qsizetype index;
        QPointF by;
        Qt::KeyboardModifiers modifiers;
        int drags;
    };
    // Here by is half the way, so { 2, 2 } ends at 4 points on both axes. That is 5.7 points on
    // the diagonal and still no drag: each axis is measured alone and must pass 4. { 2.25, 0 }
    // ends at 4.5 and starts a drag at the second move.
    const Case cases[] = {
        { "4 points each way", 0, { 2, 2 }, {}, 0 }, // moves to 2 then 4
        { "4.5 points across", 0, { 2.25, 0 }, {}, 1 },
        { "4.5 points down", 0, { 0, 2.25 }, {}, 1 },
        { "far, off any item", -1, { -20, -20 }, {}, 0 },
        { "with shift", 0, { 10, 10 }, Qt::ShiftModifier, 0 },
        { "with ctrl", 0, { 10, 10 }, Qt::ControlModifier, 0 },
    };
    for (const Case& c : cases) {
        // A press with a modifier or off the items may change the selection, so every case selects
        // anew.
        grid()->setSelectionIndexes({ 0 });
        EXPECT_EQ(dragFrom(c.index, c.by, c.modifiers), c.drags) << c.what;
    }
    // Both moves, to 5 and to 10, lie past the limit, yet one press starts one drag.
    ASSERT_EQ(dragFrom(0, { 5, 5 }), 1);
    ASSERT_TRUE(captured);
    EXPECT_EQ(capturedActions, Qt::DropActions(Qt::CopyAction)) << "copy only";
    EXPECT_TRUE(capturedSlideBack);
    EXPECT_EQ(platform::Pasteboard(*captured).dataForType("QUOM Print Line 1"), "graphics");
    EXPECT_EQ(
        platform::Pasteboard(*captured).propertyListForType(platform::FilenamesPboardType).toStringList(),
        QStringList { imagePath(0) });
    // One image: the thumbnail at the cell's width, half transparent, no badge.
    const int side = int(std::round(grid()->itemFrameAtIndex(0).width()));
    EXPECT_EQ(capturedImage.size(), QSize(side, side));
    // In eight bits one half is 127 or 128 of 255, 0.498 or 0.502, which the tolerance allows for.
    EXPECT_NEAR(capturedImage.pixelColor(side / 2, side / 2).alphaF(), 0.5, 0.02);
}

TEST_F(YTGridTest, ManyImagesCarryABadgeAndAMissingThumbnailASquareImage)
{
    struct Case {
        qint64 count;
        const char* badge;
    };
    // The badge follows the number of digits: 99 still has the small one, 100 the next, 1000 and
    // 10000 one each; a single image has an empty name and a null picture.
    const Case cases[]
        = { { 1, "" }, { 2, "DragBadge1-2.tiff" }, { 99, "DragBadge1-2.tiff" }, { 100, "DragBadge3.tiff" },
              { 999, "DragBadge3.tiff" }, { 1000, "DragBadge4.tiff" }, { 10000, "DragBadge5.tiff" } };
    for (const Case& c : cases) {
        EXPECT_EQ(YTImageBrowserView::dragBadgeNameForCount(c.count), QString::fromLatin1(c.badge))
            << c.count;
        EXPECT_EQ(YTImageBrowserView::dragBadgeWithCount(c.count).isNull(), QByteArray(c.badge).isEmpty())
            << c.count;
    }
    const QImage hundred = YTImageBrowserView::dragBadgeWithCount(100);
    EXPECT_EQ(hundred.size(), YTBundle::image("DragBadge3.tiff").size());
    // The plain badge is brought to the same format, so that a differing pixel comes from the
    // drawn count and not from the conversion.
    const QImage plain = YTBundle::image("DragBadge3.tiff").convertToFormat(hundred.format());
    int white = 0;
    for (int y = 0; y < hundred.height(); ++y) {
        for (int x = 0; x < hundred.width(); ++x)
            white += hundred.pixelColor(x, y) != plain.pixelColor(x, y)
                && hundred.pixelColor(x, y).lightness() > 200;
    }
    EXPECT_GT(white, 10) << "the count is drawn on it in white";

    showImages("Stamp");
    ASSERT_GE(grid()->numberOfItems(), 2);
    const QImage two = grid()->dragImageForItem(0, 2);
    const QImage one = grid()->dragImageForItem(0, 1);
    // The two images differ only in the count passed, so a difference six pixels in from the
    // corner is the badge.
    const QPoint corner(two.width() - 6, two.height() - 6);
    EXPECT_NE(two.pixelColor(corner), one.pixelColor(corner)) << "the badge sits at the lower right";
    QFile::remove(thumbnailPath(0));
    const QImage missing = grid()->dragImageForItem(0, 1);
    EXPECT_EQ(missing.width(), missing.height());
    EXPECT_GT(missing.width(), 1);
}

TEST_F(YTGridTest, AThumbnailThatIsAPipeLeavesItsCellEmptyAndNeverBlocks)
{
    showImages("Stamp");
    const QString pipe = thumbnailPath(0);
    QFile::remove(pipe);
    // Opening a pipe for reading waits until someone writes to it, and nobody does here, so a
    // plain open would hold up the reader for good.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    controller->switchToMode(3, 3, true);
    waitForThumbnails(grid());
    // Scrolling to the end and back gives the grid further chances to ask for the pipe.
    grid()->verticalScrollBar()->setValue(grid()->verticalScrollBar()->maximum());
    waitForThumbnails(grid());
    grid()->verticalScrollBar()->setValue(0);
    waitForThumbnails(grid());
    EXPECT_TRUE(grid()->cachedThumbnailAtIndex(0).isNull());
    EXPECT_FALSE(grid()->cachedThumbnailAtIndex(1).isNull());
    EXPECT_TRUE(controller->thumbnailAtIndex(0).isNull());
}

TEST_F(YTGridTest, FilesThatLeadOutOfTheirKitAreNeverHandedOn)
{
    controller->setGraphicBuilder(&builder);
    showImages("Stamp");
    // The kit's Images folder replaced by a link to a copy elsewhere.
    const QString outside = sourceFolder() + "/elsewhere";
    QDir().mkpath(outside);
    // The copy holds the same files, so they open through the link; a refusal can only come from
    // where the path really leads.
    for (const QString& name : QDir(kitFolder() + "/Images").entryList(QDir::Files))
        QFile::copy(kitFolder() + "/Images/" + name, outside + "/" + name);
    QDir(kitFolder() + "/Images").removeRecursively();
    ASSERT_TRUE(QFile::link(outside, kitFolder() + "/Images"));
    grid()->setSelectionIndexes({ 0 });
    controller->imageBrowserCellWasDoubleClickedAtIndex(grid(), 0);
    EXPECT_TRUE(builder.inserted.isEmpty());
    EXPECT_TRUE(controller->selectedImageFilePaths().isEmpty());
    EXPECT_TRUE(controller->imageDataForObjectAtIndex(0).isEmpty());
    platform::Pasteboard pasteboard;
    const qint64 before = pasteboard.changeCount();
    controller->placeSelectedGraphicsOnPasteboard(pasteboard);
    EXPECT_EQ(pasteboard.changeCount(), before);
    // A kit name or folder with .. in it is refused as such, although Images/.. would only lead
    // back to the kit's own folder.
    EXPECT_FALSE(YTKitFiles::kitItemPath("../x", "", "y"));
    EXPECT_FALSE(YTKitFiles::kitItemPath(kit->string("filename"), "Images/..", "Kit_Preview.jpg"));
}

TEST_F(YTGridTest, TheShiftKeyAndTheArtistsViewChangeWhatCellsShow)
{
    showImages("Stamp");
    // The version tells the pictures of a cell apart: 1 without shift, 2 with it, and 3 for an
    // artist's cell.
    EXPECT_EQ(controller->imageBrowserItemAtIndex(grid(), 0).imageVersion, 1);
    controller->setShiftKeyDown(true);
    EXPECT_TRUE(YTShiftKeyIsDown);
    EXPECT_EQ(controller->imageBrowserItemAtIndex(grid(), 0).imageVersion, 2);
    controller->setShiftKeyDown(false);
    controller->switchToMode(4, 3, true);
    controller->setShiftKeyDown(true);
    EXPECT_FALSE(YTShiftKeyIsDown) << "the artists view ignores the shift key";
    const platform::ImageBrowserItem artist = controller->imageBrowserItemAtIndex(nullptr, 0);
    EXPECT_EQ(artist.imageVersion, 3);
    EXPECT_EQ(artist.imageTitle, "Ann Lee");
    // A right-click there opens nothing.
    auto* kits = outlet<platform::ImageBrowserView>("_imageBrowserK");
    clickCell(kits, 0, {}, Qt::RightButton);
    EXPECT_EQ(controller->previewWindow(), nullptr);
    EXPECT_EQ(controller->mode(), 4);
    clickCell(kits, 0);
    EXPECT_EQ(controller->mode(), 5);
    EXPECT_EQ(controller->selectedAuthor(), "Ann Lee");
}

TEST_F(YTGridTest, SelectImageTypeJumpsToTheImagesOfThatType)
{
    // The generated kit is joined by one that has a top-level type and an embellishment subtype,
    // since selectImageType has to find both kinds.
    YTSampleKitSpec frames { "Frames", std::nullopt, VKCompleteKitType, VK12x12KitSize, "Cy Dee", "", {}, {},
        16, 3 };
    frames.images = {
        { "Gold frame", VKFrame, {}, {}, std::nullopt, {}, QColor(200, 170, 40), {} },
        { "Gift tag", VKEmbellishment, VKTag, {}, std::nullopt, {}, QColor(200, 30, 40), {} },
    };
    importKits({ writeSpec(frames) });
    struct Case {
        const char* type;
        qint64 mode;
        const char* selected;
    };
    // A subtype is selected under its indented list name, three spaces before Tag, and a plain
    // type under its own. A type no kit has stops at the list, mode 12, with nothing selected.
    const Case cases[] = { { "Tag", 14, "   Tag" }, { "Frame", 14, "Frame" }, { "Unicorn", 12, "" } };
    for (const Case& c : cases) {
        controller->switchToMode(0, controller->mode(), true);
        controller->selectImageType(c.type);
        EXPECT_EQ(controller->mode(), c.mode) << c.type;
        EXPECT_EQ(controller->selectedType(), QString::fromLatin1(c.selected)) << c.type;
    }
}

TEST_F(YTGridTest, RightClickingAKitOrAnImageOpensItsPreviewBesideTheCell)
{
    controller->switchToMode(1, 0, true);
    auto* kits = outlet<platform::ImageBrowserView>("_imageBrowserK");
    ASSERT_EQ(kits->numberOfItems(), 1) << "one kit, no All Kits item";
    clickCell(kits, 0, {}, Qt::RightButton);
    ASSERT_NE(controller->previewWindow(), nullptr);
    EXPECT_EQ(controller->mode(), 1) << "the right-click selects without moving on";
    EXPECT_EQ(outlet<QLabel>("_previewTitleField")->text(), "Leaves (Ann Lee)");

    showImages("Stamp");
    EXPECT_EQ(controller->previewWindow(), nullptr) << "a mode switch closes the preview";
    clickCell(grid(), 0, {}, Qt::RightButton);
    platform::AttachedWindow* preview = controller->previewWindow();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->backgroundColor(), QColor(212, 221, 230));
    EXPECT_EQ(outlet<QLabel>("_previewKitFieldG")->text(), "Leaves (Ann Lee)");
    const QRect screen = view->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(preview->geometry())) << "inside the screen";

    // The kit link shows the kit of the image the preview shows, even after a search moved the indexes.
    const YTRecord shown = controller->objectsArray().first();
    controller->searchFieldAction("zzzz-no-such-word");
    controller->kitLinkAction();
    EXPECT_EQ(controller->mode(), 1);
    ASSERT_EQ(controller->kitsArray().size(), 1);
    EXPECT_EQ(controller->kitsArray().first(), shown->relationship("kit"));
    EXPECT_EQ(outlet<QLabel>("_itemCountFieldK")->text(), "1 item");
}

TEST_F(YTGridTest, TheKitInfoSheetShowsWhatThePackageSays)
{
    controller->vellumarkInfoAction();
    auto* sheet = outlet<QDialog>("_kitInfoSheet");
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(outlet<QLabel>("_designerName")->text(), "Ann Lee");
    EXPECT_EQ(outlet<QLabel>("_kitTypeSize")->text(), "Complete Kit, 12x12 inches");
    EXPECT_FALSE(outlet<QLabel>("_licenseType")->text().isEmpty());
    // The release history names its columns.
    const QAbstractItemModel* history = outlet<QTableView>("_kitHistoryTableView")->model();
    QStringList titles;
    for (int column = 0; column < history->columnCount(); ++column)
        titles.append(history->headerData(column, Qt::Horizontal).toString());
    EXPECT_EQ(titles, (QStringList { "Date", "Version", "What\u2019s New" }));
    controller->kitInfoSheetAction();
    EXPECT_FALSE(sheet->isVisible());
    // The list of the sheet is emptied when it closes; the kits themselves are in allKits().
    EXPECT_TRUE(controller->allKitsArray().isEmpty());
}

// An Open button works only with a web site to open.
TEST_F(YTGridTest, TheKitInfoSheetOffersToOpenOnlyTheWebSitesItHas)
{
    const QString path = writeSpec(generatedKitSpec("Acorns", "Bea Kim", 4, 2));
    {
        // The block ends the package object before the import reads the same path.
        VellumarkFile package;
        ASSERT_TRUE(package.readFromURL(QUrl::fromLocalFile(path)));
        package.info()->setDesignerURL(QStringLiteral("www.example.com/bea"));
        ASSERT_TRUE(package.writeToURLForExistingFile(QUrl::fromLocalFile(path)));
    }
    importKits({ path });
    controller->vellumarkInfoAction();
    auto* designerOpen = kitInfoButton("designerURLButton");
    auto* ownerOpen = kitInfoButton("ownerURLButton");
    // Acorns stands first in the sheet's list and its details are shown on opening; the other kit
    // is row 1.
    ASSERT_EQ(controller->allKitsArray().first()->string("name"), "Acorns");
    EXPECT_EQ(outlet<QLabel>("_designerURL")->text(), "www.example.com/bea");
    EXPECT_TRUE(designerOpen->isEnabled());
    EXPECT_FALSE(ownerOpen->isEnabled()) << "the kit names no owner's site";
    // The next kit has no site at all.
    outlet<QTableView>("_kitInfoTableView")->selectRow(1);
    // Makes sure the row change has arrived before the buttons are read, since the one that Acorns
    // turned on must go off again.
    ASSERT_EQ(outlet<QLabel>("_designerName")->text(), "Ann Lee");
    EXPECT_FALSE(designerOpen->isEnabled());
    EXPECT_FALSE(ownerOpen->isEnabled());
    controller->kitInfoSheetAction();
}

} // namespace

namespace {

TEST_F(YTGridTest, TheDeleteSheetListsTheKitsWithTheirCheckBoxes)
{
    controller->deleteVellumarkAction();
    auto* sheet = outlet<QDialog>("_deleteSheet");
    ASSERT_TRUE(sheet->isVisible());
    auto* list = outlet<QTableView>("_deleteTableView");
    auto* button = outlet<QPushButton>("_deleteButton");
    ASSERT_EQ(list->model()->rowCount(), 1);
    // Column 0 holds the check box and column 1 the name with the designer.
    EXPECT_EQ(list->model()->index(0, 1).data().toString(), "Leaves (Ann Lee)");
    EXPECT_FALSE(button->isEnabled());
    // A click in the check box column ticks the kit, and a second one clears it.
    const QPoint box = list->visualRect(list->model()->index(0, 0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box);
    EXPECT_EQ(list->model()->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_TRUE(button->isEnabled());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, box);
    EXPECT_FALSE(button->isEnabled());
    // Setting the state through the model must enable the button just as a click does.
    list->model()->setData(list->model()->index(0, 0), Qt::Checked, Qt::CheckStateRole);
    EXPECT_TRUE(button->isEnabled());
    // The kit is still ticked here, so only the false keeps it from being deleted.
    controller->deleteSheetAction(false);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(controller->allKits().size(), 1) << "cancel deletes nothing";
}

} // namespace
