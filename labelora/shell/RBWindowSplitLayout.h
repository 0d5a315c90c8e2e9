// The geometry of a document window: how its two split views share their
// room (the contact columns take their stored widths once, the design area
// takes every change), where their dividers may go, the drawer area opened
// and closed by widening the design split view beyond the design area, the
// drawer tabs and their strip, and the bottom bar's slider and description
// fields. Frames given y-up are converted with the platform's helper.
#pragma once

#include "platform/appkit/SplitView.h"

#include <QString>

class QLabel;
class QWidget;
class RBMainWindow;

class RBWindowSplitLayout : public platform::SplitViewDelegate {
public:
    // A stored column width is never taken below this.
    static constexpr double minimumColumnWidth = 10;

    explicit RBWindowSplitLayout(RBMainWindow& window);

    // ---- Split view delegate, for both split views ----

    bool resizeSubviewsWithOldSize(platform::SplitView* splitView, QSize oldSize) override;
    double constrainMaxCoordinate(platform::SplitView* splitView, double proposed, int dividerIndex) override;
    void splitViewDidResizeSubviews(platform::SplitView* splitView) override;
    bool columnWidthsInitialized() const { return _columnWidthsInitialized; }
    // Makes the preview split view lay its columns out again (one point
    // wider, then its former width).
    void refreshPreviewSplitView();

    // ---- Containers of the two modes, in the content view ----

    // The preview container at x 0, y 23 over the whole width, one point
    // taller than the room above the bottom bar.
    void placePreviewContainer(QWidget* container);
    // The design area and, at the right edge, the drawer tab strip.
    void placeDesignSide();
    // The bottom bar along the whole width.
    void placeBottomBar();

    // ---- Drawer area ----

    // Answers whether anything changed.
    bool openDesignDrawer(bool open);
    bool designDrawerIsOpen() const { return _designDrawerIsOpen; }
    double drawerWidth() const { return _drawerWidth; }
    // The stored width of drawer 0 to 3 ("Graphics", "Fields", "Scrapbook",
    // "Text Drawer Width"); 0 for any other index.
    static double storedDrawerWidth(qint64 drawerIndex);
    void updateDrawerWidth(qint64 drawerIndex);
    void updateDrawerTabs(qint64 openDrawer);
    void updateDrawerTabPositions();

    // ---- Bottom bar ----

    // Centres the slider backdrop under the view.
    void updateButtonBarPosition(QWidget* activeView);
    // Design mode shows the two descriptions, shortened to fit; preview mode
    // empties the left field and leaves the right one to the preview.
    void updateDescriptionTextFields(bool designMode, const QString& left, const QString& right);
    static void truncateStringInField(QLabel* field, const QString& text);
    // The address-book caption spans the rest of the group column's width.
    void updateAddressBookButtonTitleWidth();
    // The width the preview's button bar needs for its controls: the preview
    // area keeps at least that much as the window narrows and the columns widen.
    void setPreviewControlsWidth(double width);

private:
    bool resizePreviewSplitView(platform::SplitView* splitView, QSize oldSize);
    void previewSplitViewDidResize(platform::SplitView* splitView);
    void designSplitViewDidResize(platform::SplitView* splitView);
    void updateMinimumWindowSize();
    // Sets a view's frame given y-up in its parent.
    static void setYUpFrame(QWidget* view, const QRectF& frame);

    RBMainWindow& _window;
    bool _columnWidthsInitialized = false;
    double _groupViewWidth = 0;
    double _previewControlsWidth = 0;
    bool _designDrawerIsOpen = true;
    double _drawerWidth = 0;
    bool _resizingDesign = false;
};
