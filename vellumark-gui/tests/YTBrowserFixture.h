// A kit library with the browser's view loaded and shown offscreen, a
// builder that records what it is asked, and the widgets by outlet name.
#pragma once

#include "YTLibraryFixture.h"

#include "vellumark-gui/YTBundle.h"
#include "vellumark-gui/YTImageBrowserView.h"
#include "vellumark-gui/YTPathControl.h"
#include "vellumark-gui/YTVellumarkGraphicBuilderDelegate.h"

#include "platform/appkit/AttachedWindow.h"
#include "platform/appkit/ImageBrowserView.h"
#include "platform/foundation/NotificationCenter.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

// Appends the arguments of each call in order, so a test can check how often the builder was asked
// and with what.
struct YTFakeBuilder : YTVellumarkGraphicBuilderDelegate {
    struct Call {
        QStringList paths;
        QStringList sizes;
        bool isPaper;
        bool isQuickPage;
    };
    void insertVellumarkFiles(
        const QStringList& paths, const QStringList& sizes, bool isPaper, bool isQuickPage) override
    {
        inserted.append({ paths, sizes, isPaper, isQuickPage });
    }
    QByteArray pasteboardDataForFiles(const QStringList& paths, const QStringList& sizes, QString* type,
        bool isPaper, bool isQuickPage) override
    {
        // The type and the bytes are fixed so that a test can look for them on the pasteboard;
        // type is written without a check, so a caller must pass a place for it.
        pasted.append({ paths, sizes, isPaper, isQuickPage });
        *type = QStringLiteral("QUOM Print Line 1");
        return QByteArrayLiteral("graphics");
    }
    QList<Call> inserted;
    QList<Call> pasted;
};

class YTBrowserTest : public YTLibraryTest {
protected:
    void SetUp() override
    {
        YTLibraryTest::SetUp();
        // The flag and the stored zoom settings outlive a single test, so both are reset here;
        // otherwise a test could start with another's shift state or cell size.
        YTShiftKeyIsDown = false;
        for (const QString& key : { YTZoomSettingK, YTZoomSettingG })
            platform::UserDefaults::standardUserDefaults().removeObjectForKey(key);
    }

    void TearDown() override
    {
        // The view is null in a test that never showed the browser, and it is hidden while the
        // base fixture still stands.
        if (view)
            view->hide();
        YTLibraryTest::TearDown();
    }

    // The sample kits of the suite, imported, and the browser shown at that size.
    void showBrowser(const QList<YTSampleKitSpec>& kits, const QSize& size = QSize(360, 600))
    {
        QStringList paths;
        for (const YTSampleKitSpec& spec : kits)
            paths.append(writeSpec(spec));
        importKits(paths);
        view = controller->view();
        view->resize(size);
        view->show();
        controller->switchToMode(0, controller->mode(), true);
    }

    template <class Widget> Widget* outlet(const char* name) const
    {
        // A widget that is missing, or has the name but another class, is reported and null is
        // returned.
        auto* widget = view->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // A click on the list's row, as a user makes it.
    void clickRow(const char* list, int row)
    {
        auto* table = outlet<QTableView>(list);
        ASSERT_TRUE(table->isVisible()) << list;
        // A row that does not exist has an empty rectangle, which is caught here rather than
        // clicked at a wrong place.
        const QRect cell = table->visualRect(table->model()->index(row, 0));
        ASSERT_FALSE(cell.isEmpty()) << list << " row " << row;
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    }

    int rowNamed(const char* list, const QString& text)
    {
        auto* table = outlet<QTableView>(list);
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            // The comparison is exact, leading spaces included; the first match wins.
            if (table->model()->index(row, 0).data().toString() == text)
                return row;
        }
        ADD_FAILURE() << "no row " << text.toStdString() << " in " << list;
        return -1;
    }

    void clickCell(platform::ImageBrowserView* grid, qsizetype index, Qt::KeyboardModifiers modifiers = {},
        Qt::MouseButton button = Qt::LeftButton)
    {
        ASSERT_TRUE(grid->isVisible());
        // Scrolls before asking for the frame, because the click goes to a point of the viewport
        // and the cell must lie inside it by then.
        grid->scrollIndexToVisible(index);
        const QRectF cell = grid->itemFrameAtIndex(index);
        ASSERT_FALSE(cell.isEmpty()) << index;
        QTest::mouseClick(grid->viewport(), button, modifiers, cell.center().toPoint());
    }

    // A click on the segment of the visible path bar.
    void clickPath(int segment)
    {
        YTPathControl* bar = nullptr;
        for (const char* name :
            { "_pathControlH", "_pathControlK", "_pathControlI", "_pathControlC", "_pathControlG" }) {
            auto* candidate = view->findChild<YTPathControl*>(QString::fromLatin1(name));
            if (candidate && candidate->isVisible())
                bar = candidate;
        }
        ASSERT_NE(bar, nullptr);
        // The widths before the segment add up to its left edge: with widths 30 and 50, a click on
        // segment 1 lands at 30 + 25 = 55.
        double x = 0;
        for (int i = 0; i < segment; ++i)
            x += bar->widthForSegment(i);
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(int(x + bar->widthForSegment(segment) / 2), 10));
    }

    QStringList pathLabels(const char* name) const
    {
        // A bar that is not found gives an empty list and no failure of its own.
        auto* bar = view->findChild<YTPathControl*>(QString::fromLatin1(name));
        QStringList labels;
        for (int i = 0; bar && i < bar->segmentCount(); ++i)
            labels.append(bar->labelForSegment(i));
        return labels;
    }

    // Waits until every visible cell's thumbnail has been read.
    void waitForThumbnails(platform::ImageBrowserView* grid)
    {
        // Painting comes first so that the visible cells have asked for their thumbnails before
        // the pending count is read; a count of 0 would otherwise prove nothing.
        grid->viewport()->repaint();
        QTRY_VERIFY_WITH_TIMEOUT(grid->thumbnailLoader().pendingCount() == 0, 10000);
        QCoreApplication::processEvents();
        grid->viewport()->repaint();
    }

    QWidget* view = nullptr;
    YTFakeBuilder builder;
};
