/*
 * Drives an image browser through its data source, its delegate and real mouse events, and judges
 * it by cell frames, grabbed pixels and the cached thumbnails. Pictures are loaded apart from
 * painting, so a test paints, runs the loop until the loader has nothing pending, and paints again
 * to see the result. Where the order of loading matters, the loader function blocks on a gate
 * which the test opens once the view is in the state it wants.
 */
#include "platform/appkit/ImageBrowserView.h"

#include "testing/MouseGestures.h"

#include "platform/foundation/RunLoop.h"

#include <QBuffer>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <sys/stat.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

using platform::ImageBrowserItem;
using platform::ImageBrowserView;
using testing::ElementsAre;
using testing_support::sendMouse;

namespace {

// No test picture has this colour, so a pixel equal to it means that nothing was drawn there.
const QColor gridBackground(212, 221, 230);

// Plays both roles for the view and records the delegate calls. The view's questions are answered
// from the vector as it stands, so a test changes the vector and then calls reloadData. Indexes
// aren't checked here: the view may ask only for those below the count.
class Items : public platform::ImageBrowserDataSource, public platform::ImageBrowserDelegate {
public:
    std::vector<ImageBrowserItem> items;
    int selectionChanges = 0;
    std::vector<qsizetype> doubleClicks;
    std::vector<qsizetype> rightClicks;

    qsizetype numberOfItemsInImageBrowser(ImageBrowserView*) override { return qsizetype(items.size()); }
    ImageBrowserItem imageBrowserItemAtIndex(ImageBrowserView*, qsizetype index) override
    {
        return items[size_t(index)];
    }
    void imageBrowserSelectionDidChange(ImageBrowserView*) override { ++selectionChanges; }
    void imageBrowserCellWasDoubleClickedAtIndex(ImageBrowserView*, qsizetype index) override
    {
        doubleClicks.push_back(index);
    }
    void imageBrowserCellWasRightClickedAtIndex(ImageBrowserView*, qsizetype index, QMouseEvent*) override
    {
        rightClicks.push_back(index);
    }
};

// Holds every loader call until opened.
class Gate {
public:
    // The gate stays open for good, so loader calls that come later pass straight through.
    void open()
    {
        const std::lock_guard lock(_mutex);
        _open = true;
        _changed.notify_all();
    }
    void wait()
    {
        std::unique_lock lock(_mutex);
        // Counted on entry and never lowered, so waiting() tells how many calls have arrived so
        // far, not how many are blocked now.
        ++_waiting;
        // The condition is checked before sleeping and after each wake-up, so an early open()
        // isn't missed and a spurious wake-up lets nobody through.
        _changed.wait(lock, [this] { return _open; });
    }
    int waiting()
    {
        const std::lock_guard lock(_mutex);
        return _waiting;
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    bool _open = false;
    int _waiting = 0;
};

// PNG is lossless, so a thumbnail of one flat colour can be compared with exactly that colour.
QByteArray pngOf(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The loader holds its own copy of the bytes and may outlive the caller's. Tests that look only at
// layout or selection pass empty bytes, which hold no picture.
ImageBrowserItem itemWithBytes(const QString& uid, QByteArray bytes, qint64 version = 1)
{
    ImageBrowserItem item;
    item.imageUID = uid;
    item.imageVersion = version;
    item.representationLoader = [bytes] { return bytes; };
    return item;
}

// The items are declared before the view, so they are destroyed after it and the view's pointers
// to them stay valid to its end.
struct Grid {
    Items items;
    ImageBrowserView view;

    // One column takes 110, the cell and its spacing, after a first margin of 10. A width of 250
    // therefore holds two columns, which end at 220, and a width of 350 holds three, which end at
    // 330.
    explicit Grid(QSize size = QSize(250, 250))
    {
        view.resize(size);
        view.setCellSize(QSizeF(100, 100));
        view.setIntercellSpacing(QSizeF(10, 10));
        view.setBackgroundColor(gridBackground);
        view.setDelegate(&items);
    }
    void show()
    {
        // The data source is set only here, so a test can fill the items first and needs no
        // reloadData.
        view.setDataSource(&items);
        view.show();
    }
    // Grabbing renders the viewport within this call, so a test needn't wait for a paint event.
    QImage paint() { return view.viewport()->grab().toImage(); }
    // Runs the loop until no thumbnail is pending. It gives up after a time limit and then returns
    // false, so callers assert on it before they look at any picture.
    bool settle()
    {
        return platform::runUntil([this] { return view.thumbnailLoader().pendingCount() == 0; }, 10);
    }
    QColor pixelAtCellCentre(qsizetype index)
    {
        // Item frames are given in viewport coordinates and move with the scroll position, so they
        // can be used on the grabbed image as they are.
        return paint().pixelColor(view.itemFrameAtIndex(index).center().toPoint());
    }
};

TEST(ImageBrowserView, CellsLieInRowsAndGapsHoldNoItem)
{
    Grid grid(QSize(350, 250));
    for (int i = 0; i < 7; ++i)
        grid.items.items.push_back(itemWithBytes(QString::number(i), {}));
    grid.show();
    struct Case {
        qsizetype index;
        QRectF frame;
    };
    // Index 2 starts at x = 10 + 2 * 110 = 230, and index 3 opens the second row at y = 10 + 110 =
    // 120. Index 7, one past the end, and -1 have an empty frame.
    const Case cases[] = {
        { 0, QRectF(10, 10, 100, 100) },
        { 2, QRectF(230, 10, 100, 100) },
        { 3, QRectF(10, 120, 100, 100) },
        { 6, QRectF(10, 230, 100, 100) },
        { 7, QRectF() },
        { -1, QRectF() },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(grid.view.itemFrameAtIndex(c.index), c.frame) << c.index;
        if (!c.frame.isEmpty())
            EXPECT_EQ(grid.view.indexOfItemAtPoint(c.frame.center()), c.index);
    }
    // The points lie in the outer margin, between two columns, between two rows, and in the cell
    // after the last item: (150, 250) is column 1 of row 2, which would be index 7.
    for (const QPointF gap : { QPointF(5, 5), QPointF(115, 50), QPointF(50, 115), QPointF(150, 250) })
        EXPECT_EQ(grid.view.indexOfItemAtPoint(gap), -1) << gap.x() << "," << gap.y();

    grid.view.verticalScrollBar()->setValue(50);
    EXPECT_EQ(grid.view.itemFrameAtIndex(3), QRectF(10, 70, 100, 100));
    // Scrolled by 50, item 3 covers y from 70 to 170, so the point falls in it. Without the scroll
    // the same point would lie in item 0.
    EXPECT_EQ(grid.view.indexOfItemAtPoint(QPointF(50, 100)), 3);
}

TEST(ImageBrowserView, ThumbnailsArriveAtTheCellsPixelSizeAndPaintOnTheBackground)
{
    Grid grid;
    grid.items.items.push_back(itemWithBytes("wide", pngOf(QSize(400, 200), Qt::red)));
    grid.items.items.push_back(itemWithBytes("small", pngOf(QSize(10, 10), Qt::green)));
    grid.show();
    grid.paint();
    ASSERT_TRUE(grid.settle());
    // The inset takes 8 off the cell, which leaves 92. The picture of 400 by 200 is scaled by 0.23
    // to fit, which gives 92 by 46.
    EXPECT_EQ(grid.view.cachedThumbnailAtIndex(0).size(), QSize(92, 46)) << "inside the cell, less its inset";
    EXPECT_EQ(grid.view.cachedThumbnailAtIndex(1).size(), QSize(10, 10)) << "never enlarged";
    EXPECT_EQ(grid.pixelAtCellCentre(0), QColor(Qt::red));
    EXPECT_EQ(grid.pixelAtCellCentre(1), QColor(Qt::green)) << "drawn to fit the cell";
    EXPECT_EQ(grid.paint().pixelColor(3, 3), gridBackground);
    // The picture is 46 high and centred in a cell from y = 10 to 110, so it covers about 37 to 83
    // and leaves y = 20 bare.
    EXPECT_EQ(grid.paint().pixelColor(50, 20), gridBackground) << "above the wide picture";
}

// Titles give way where they would leave the picture less than half the cell.
TEST(ImageBrowserView, TitlesGiveWayToThePictureInSmallCells)
{
    struct Case {
        double cell;
        int lines; // of text the picture leaves room for
    };
    const Case cases[] = { { 40, 0 }, { 100, 2 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        Grid grid;
        grid.view.setCellSize(QSizeF(c.cell, c.cell));
        grid.view.setCellsStyleMask(
            ImageBrowserView::CellsStyleTitled | ImageBrowserView::CellsStyleSubtitled);
        ImageBrowserItem item = itemWithBytes("cover", pngOf(QSize(200, 200), Qt::blue));
        item.imageTitle = QStringLiteral("Labelora Papers");
        item.imageSubtitle = QStringLiteral("Varimel");
        grid.items.items.push_back(item);
        grid.show();
        grid.paint();
        ASSERT_TRUE(grid.settle());
        // The cell of 40 shows no text and leaves 40 - 8 = 32. The cell of 100 gives up two lines:
        // with a line height of 15, for example, the side is 100 - 8 - 30 = 62. The height is
        // taken from the view's own font because it differs between machines.
        const int side = int(c.cell) - 8 - c.lines * grid.view.fontMetrics().height();
        EXPECT_EQ(grid.view.cachedThumbnailAtIndex(0).size(), QSize(side, side));
    }
}

TEST(ImageBrowserView, PaintingNeverWaitsAndAFifoLeavesItsCellEmpty)
{
    QTemporaryDir folder;
    const QString fifo = folder.filePath("Kit_thumbnail.png");
    // Opening a pipe for reading normally blocks until somebody opens it for writing, and nobody
    // does here. A loader that simply opened the path would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Declared before the grid, so it is still there while the view and its loader are torn down.
    Gate gate;
    Grid grid;
    ImageBrowserItem waiting = itemWithBytes("waiting", {});
    const QByteArray blue = pngOf(QSize(50, 50), Qt::blue);
    waiting.representationLoader = [&gate, blue] {
        gate.wait();
        return blue;
    };
    ImageBrowserItem pipe;
    pipe.imageUID = "fifo";
    pipe.representationPath = fifo;
    grid.items.items = { waiting, pipe };
    grid.show();

    EXPECT_EQ(grid.pixelAtCellCentre(0), gridBackground) << "painted while the loader waits";
    // The loader now sits in wait() while this thread goes on, so the call must have been made on
    // another thread.
    ASSERT_TRUE(platform::runUntil([&] { return gate.waiting() == 1; }, 10));
    for (int frame = 0; frame < 3; ++frame) {
        grid.view.verticalScrollBar()->setValue(frame * 20);
        EXPECT_EQ(grid.paint().pixelColor(grid.view.itemFrameAtIndex(0).center().toPoint()), gridBackground);
    }
    grid.view.verticalScrollBar()->setValue(0);
    ASSERT_TRUE(platform::runUntil([&] { return !grid.view.thumbnailLoader().isPending("fifo"); }, 10))
        << "the pipe is refused, not waited on";
    EXPECT_EQ(grid.pixelAtCellCentre(1), gridBackground);
    // The check above has just painted the cell again. If the refusal weren't remembered, that
    // paint would have put the request back in the queue.
    EXPECT_FALSE(grid.view.thumbnailLoader().isPending("fifo")) << "a refused picture is not asked again";

    gate.open();
    ASSERT_TRUE(grid.settle());
    EXPECT_EQ(grid.pixelAtCellCentre(0), QColor(Qt::blue));
}

TEST(ImageBrowserView, ANewVersionDropsTheOldPictureAndALateOldOneIsIgnored)
{
    Grid grid;
    grid.items.items = { itemWithBytes("a", pngOf(QSize(20, 20), Qt::red), 1) };
    grid.show();
    grid.paint();
    ASSERT_TRUE(grid.settle());
    EXPECT_EQ(grid.pixelAtCellCentre(0), QColor(Qt::red));

    Gate gate;
    // The uid is the same as before and only the version differs, so the version alone must make
    // the red picture stale.
    ImageBrowserItem slow = itemWithBytes("a", {}, 2);
    const QByteArray green = pngOf(QSize(20, 20), Qt::green);
    slow.representationLoader = [&gate, green] {
        gate.wait();
        return green;
    };
    grid.items.items = { slow };
    grid.view.reloadData();
    EXPECT_EQ(grid.pixelAtCellCentre(0), gridBackground) << "the stale picture is not shown";
    // The read of version 2 must have begun before version 3 replaces it; otherwise there would be
    // no late result to ignore.
    ASSERT_TRUE(platform::runUntil([&] { return gate.waiting() == 1; }, 10));

    grid.items.items = { itemWithBytes("a", pngOf(QSize(20, 20), Qt::blue), 3) };
    grid.view.reloadData();
    // Opened only after the reload, so the green picture is sure to arrive when version 3 is
    // already the current one.
    gate.open();
    ASSERT_TRUE(platform::runUntil([&] { return !grid.view.cachedThumbnailAtIndex(0).isNull(); }, 10))
        << "the current version is read once the old read ends";
    EXPECT_EQ(grid.pixelAtCellCentre(0), QColor(Qt::blue)) << "version 2 arrived late and was dropped";
}

TEST(ImageBrowserView, RequestsScrolledFarAwayAreCancelled)
{
    Gate gate;
    std::mutex mutex;
    std::vector<int> loaded;
    Grid grid;
    const QByteArray png = pngOf(QSize(8, 8), Qt::red);
    for (int i = 0; i < 2000; ++i) {
        ImageBrowserItem item = itemWithBytes(QString::number(i), {});
        item.representationLoader = [&, i, png] {
            gate.wait();
            // Several loader threads may pass the gate at once, and the vector needs the lock.
            const std::lock_guard lock(mutex);
            loaded.push_back(i);
            return png;
        };
        grid.items.items.push_back(item);
    }
    grid.show();
    grid.paint();
    // At least one read must be under way at the top before the jump, so that the test covers both
    // running and queued requests.
    ASSERT_TRUE(platform::runUntil([&] { return gate.waiting() >= 1; }, 10));
    QScrollBar* bar = grid.view.verticalScrollBar();
    bar->setValue(bar->maximum());
    grid.paint();
    const auto [first, last] = grid.view.visibleItemRange();
    EXPECT_EQ(last, 1999);
    gate.open();
    ASSERT_TRUE(grid.settle());
    const std::lock_guard lock(mutex);
    // A read that has begun can't be taken back, so one is allowed for each loader thread. The
    // count is kept between 1 and 4: eight cores give 4, and a single core gives 0, which is
    // raised to 1.
    const int threads = std::max(1, std::min(4, QThread::idealThreadCount() - 1));
    int early = 0;
    for (int index : loaded) {
        // Cells up to three screens before the visible ones may be read ahead and aren't counted.
        // With 1994 to 1999 visible, a screen is 6 cells and only indexes below 1994 - 18 = 1976
        // count as early.
        if (index < first - 3 * (last - first + 1))
            ++early;
    }
    EXPECT_LE(early, threads) << "only the reads already running at the top finish";
    EXPECT_FALSE(grid.view.cachedThumbnailAtIndex(1999).isNull());
}

TEST(ImageBrowserView, ClicksSelectAndTellTheDelegate)
{
    Grid grid(QSize(350, 250));
    for (int i = 0; i < 6; ++i)
        grid.items.items.push_back(itemWithBytes(QString::number(i), {}));
    grid.show();
    QWidget* viewport = grid.view.viewport();
    const auto centre = [&](qsizetype index) { return grid.view.itemFrameAtIndex(index).center(); };
    // A release names the button that went up but lists no button as still held, as a real one
    // does.
    const auto click = [&](QPointF point, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                           Qt::MouseButton button = Qt::LeftButton) {
        sendMouse(viewport, QEvent::MouseButtonPress, point, button, button, modifiers);
        sendMouse(viewport, QEvent::MouseButtonRelease, point, button, Qt::NoButton, modifiers);
    };
    struct Step {
        QPointF point;
        Qt::KeyboardModifiers modifiers;
        std::vector<qsizetype> selection;
    };
    // Each step builds on the selection left by the one before. A shift click adds the range from
    // the cell clicked last, even if that click deselected it: with 4 and 5 selected after the
    // control click on 1, shift on 3 adds 1 to 3. A plain click on the margin clears everything.
    const Step steps[] = {
        { centre(1), Qt::NoModifier, { 1 } },
        { centre(4), Qt::ControlModifier, { 1, 4 } },
        { centre(5), Qt::ShiftModifier, { 1, 4, 5 } },
        { centre(1), Qt::ControlModifier, { 4, 5 } },
        { centre(3), Qt::ShiftModifier, { 1, 2, 3, 4, 5 } },
        { centre(4), Qt::NoModifier, { 4 } },
        { QPointF(5, 5), Qt::NoModifier, {} },
    };
    int changes = 0;
    for (const Step& step : steps) {
        click(step.point, step.modifiers);
        EXPECT_THAT(grid.view.selectionIndexes(), testing::ElementsAreArray(step.selection));
        // Each click must report exactly one change, however many cells it adds or removes.
        EXPECT_EQ(grid.items.selectionChanges, ++changes);
    }

    grid.view.setSelectionIndexes({ 0, 2 });
    sendMouse(viewport, QEvent::MouseButtonPress, centre(2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    EXPECT_THAT(grid.view.selectionIndexes(), ElementsAre(0, 2)) << "a press keeps many selected for a drag";
    sendMouse(viewport, QEvent::MouseMove, centre(2) + QPointF(10, 0), Qt::NoButton, Qt::LeftButton,
        Qt::NoModifier);
    // The release is back on the cell where the press began, yet it must not count as a click: a
    // plain click on one of several selected cells would have left only that cell.
    sendMouse(viewport, QEvent::MouseButtonRelease, centre(2), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    EXPECT_THAT(grid.view.selectionIndexes(), ElementsAre(0, 2)) << "a moved press is no click";

    sendMouse(
        viewport, QEvent::MouseButtonDblClick, centre(3), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    sendMouse(
        viewport, QEvent::MouseButtonDblClick, QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    EXPECT_THAT(grid.items.doubleClicks, ElementsAre(3));

    // A right click on a cell that isn't selected also selects it. The one on the margin adds no
    // report and leaves the selection alone.
    click(centre(5), Qt::NoModifier, Qt::RightButton);
    click(QPointF(5, 5), Qt::NoModifier, Qt::RightButton);
    EXPECT_THAT(grid.items.rightClicks, ElementsAre(5));
    EXPECT_THAT(grid.view.selectionIndexes(), ElementsAre(5));

    grid.items.items.resize(3);
    grid.view.setSelectionIndexes({ 1, 2 });
    // The view isn't told of the smaller count until reloadData, and that call has to drop index
    // 2.
    grid.items.items.resize(2);
    grid.view.reloadData();
    EXPECT_THAT(grid.view.selectionIndexes(), ElementsAre(1)) << "indexes past the end go";
}

TEST(ImageBrowserView, TheProbeListsTheShownCellsByTitleWhereTheyAre)
{
    Grid grid(QSize(250, 250));
    for (const char* title : { "Paper", "Stamp", "Frame", "Tag", "Word Art", "Alpha", "Bow" }) {
        ImageBrowserItem item = itemWithBytes(QString::fromLatin1(title), {});
        item.imageTitle = QString::fromLatin1(title);
        grid.items.items.push_back(item);
    }
    grid.show();
    grid.view.setSelectionIndexes({ 1 });
    grid.paint();
    const QList<platform::ProbedRow> rows = grid.view.probedRows();
    // Two columns, two rows and a part of the third on the screen.
    ASSERT_EQ(rows.size(), 6);
    const QPoint viewport = grid.view.viewport()->pos();
    EXPECT_EQ(rows[0].text, "Paper");
    // The probe reports rectangles in the coordinates of the view, while cells are laid out in its
    // viewport, so the viewport's position is added.
    EXPECT_EQ(rows[0].rect, QRect(viewport + QPoint(10, 10), QSize(100, 100)));
    EXPECT_TRUE(rows[1].selected);
    EXPECT_FALSE(rows[0].selected);
    EXPECT_EQ(rows[3].text, "Tag");
    // Index 3 is the second column of the second row, and both its coordinates are 10 + 110 = 120.
    EXPECT_EQ(rows[3].rect.topLeft(), viewport + QPoint(120, 120));

    grid.view.verticalScrollBar()->setValue(grid.view.verticalScrollBar()->maximum());
    grid.paint();
    EXPECT_EQ(grid.view.probedRows().constLast().text, "Bow");
}

} // namespace
