// The shell of YTVellumarkController: attaching the view, the layout on
// resize with the zoom sliders, the path bars, the add, delete and info
// control, the search menus, the cover-flow window, and the host's calls.
#include "vellumark-gui/YTVellumarkController.h"

#include "vellumark-gui/YTBundle.h"
#include "vellumark-gui/YTContentView.h"
#include "vellumark-gui/YTImageBrowserView.h"
#include "vellumark-gui/YTPathControl.h"
#include "vellumark-gui/YTTableModel.h"

#include "frameworks/QKAppKit/QKCompImageButton.h"
#include "frameworks/QKAppKit/QKPointyUtilityWindow.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/OpenPanel.h"
#include "platform/appkit/SearchField.h"
#include "platform/appkit/SegmentedControl.h"
#include "platform/appkit/Sheet.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QStandardPaths>
#include <QTableView>
#include <QUrl>

#include <algorithm>
#include <cmath>

// Connects the controller's logic to its widgets: it attaches the view, lays it out on resize, and
// turns clicks in path bars, sliders and menus into mode changes and searches. The mode number is
// the shared key: it picks the visible content view and path bar, the labels in the bar, and the
// mode a clicked segment leads to. Resize events reach mainViewResized through an event filter on
// the attached view. Menu actions store their filter in members and then call searchFieldAction.
// The view must be loaded before layout or configuration touches the widgets.
const QString YTZoomSettingK = QStringLiteral("YTZoomSettingK");
const QString YTZoomSettingG = QStringLiteral("YTZoomSettingG");
// The zoom range for both grids runs from this side length up to a cap, 512 for kits and 256 for
// pictures, or less if the grid is too narrow.
const double kMinCellSize = 40.0;
const double kMaxKitsCellSize = 512.0;
const double kMaxGraphicsCellSize = 256.0;
const double kImageBrowserMargins = 6.0;
const double kActionButtonWidth = 42.0;
const double kActionButtonGap = 8.0;
const double kStandardSearchFieldWidth = 250.0;

namespace {

// The slider holds whole numbers, so its value is scaled: 1500 stands for 1.5. The zoom code uses
// the range from 1, smallest cells, to 2, largest cells.
constexpr double sliderSteps = 1000.0;
// The secondary colours use tags 21 to 36 and their title 20. That leaves room for 16 colours; one
// with a higher tag would be missed by actionMenuAction and removeColorsFromMenu.
constexpr int firstColorTag = 21;
constexpr int colorsTitleTag = 20;
constexpr int lastColorTag = 36;

double sliderValue(const QSlider* slider)
{
    return slider->value() / sliderSteps;
}

// The blocker keeps the slider from emitting signals, so moving the knob from code does not
// trigger whatever is connected to it. Rounding keeps the knob on the nearest step.
void setSliderValue(QSlider* slider, double value)
{
    const QSignalBlocker quiet(slider);
    slider->setValue(int(std::lround(value * sliderSteps)));
}

// The width of the grid's content area, also before it was first shown.
double contentWidth(const QAbstractScrollArea* grid)
{
    // The viewport's width counts once the grid is visible. Before that it is worked out from the
    // outer width, less the frame on both sides and a visible scroll bar.
    if (grid->isVisible())
        return grid->viewport()->width();
    const QScrollBar* bar = grid->verticalScrollBar();
    const int scroller = bar && bar->isVisible() ? bar->width() : 0;
    return grid->width() - 2 * grid->frameWidth() - scroller;
}

// The side of the biggest cells the zoom slider's right end gives.
double largestCellSide(const QAbstractScrollArea* grid, bool kits)
{
    // In a kit grid with 400 points of content the largest cell is 394; from 518 on it stays at
    // 512. A very narrow grid can give less than kMinCellSize, so callers that divide by the range
    // must check it.
    if (kits)
        return std::min(contentWidth(grid) - kImageBrowserMargins, kMaxKitsCellSize);
    return std::min(grid->width() - kImageBrowserMargins, kMaxGraphicsCellSize);
}

// Gives -1 for no item, a separator or an item without data. That lies outside every tag group, so
// such items are passed over.
int tagOf(const QAction* item)
{
    return item && !item->isSeparator() && item->data().isValid() ? item->data().toInt() : -1;
}

// Marks the item of the group and clears the others.
void markInGroup(QMenu* menu, int first, int last, QAction* chosen)
{
    for (QAction* item : menu->actions()) {
        const int tag = tagOf(item);
        if (tag >= first && tag <= last)
            item->setChecked(item == chosen);
    }
}

} // namespace

// Loads the view on first use. configureForViewerApp calls it for this effect alone.
QWidget* YTVellumarkController::view()
{
    if (!_view)
        loadView();
    return _view;
}

// Attaches a view, which must not be null, and starts at home. The filter is taken off a previous
// view first, so its resizes no longer arrive here. The new filter goes on last, after the home
// view is in place and the mode is set. Attaching the same view again does not deliver events
// twice, as Qt keeps one entry per filter object.
void YTVellumarkController::setView(QWidget* view)
{
    if (_view && _view != view)
        _view->removeEventFilter(this);
    _view = view;
    _homeView->setParent(view);
    _homeView->setGeometry(0, 0, view->width(), view->height());
    _homeView->show();
    reloadTable(_tableViewH);
    switchToMode(0, 0, true);
    view->installEventFilter(this);
}

// Only observes: the event is passed on to the base class, so the view still handles its own
// resize.
bool YTVellumarkController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _view && event->type() == QEvent::Resize)
        mainViewResized();
    return QObject::eventFilter(watched, event);
}

// A missing table, or one without an entry in _tableModels, is skipped.
void YTVellumarkController::reloadTable(QTableView* table)
{
    if (!table)
        return;
    if (YTTableModel* model = _tableModels.value(table))
        model->reloadData();
}

// Must stay in step with currentPathControl, which splits the modes the same way: a mode added to
// one needs a place in the other. An unknown mode gives null, and callers check for it.
QWidget* YTVellumarkController::currentContentView() const
{
    if (_mode == 0)
        return _homeView;
    if (isKitGridMode(_mode))
        return _kitsView;
    if (isListMode(_mode))
        return _intermediateView;
    if (_mode == 15)
        return _colorsView;
    if (isGraphicsMode(_mode))
        return _graphicsView;
    return nullptr;
}

YTPathControl* YTVellumarkController::currentPathControl() const
{
    if (_mode == 0)
        return _pathControlH;
    if (isKitGridMode(_mode))
        return _pathControlK;
    if (isListMode(_mode))
        return _pathControlI;
    if (_mode == 15)
        return _pathControlC;
    if (isGraphicsMode(_mode))
        return _pathControlG;
    return nullptr;
}

// Lays out the visible content, then path bar, sliders and grids. The order matters: the sliders
// and cell sizes are worked out from widths that the layout has just set.
void YTVellumarkController::mainViewResized()
{
    if (!_view)
        return;
    // Not isVisible(): the first resize arrives while the view is being shown, before it counts as visible.
    if (auto* content = static_cast<YTContentView*>(currentContentView()); content && !content->isHidden()) {
        content->setGeometry(0, 0, _view->width(), _view->height());
        content->layOut();
    }
    configurePathControl();
    for (QSlider* slider : { _zoomSliderK.data(), _zoomSliderG.data() }) {
        // The slider sits in a small container, and the container is what moves. In a room of 800
        // a container of 200 goes to 300 when centred and to 600 at the right edge; it never
        // starts left of 0.
        QWidget* container = slider->parentWidget();
        const double room = container->parentWidget()->width();
        const double x = _centerZoomSliders ? (room - container->width()) / 2 : room - container->width();
        container->move(std::max(0, int(x)), container->y());
    }
    // The knob stands where the slider would give the cells their size, so the next
    // touch of the slider changes them from there.
    const auto fit = [](platform::ImageBrowserView* grid, QSlider* slider, bool kits) {
        const double available = contentWidth(grid) - kImageBrowserMargins;
        // Cells wider than the grid shrink to the width available, which puts the knob at its
        // right end.
        if (grid->cellSize().width() > available) {
            grid->setCellSize(QSizeF(available, available));
            // From an available width of 512 on, both caps apply and the slider's range no longer
            // depends on the width, so the knob can stay. Below that, its place is worked out
            // again from the cell size: in a kit grid with 394 available the range is 354, so
            // cells of 217 give 0.5 and the knob goes to 1.5.
            setSliderValue(slider, 2);
        } else if (available < kMaxKitsCellSize) {
            const double largest = largestCellSide(grid, kits);
            const double span = largest - kMinCellSize;
            // A grid too narrow for the smallest cells has no range. The knob then goes to the
            // right end instead of a division by zero or a negative span.
            const double t = span > 0 ? (grid->cellSize().width() - kMinCellSize) / span : 1;
            setSliderValue(slider, std::clamp(t, 0.0, 1.0) + 1);
        }
    };
    fit(_imageBrowserK, _zoomSliderK, true);
    fit(_imageBrowserG, _zoomSliderG, false);
    if (_mode == 0 && _freeKitsButton->isVisible()) {
        const QWidget* list = _tableViewH;
        const double left = list->x();
        // Centred on the list, but never left of it: with a list at 20 and 100 wide, a button of
        // 140 would start at 0 and is held at 20.
        const double centred = left + list->width() / 2.0 - _freeKitsButton->width() / 2.0;
        _freeKitsButton->move(int(std::max(left, centred)), _freeKitsButton->y());
    }
}

// Writes the path from home to the current place into the visible bar, and the kit and artist into
// its tooltip.
void YTVellumarkController::configurePathControl()
{
    YTPathControl* bar = currentPathControl();
    if (!bar || !_view)
        return;
    const QString kitName = _selectedKit ? _selectedKit->string(QStringLiteral("name"))
                                         : YTBundle::viewString(QStringLiteral("All Kits"));
    // The artist of the selected kit comes before _selectedAuthor, so the label fits the kit even
    // when it was reached by another route.
    QString artist = _selectedKit ? _selectedKit->string(QStringLiteral("author")) : QString();
    if (artist.isEmpty())
        artist = _selectedAuthor;
    // Subtype rows carry three leading spaces as indentation, which have no place in a path.
    const QString typeLabel
        = _selectedType.startsWith(QStringLiteral("   ")) ? _selectedType.mid(3) : _selectedType;
    const QString home = YTPathCell::homeLabel();
    const QString kits = _showLastImport ? QStringLiteral("Last Import") : QStringLiteral("Kits");
    const QString artists = QStringLiteral("Artists");
    const QString kitTypes = QStringLiteral("Kit Types");
    const QString imageTypes = QStringLiteral("Image Types");
    const QString colors = QStringLiteral("Colors");
    QStringList labels;
    // Each case gives one label per step from home. pathControlAction turns a segment's position
    // back into a mode, so the labels must keep this order and number.
    switch (_mode) {
    case 0:
        labels = { home };
        break;
    case 1:
        labels = { home, kits };
        break;
    case 2:
        labels = { home, kits, kitName };
        break;
    case 3:
        labels = { home, kits, kitName, typeLabel };
        break;
    case 4:
        labels = { home, artists };
        break;
    case 5:
        labels = { home, artists, artist };
        break;
    case 6:
        labels = { home, artists, artist, kitName };
        break;
    case 7:
        labels = { home, artists, artist, kitName, typeLabel };
        break;
    case 8:
        labels = { home, kitTypes };
        break;
    case 9:
        labels = { home, kitTypes, _selectedKitType };
        break;
    case 10:
        labels = { home, kitTypes, _selectedKitType, kitName };
        break;
    case 11:
        labels = { home, kitTypes, _selectedKitType, kitName, typeLabel };
        break;
    case 12:
        labels = { home, imageTypes };
        break;
    case 13:
        labels = { home, imageTypes, typeLabel };
        break;
    case 14:
        labels = { home, imageTypes, typeLabel, kitName };
        break;
    case 15:
        labels = { home, colors };
        break;
    case 16:
        labels = { home, colors, _selectedColor };
        break;
    case 17:
        labels = { home, colors, _selectedColor, kitName };
        break;
    case 18:
        labels = { home, colors, _selectedColor, kitName, typeLabel };
        break;
    default:
        return;
    }
    // The bar may take the view's width less both margins. Kit grids also leave room for the
    // cover-flow button and a gap of 5.
    int available = int(_view->width() - 2 * _controlMargins);
    if (isKitGridMode(_mode))
        available -= int(5 + _coverFlowButton->width());
    bar->setPath(labels, available);

    // The modes whose path contains a kit name. In the others the tooltip leaves the kit out, even
    // if one is still selected. With both parts it reads "Kit (Artist)".
    static const qint64 kitModes[] = { 2, 3, 6, 7, 10, 11, 14, 17, 18 };
    const bool namesKit = std::find(std::begin(kitModes), std::end(kitModes), _mode) != std::end(kitModes);
    const QString kitPart = namesKit && !kitName.isEmpty() ? kitName : QString();
    if (!artist.isEmpty())
        bar->setToolTip(kitPart.isEmpty() ? artist : QStringLiteral("%1 (%2)").arg(kitPart, artist));
    else
        bar->setToolTip(kitPart);
}

// Goes back to the place a segment names. The last segment is the current place, so it is ignored,
// as is a click outside the segments.
void YTVellumarkController::pathControlAction(YTPathControl* pathControl)
{
    const int segment = pathControl->clickedSegment();
    if (segment < 0 || segment >= pathControl->segmentCount() - 1)
        return;
    // Segment 0 is home. For the rest, mode 10 belongs to the chain starting at 8, so segment 2
    // leads to 8 + 2 - 1 = 9; in mode 18, segment 3 leads to 17. This works because the modes of a
    // chain are numbered in path order.
    qint64 target = 0;
    if (segment > 0) {
        // The first mode of each chain; segment s leads to that mode + s - 1.
        qint64 chain = -1;
        if (_mode >= 1 && _mode <= 3)
            chain = 1;
        else if (_mode >= 4 && _mode <= 7)
            chain = 4;
        else if (_mode >= 8 && _mode <= 11)
            chain = 8;
        else if (_mode >= 12 && _mode <= 14)
            chain = 12;
        else if (_mode >= 15 && _mode <= 18)
            chain = 15;
        if (chain < 0 || segment > 3)
            return;
        target = chain + segment - 1;
    }
    if (target != _mode)
        switchToMode(target, _mode, true);
}

// Turns the knob's position into a cell size: with 512 as the largest side, a knob at 1.5 gives
// 472 * 0.5 + 40 = 276. The position is saved, not the size, so the stored value does not depend
// on the width of the grid. Any slider other than _zoomSliderK is taken as the picture grid's.
void YTVellumarkController::zoomSliderAction(QSlider* slider)
{
    const double t = sliderValue(slider) - 1;
    const bool kits = slider == _zoomSliderK;
    platform::ImageBrowserView* grid = kits ? static_cast<platform::ImageBrowserView*>(_imageBrowserK)
                                            : static_cast<platform::ImageBrowserView*>(_imageBrowserG);
    const double largest = largestCellSide(grid, kits);
    const double side = (largest - kMinCellSize) * t + kMinCellSize;
    grid->setCellSize(QSizeF(side, side));
    platform::UserDefaults::standardUserDefaults().setDouble(
        sliderValue(slider), kits ? YTZoomSettingK : YTZoomSettingG);
}

// The segment numbers follow the order in the control: add, delete, info.
void YTVellumarkController::plusMinusAction(int segment)
{
    switch (segment) {
    case 0:
        importVellumarkAction();
        break;
    case 1:
        deleteVellumarkAction();
        break;
    case 2:
        vellumarkInfoAction();
        break;
    default:
        break;
    }
}

void YTVellumarkController::importVellumarkAction()
{
    // Kit packages are folders the panel offers as files: several may be
    // chosen, and opening one chooses it rather than entering it.
    auto* panel = new platform::OpenPanel(
        _view, YTBundle::viewString(QStringLiteral("Import Kits")), { QStringLiteral("vellumark") });
    panel->setObjectName(QStringLiteral("importPanel"));
    panel->setAllowsMultipleSelection(true);
    panel->setDirectory(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // The chosen paths go to openPanelDidEnd together with a fixed AlertFirstButtonReturn, since
    // this callback delivers paths but no button code.
    panel->begin(
        this, [this](const QStringList& kits) { openPanelDidEnd(kits, platform::AlertFirstButtonReturn); });
}

// An external search field takes precedence over the picture grid's own, as in setSearchMenu, so
// both work on the same menu. Without either field the result is null.
QMenu* YTVellumarkController::searchMenuTarget() const
{
    if (_externalSearchField)
        return _externalSearchField->searchMenu();
    return _searchFieldG ? _searchFieldG->searchMenu() : nullptr;
}

void YTVellumarkController::setSearchMenu(QMenu* menu)
{
    if (_externalSearchField)
        _externalSearchField->setSearchMenu(menu);
    else if (_searchFieldG)
        _searchFieldG->setSearchMenu(menu);
}

// Stores the filter an item stands for and searches again. The tag tells the group: 0 to 3
// orientation, 4 to 12 paper style, 13 to 19 number of pictures, 21 to 36 secondary colours. In
// the first three groups one item is marked at a time, and the first item clears the filter. The
// item's parent must be the menu, or nothing happens.
void YTVellumarkController::actionMenuAction(QAction* item)
{
    const int tag = tagOf(item);
    auto* menu = qobject_cast<QMenu*>(item->parent());
    if (tag < 0 || !menu)
        return;
    // Item texts start with three characters of indentation, which are not part of the value.
    // Texts in the picture-count group must be plain numbers after that, as toInt gives 0 for
    // others.
    const QString value = item->text().mid(3);
    if (tag <= 3) {
        markInGroup(menu, 0, 3, item);
        _orientationStr = tag == 0 ? QString() : value;
    } else if (tag <= 12) {
        markInGroup(menu, 4, 12, item);
        _paperStyleStr = tag == 4 ? QString() : value;
    } else if (tag <= 19) {
        markInGroup(menu, 13, 19, item);
        _numberOfPicturesStr = tag == 13 ? QString() : QString::number(value.toInt());
    } else if (tag >= firstColorTag && tag <= lastColorTag) {
        // Colours toggle one by one, so several can be active. objectsMatchingWords then asks for
        // all of them.
        if (_secondaryColors.contains(value)) {
            _secondaryColors.removeAll(value);
            item->setChecked(false);
        } else {
            _secondaryColors.append(value);
            item->setChecked(true);
        }
    } else {
        return;
    }
    searchFieldAction(_searchFieldG ? _searchFieldG->text() : QString());
}

// Each call adds a whole section: separator, title and one item per colour. The title is disabled
// and tagged 20, which keeps it apart from the colours. The three spaces before each name are what
// actionMenuAction cuts off again.
void YTVellumarkController::addColorsToMenu(QMenu* menu)
{
    if (!menu)
        return;
    menu->addSeparator();
    QAction* title = menu->addAction(YTBundle::viewString(QStringLiteral("Secondary Colors")));
    title->setData(colorsTitleTag);
    title->setEnabled(false);
    for (qsizetype i = 0; i < _colorNamesArray.size(); ++i) {
        QAction* item = menu->addAction(QStringLiteral("   ") + _colorNamesArray.at(i));
        item->setData(int(firstColorTag + i));
        item->setCheckable(true);
    }
}

void YTVellumarkController::removeColorsFromMenu(QMenu* menu)
{
    if (!menu)
        return;
    // Only what addColorsToMenu added: the items tagged 20 to 36 and the separator before them.
    const QList<QAction*> items = menu->actions();
    // Works on a copy of the list, so removing actions does not shift the indexes. An action is
    // taken out of the menu before it is deleted.
    for (qsizetype i = 0; i < items.size(); ++i) {
        const int tag = tagOf(items.at(i));
        if (tag < colorsTitleTag || tag > lastColorTag)
            continue;
        if (tag == colorsTitleTag && i > 0 && items.at(i - 1)->isSeparator())
            menu->removeAction(items.at(i - 1));
        menu->removeAction(items.at(i));
        delete items.at(i);
    }
}

// Stores the size selection that searchFieldAction reads, updates the marks and searches again.
void YTVellumarkController::kitSizeMenuAction(QAction* item)
{
    _kitSizeSelection = tagOf(item);
    if (auto* menu = qobject_cast<QMenu*>(item->parent())) {
        const QList<QAction*> items = menu->actions();
        for (qsizetype index = 0; index < items.size(); ++index) {
            // Item 0 stands for no size and item 1 is left alone. Items 2 to 5 are the sizes 1 to
            // 4: selection 3 marks item 4 and searches for "4x6 inches". New items in this menu
            // must keep these positions.
            if (index == 0)
                items.at(index)->setChecked(_kitSizeSelection == 0);
            else if (index >= 2 && index <= 5)
                items.at(index)->setChecked(_kitSizeSelection == index - 1);
        }
    }
    const platform::SearchField* field = _externalSearchField ? _externalSearchField : _searchFieldK.data();
    searchFieldAction(field ? field->text() : QString());
}

// Flips the stored setting and then sets the button from it, so the two agree whatever the click
// did to the button. No search runs here; the next searchFieldAction reads the setting.
void YTVellumarkController::primaryColorButtonAction()
{
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    defaults.setBool(!defaults.boolForKey(MatchPrimaryColor), MatchPrimaryColor);
    if (_matchPrimaryColorButtton)
        _matchPrimaryColorButtton->setChecked(defaults.boolForKey(MatchPrimaryColor));
}

void YTVellumarkController::coverFlowButtonAction()
{
    if (!_coverFlowWindowK || _coverFlowWindowK->isVisible())
        return;
    QWidget* window = _view ? _view->window() : nullptr;
    // The size and colours are set once, when a parent window is there. Without one the cover-flow
    // window still opens, and the set-up is tried again next time. Later openings keep the frame.
    if (!_setUpCoverFlowView && window) {
        const QRectF parent = window->frameGeometry();
        // Nine tenths of the parent's width and two thirds of its height, centred: a parent of
        // 1000 by 900 gives 900 by 600.
        QRectF frame(0, 0, 0.9 * parent.width(), 2.0 / 3.0 * parent.height());
        frame.moveCenter(parent.center());
        // Rounds outwards to whole pixels, so the frame never gets smaller. QRect counts its
        // bottom right point as inside, hence the - 1: edges from 10.5 to 910.5 become pixels 10
        // to 910.
        const QRect snapped(QPoint(int(std::floor(frame.left())), int(std::floor(frame.top()))),
            QPoint(int(std::ceil(frame.right())) - 1, int(std::ceil(frame.bottom())) - 1));
        _coverFlowWindowK->setFrame(snapped);
        _coverFlowK->reloadData();
        _coverFlowKNumberOfKitsTxt->setText(YTBundle::viewString(QStringLiteral("%ld kit(s)"))
                                                .arg(numberOfItemsInCoverFlowView(_coverFlowK)));
        QKPointyUtilityContentView* content = _coverFlowWindowK->utilityContentView();
        QWidget* flowParent = _coverFlowK->parentWidget();
        // The bands above and below the covers (the view's y counts from the top here).
        const double below = flowParent->height() - (_coverFlowK->y() + _coverFlowK->height());
        content->setTitleGradientHeight(_coverFlowK->y());
        content->setTitleGradient(QColor::fromRgbF(0.25F, 0.25F, 0.25F), QColor::fromRgbF(0.2F, 0.2F, 0.2F));
        content->setBottomGradientHeight(below);
        content->setBottomGradient(QColor::fromRgbF(0.2F, 0.2F, 0.2F), QColor::fromRgbF(0.25F, 0.25F, 0.25F));
        content->setHorizontalArrowColor(Qt::black);
        content->setBottomHighlightLineColor(QColor::fromRgbF(0.3F, 0.3F, 0.3F));
        _setUpCoverFlowView = true;
    }
    _coverFlowWindowK->show();
    _coverFlowWindowK->raise();
}

// Hands the index over unchanged, so cover flow and grid must number the kits alike. With nothing
// selected the window just closes.
void YTVellumarkController::coverFlowChooseAction()
{
    if (_coverFlowK && _imageBrowserK && _coverFlowK->selectedIndex() >= 0)
        _imageBrowserK->setSelectionIndexes({ _coverFlowK->selectedIndex() });
    coverFlowCancelAction();
}

void YTVellumarkController::coverFlowCancelAction()
{
    if (_coverFlowWindowK)
        _coverFlowWindowK->hide();
}

// Can be called before the button exists; then only the flag is set.
void YTVellumarkController::showPreviewButton()
{
    _showCoverFlowButton = true;
    if (_coverFlowButton)
        _coverFlowButton->show();
}

// The address and flag are kept even if the button is not there yet. freeKitsButtonAction reads
// the address at the time of the click.
void YTVellumarkController::showFreeKitsButtonWithURLString(const QString& address)
{
    _showFreeKitsButton = true;
    _freeKitsULRStr = address;
    if (_freeKitsButton)
        _freeKitsButton->show();
}

void YTVellumarkController::freeKitsButtonAction()
{
    // fromUserInput also accepts an address without a scheme. With no address set, the click does
    // nothing.
    if (!_freeKitsULRStr.isEmpty())
        QDesktopServices::openUrl(QUrl::fromUserInput(_freeKitsULRStr));
}

// Adapts the layout to a host that has its own search field. It is meant to be called once:
// several moves are relative, so a second call would shift the sliders and counts by another 32.
void YTVellumarkController::configureForViewerApp(platform::SearchField* searchField)
{
    // Loads the view if needed, since everything below uses its widgets.
    view();
    _controlMargins = 12;
    const auto moveTo12 = [](QWidget* widget, YTContentView::Anchor anchor) {
        widget->move(12, widget->y());
        // The cast requires each moved widget to be a direct child of a YTContentView. The anchor
        // is set after the move, from the new position.
        static_cast<YTContentView*>(widget->parentWidget())->anchor(widget, anchor);
    };
    for (QWidget* bar : { static_cast<QWidget*>(_pathControlH), static_cast<QWidget*>(_pathControlK),
             static_cast<QWidget*>(_pathControlI), static_cast<QWidget*>(_pathControlC),
             static_cast<QWidget*>(_pathControlG) })
        moveTo12(bar, YTContentView::Anchor::TopLeft);
    moveTo12(_itemCountFieldK, YTContentView::Anchor::BottomLeft);
    moveTo12(_itemCountFieldG, YTContentView::Anchor::BottomLeft);
    moveTo12(_matchPrimaryColorButtton, YTContentView::Anchor::BottomLeft);

    _plusMinusControl->hide();
    _searchFieldK->hide();
    _searchFieldG->hide();
    // From here on, menus and the kit size search use the host's field instead of the hidden ones.
    _externalSearchField = searchField;

    // Kept as a flag because mainViewResized places the sliders anew on each resize and would
    // otherwise move them back to the right edge.
    _centerZoomSliders = true;
    for (QSlider* slider : { _zoomSliderK.data(), _zoomSliderG.data() }) {
        QWidget* container = slider->parentWidget();
        const double room = container->parentWidget()->width();
        container->move(std::max(0, int((room - container->width()) / 2)), container->y() + 32);
        static_cast<YTContentView*>(container->parentWidget())
            ->anchor(container, YTContentView::Anchor::Bottom);
    }
    for (QLabel* field : { _itemCountFieldK.data(), _itemCountFieldG.data() }) {
        field->move(field->x(), field->y() + 32);
        static_cast<YTContentView*>(field->parentWidget())->anchor(field, YTContentView::Anchor::BottomLeft);
    }
    // The same 32 by which the sliders and counts moved down above; the two must change together.
    _kitsView->setMainViewBottomExtension(32);
    _graphicsView->setMainViewBottomExtension(32);
    _homeView->setMainViewBottomExtension(-25);
    _intermediateView->setMainViewBottomExtension(-25);
    // The layout runs after all anchors and extensions are set. mainViewResized then fits path
    // bar, sliders and cells to the new widths.
    for (YTContentView* content : { _homeView.data(), _kitsView.data(), _intermediateView.data(),
             _colorsView.data(), _graphicsView.data() })
        content->layOut();
    mainViewResized();
}

// Returns to home first, then stops the notifications and the resize events, so neither reaches
// the controller through these routes afterwards.
void YTVellumarkController::cleanup()
{
    switchToMode(0, _mode, false);
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    if (_view)
        _view->removeEventFilter(this);
}
