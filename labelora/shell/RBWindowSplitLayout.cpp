/*
 * Lays out the document window: it divides the preview and design split views, places the
 * containers, drawer tabs and bottom bar, and fits the captions around the slider. The split views
 * call in on a resize or a divider move; column widths are stored in the user defaults as they
 * settle and read back when the columns are first laid out. A closed design drawer keeps its width
 * and lies beyond the edge of a widened split view. Sizes are read from live widgets, so a
 * container has to be sized before its contents, and the slider moved before the captions.
 */
#include "labelora/shell/RBWindowSplitLayout.h"

#include "frameworks/QKAppKit/QKControlBar.h"
#include "labelora/inspector/RBImageButton.h"
#include "labelora/inspector/RBSliderView.h"
#include "labelora/inspector/RBSplitView.h"
#include "labelora/shell/RBDrawerTabs.h"
#include "labelora/shell/RBMainWindow.h"
#include "platform/appkit/TextTruncation.h"
#include "platform/appkit/YUpFrames.h"
#include "platform/foundation/UserDefaults.h"

#include <QFontMetricsF>
#include <QLabel>

#include <algorithm>
#include <cmath>

namespace {

// Serves twice in resizePreviewSplitView(): as the room stored columns must leave for the preview,
// and as the width given to the wider column when they do not.
constexpr double minimumPreviewWidth = 200;
// Least room kept to the right of the columns during a drag; a wider set of preview controls takes
// its place.
constexpr double previewRoom = 319;
constexpr double minimumDesignRoom = 100;
constexpr double sliderMargin = 5;
constexpr double descriptionGap = 20;

platform::UserDefaults& defaults()
{
    return platform::UserDefaults::standardUserDefaults();
}

} // namespace

RBWindowSplitLayout::RBWindowSplitLayout(RBMainWindow& window)
    : _window(window)
{
}

// Takes a frame measured from the parent's bottom edge and sets it in Qt's top-down coordinates.
// In a parent 500 high, a frame at y 20 with height 100 lands at y 380. The parent must already
// have its final height, a view without a parent is converted against height 0, and negative sizes
// become 0.
void RBWindowSplitLayout::setYUpFrame(QWidget* view, const QRectF& frame)
{
    const double height = view->parentWidget() ? view->parentWidget()->height() : 0;
    const QRectF qtFrame = platform::frameFromYUp(frame, height);
    view->setGeometry(QRect(int(std::lround(qtFrame.x())), int(std::lround(qtFrame.y())),
        int(std::lround(std::max(0.0, qtFrame.width()))), int(std::lround(std::max(0.0, qtFrame.height())))));
}

// ---- Split views ----

bool RBWindowSplitLayout::resizeSubviewsWithOldSize(platform::SplitView* splitView, QSize oldSize)
{
    if (splitView == _window.previewSplitView())
        return resizePreviewSplitView(splitView, oldSize);
    // A host of width 0 has no drawer width to preserve yet, so nothing is set here and false is
    // returned.
    if (splitView != _window.designSplitView() || _window.drawerSuperview()->width() == 0)
        return false;
    // The drawer host keeps its width; the design area takes the change.
    const double host = _window.drawerSuperview()->width();
    // Only the design area's length is passed; the host gets what is left. With 1000 in all, a
    // host of 250 and a divider of 1, the design area gets 749.
    splitView->setSubviewLengths({ splitView->width() - host - splitView->dividerThickness() });
    return true;
}

bool RBWindowSplitLayout::resizePreviewSplitView(platform::SplitView* splitView, QSize oldSize)
{
    // An unchanged size leaves nothing to share out. The widths then count as initialized, and
    // later resizes start from the columns' own widths instead of the stored ones.
    if (splitView->size() == oldSize) {
        _columnWidthsInitialized = true;
        return true;
    }
    QWidget* group = _window.groupColumn();
    QWidget* person = _window.personColumn();
    double groupWidth = group->width();
    double personWidth = person->width();
    if (!_columnWidthsInitialized) {
        double c1 = defaults().doubleForKey(QStringLiteral("Column 1 Width"));
        double c2 = defaults().doubleForKey(QStringLiteral("Column 2 Width"));
        // A stored width that is missing, and so read as 0, or too small is raised to the minimum
        // before the sum is tested.
        c1 = c1 <= minimumColumnWidth ? minimumColumnWidth : c1;
        c2 = c2 <= minimumColumnWidth ? minimumColumnWidth : c2;
        // Only the wider column is cut, the second one on a tie. At a width of 700, columns of 400
        // and 250 exceed the 500 allowed, so the first becomes 200 and the two take 450.
        if (c1 + c2 > splitView->width() - minimumPreviewWidth)
            (c1 > c2 ? c1 : c2) = minimumPreviewWidth;
        groupWidth = c1;
        personWidth = c2;
    }
    // Each column keeps its width; the preview area takes the rest.
    _columnWidthsInitialized = true;
    splitView->setSubviewLengths({ groupWidth, personWidth });
    return true;
}

double RBWindowSplitLayout::constrainMaxCoordinate(
    platform::SplitView* splitView, double proposed, int divider)
{
    if (splitView == _window.previewSplitView()) {
        // With the preview ending at 1000 and controls 280 wide, the limit starts from 1000 - 319
        // = 681. The second divider may go to 670. The first stops at 465 when the person column
        // is 200 wide, as that column has to fit in between.
        const QRect preview = _window.previewView()->geometry();
        const double right = preview.x() + preview.width() - std::max(previewRoom, _previewControlsWidth);
        if (divider == 0)
            return right - _window.personColumn()->width() - 16;
        if (divider == 1)
            return right - 11;
    }
    if (splitView == _window.designSplitView())
        return splitView->width() - minimumDesignRoom;
    return proposed;
}

void RBWindowSplitLayout::splitViewDidResizeSubviews(platform::SplitView* splitView)
{
    if (splitView == _window.previewSplitView())
        previewSplitViewDidResize(splitView);
    else if (splitView == _window.designSplitView())
        designSplitViewDidResize(splitView);
}

void RBWindowSplitLayout::previewSplitViewDidResize(platform::SplitView* splitView)
{
    QWidget* group = _window.groupColumn();
    QWidget* person = _window.personColumn();
    // Columns taken out of the window have no widths to keep: their stored
    // widths are the ones they come back with.
    if (group->isHidden() || person->isHidden() || group->width() <= 0 || person->width() <= 0) {
        // Zero means that no reference width is known. The next pass with visible columns then
        // takes the group width as it is and does not mistake the return for a drag.
        _groupViewWidth = 0;
        return;
    }
    const double w0 = group->width();
    defaults().setDouble(w0, QStringLiteral("Column 1 Width"));
    // The first pass only records the reference; there is no earlier width to compare with.
    if (_groupViewWidth == 0) {
        _groupViewWidth = w0;
    } else if (const double d = w0 - _groupViewWidth; d != 0) {
        // Dragging the first divider keeps the person column's width.
        _groupViewWidth = w0;
        // If the group grows from 150 to 180, the person column has shrunk from 200 to 170, and
        // adding the difference of 30 restores 200. The reference is updated first, so a resize
        // reported by this call finds no difference and goes on to store the widths.
        splitView->setSubviewLengths({ w0, std::max(person->width() + d, 0.0) });
        return;
    }
    // Stored as the width a new window gives the column back, so that it never narrows.
    defaults().setDouble(person->width(), QStringLiteral("Column 2 Width"));
    updateAddressBookButtonTitleWidth();
    updateMinimumWindowSize();
}

// The window keeps the columns and a preview area wide enough for its button bar.
void RBWindowSplitLayout::updateMinimumWindowSize()
{
    QWidget* person = _window.personColumn();
    if (person->isHidden() || person->width() <= 0)
        return;
    QWidget* window = &_window;
    // Mapped to window coordinates, because the column's own position is relative to its parent.
    const int personRight = person->mapTo(window, QPoint(person->width(), 0)).x();
    const int preview = int(std::ceil(std::max(444.0, _previewControlsWidth)));
    // Capped at the present width, since Qt enlarges a window that is smaller than its new
    // minimum. With the column ending at 400 the minimum would be 844, but a window 800 wide gets
    // 800.
    window->setMinimumSize(std::min(window->width(), personRight + preview), 270);
}

void RBWindowSplitLayout::setPreviewControlsWidth(double width)
{
    if (width == _previewControlsWidth)
        return;
    _previewControlsWidth = width;
    updateMinimumWindowSize();
}

void RBWindowSplitLayout::designSplitViewDidResize(platform::SplitView* splitView)
{
    QWidget* host = _window.drawerSuperview();
    const QList<QWidget*> drawers = host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    // Setting the lengths below can bring control back here; the flag ends that inner pass at
    // once.
    if (drawers.isEmpty() || _resizingDesign)
        return;
    // A drawer can be wider than its host, for example when its minimum width holds it open. The
    // divider is then moved so that the host matches the drawer.
    const double width = std::max(0, drawers.first()->width());
    if (width == host->width())
        return;
    _resizingDesign = true;
    splitView->setSubviewLengths({ splitView->width() - width - splitView->dividerThickness() });
    _resizingDesign = false;
}

void RBWindowSplitLayout::refreshPreviewSplitView()
{
    platform::SplitView* splitView = _window.previewSplitView();
    const QSize size = splitView->size();
    // Qt does nothing when a visible widget is resized to the size it has, so one extra pixel and
    // the way back are needed to make the columns be laid out again.
    splitView->resize(size.width() + 1, size.height());
    splitView->resize(size);
}

// ---- Containers ----

void RBWindowSplitLayout::placePreviewContainer(QWidget* container)
{
    const QWidget* content = _window.contentView();
    // The extra 1 puts the container's top edge one pixel above the content view.
    setYUpFrame(container,
        QRectF(0, RBMainWindow::bottomBarHeight, content->width(),
            content->height() - RBMainWindow::bottomBarHeight + 1));
}

void RBWindowSplitLayout::placeDesignSide()
{
    const QWidget* content = _window.contentView();
    QWidget* strip = _window.drawerTabsView();
    const double height = content->height() - RBMainWindow::bottomBarHeight + 1;
    const double areaWidth = content->width() - strip->width();
    setYUpFrame(_window.designArea(), QRectF(0, RBMainWindow::bottomBarHeight, areaWidth, height));
    setYUpFrame(strip,
        QRectF(content->width() - strip->width(), RBMainWindow::bottomBarHeight, strip->width(), height));
    // The split view is wider than its area by the closed drawer area.
    RBSplitView* splitView = _window.designSplitView();
    // The drawer width remembered at closing is added here. An area of 900 with a drawer of 250
    // and a divider of 1 gives a split view 1151 wide, whose last 251 lie out of sight.
    const double hidden = _designDrawerIsOpen ? 0 : _drawerWidth + splitView->dividerThickness();
    // An open drawer area without any width has not been laid out yet, so the stored graphics
    // drawer width is used to divide it.
    if (_window.drawerSuperview()->width() == 0 && _designDrawerIsOpen) {
        const double drawer = storedDrawerWidth(RBDrawerTabs::GraphicsDrawer);
        splitView->setGeometry(0, 0, int(areaWidth), int(height));
        splitView->setSubviewLengths({ areaWidth - drawer - splitView->dividerThickness() });
    } else {
        splitView->setGeometry(0, 0, int(std::lround(areaWidth + hidden)), int(height));
    }
    // Has to follow the strip's placement, because the tab positions are computed from the strip's
    // height.
    updateDrawerTabPositions();
}

void RBWindowSplitLayout::placeBottomBar()
{
    const QWidget* content = _window.contentView();
    // Set directly in Qt coordinates, hence the subtraction from the content height.
    _window.controlBar()->setGeometry(0, content->height() - RBMainWindow::bottomBarHeight, content->width(),
        RBMainWindow::bottomBarHeight);
}

// ---- Drawer area ----

bool RBWindowSplitLayout::openDesignDrawer(bool open)
{
    // Returns false when nothing changes. Running on would add or subtract the drawer's width a
    // second time.
    if (open == _designDrawerIsOpen)
        return false;
    _designDrawerIsOpen = open;
    RBSplitView* splitView = _window.designSplitView();
    const double thickness = splitView->dividerThickness();
    // Read before the split view is resized, because the resize can change the host's width.
    const double host = _window.drawerSuperview()->width();
    double width = splitView->width();
    if (open) {
        width -= _drawerWidth + thickness;
    } else {
        _drawerWidth = host;
        width += _drawerWidth + thickness;
    }
    // The host keeps the drawer's width; closed, it lies beyond the design area.
    splitView->resize(int(std::lround(width)), splitView->height());
    // Closed, the design area fills the visible part: 1151 - 250 - 1 = 900. Open again, the split
    // view is 900 wide and the design area gets 649.
    splitView->setSubviewLengths({ width - _drawerWidth - thickness });
    return true;
}

double RBWindowSplitLayout::storedDrawerWidth(qint64 index)
{
    // The order of the keys is the drawer index and must match the tab order in
    // updateDrawerTabs().
    static const char* const keys[]
        = { "Graphics Drawer Width", "Fields Drawer Width", "Scrapbook Drawer Width", "Text Drawer Width" };
    if (index < 0 || index > 3)
        return 0;
    return defaults().doubleForKey(QString::fromLatin1(keys[index]));
}

void RBWindowSplitLayout::updateDrawerWidth(qint64 index)
{
    RBSplitView* splitView = _window.designSplitView();
    // A drawer narrower than its controls need would cut their titles.
    double width = storedDrawerWidth(index);
    for (const QWidget* drawer :
        _window.drawerSuperview()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // isHidden() and not isVisible(): a drawer in a window that is not on screen yet is not
        // visible, but its minimum width still has to count.
        if (!drawer->isHidden())
            width = std::max(width, double(drawer->minimumWidth()));
    }
    splitView->setSubviewLengths({ splitView->width() - width - splitView->dividerThickness() });
    splitView->update();
}

void RBWindowSplitLayout::updateDrawerTabs(qint64 open)
{
    RBImageButton* const tabs[]
        = { _window.graphicsTab(), _window.contactsTab(), _window.favoritesTab(), _window.textTab() };
    // The frames depend on which drawer is open, so all four tabs get a new image and place even
    // when just one drawer changes.
    const auto frames = RBDrawerTabs::tabFrames(open);
    for (qint64 drawer = 0; drawer < 4; ++drawer) {
        RBImageButton* tab = tabs[drawer];
        tab->setComponentImageString(
            RBDrawerTabs::tabForDrawer(RBDrawerTabs::Drawer(drawer), open).componentImageString);
        setYUpFrame(tab, frames[size_t(drawer)]);
    }
}

void RBWindowSplitLayout::updateDrawerTabPositions()
{
    QWidget* strip = _window.drawerTabsView();
    const RBDrawerTabs::StripLayout layout = RBDrawerTabs::stripLayout(strip->height());
    setYUpFrame(_window.tabOutsideBottom(), layout.bottomFiller);
    setYUpFrame(
        _window.tabGroup(), QRectF(0, layout.groupY, RBDrawerTabs::tabWidth, RBDrawerTabs::tabGroupHeight));
    setYUpFrame(_window.tabOutsideTop(), layout.topFiller);
}

// ---- Bottom bar ----

void RBWindowSplitLayout::updateButtonBarPosition(QWidget* view)
{
    RBSliderView* slider = _window.sliderView();
    // A null view leaves the slider where it is. Otherwise the slider is centred under the view:
    // at x 100 with width 600, a slider 150 wide goes to 325, and never closer to the left edge
    // than the margin.
    if (view) {
        const double x
            = view->mapTo(_window.contentView(), QPoint(0, 0)).x() + (view->width() - slider->width()) / 2.0;
        slider->move(int(std::floor(std::max(x, sliderMargin))), slider->y());
    }
    // The caption may run on up to the slider.
    updateAddressBookButtonTitleWidth();
    _window.controlBar()->update();
}

void RBWindowSplitLayout::updateDescriptionTextFields(
    bool designMode, const QString& left, const QString& right)
{
    const RBSliderView* slider = _window.sliderView();
    const int sx = slider->x();
    QLabel* leftField = _window.leftDescriptionText();
    QLabel* rightField = _window.rightDescriptionText();
    if (designMode) {
        // With the slider at 400 the field is 375 wide from x 5, so it ends 20 before the slider.
        // The geometry is set first because truncation reads the field's width.
        leftField->setGeometry(int(sliderMargin), leftField->y(),
            std::max(0, sx - int(sliderMargin + descriptionGap)), leftField->height());
        truncateStringInField(leftField, left);
    } else {
        leftField->clear();
    }
    // A slider at 400 and 150 wide puts the right field at 570; in a bar of 1000 it is 414 wide
    // and ends 16 before the edge.
    const int x = sx + slider->width() + int(descriptionGap);
    rightField->setGeometry(
        x, rightField->y(), std::max(0, _window.controlBar()->width() - x - 16), rightField->height());
    // In preview mode only the geometry changes here; the right field's text is the page count
    // written by the create controller.
    if (designMode)
        truncateStringInField(rightField, right);
}

void RBWindowSplitLayout::updateAddressBookButtonTitleWidth()
{
    QLabel* caption = _window.addressBookButtonText();
    const QString title = QStringLiteral("Address Book");
    // The caption takes the room under the group column, and runs on under the
    // person column when that is too narrow for the whole title; never up to the slider.
    const int whole = int(std::ceil(QFontMetricsF(caption->font()).horizontalAdvance(title) + 6));
    const QWidget* slider = _window.sliderView();
    // Converted through global coordinates, so the slider and the caption need not share a parent.
    const int sliderLeft = caption->parentWidget()->mapFromGlobal(slider->mapToGlobal(QPoint(0, 0))).x();
    const int beforeSlider = sliderLeft - caption->x() - int(sliderMargin);
    // With 90 left under the group column, a title needing 95 and 200 free before the slider, the
    // caption becomes 95 wide.
    const int width = std::max(_window.groupColumn()->width() - caption->x(), std::min(whole, beforeSlider));
    caption->resize(std::max(0, width), caption->height());
    truncateStringInField(caption, title);
}

void RBWindowSplitLayout::truncateStringInField(QLabel* field, const QString& text)
{
    // Leaves 5 pixels of the field free. Texts of fewer than two characters are set as they are,
    // since shortening would gain nothing.
    const double limit = field->width() - 5;
    field->setText(
        text.size() < 2 ? text : platform::truncatedString(text, QFontMetricsF(field->font()), limit));
}
