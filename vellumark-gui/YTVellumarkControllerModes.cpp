// The modes of YTVellumarkController: switching, what each mode loads and
// releases, the item counts, and the data source of the browser's lists.
#include "vellumark-gui/YTVellumarkController.h"

#include "vellumark-gui/YTBundle.h"
#include "vellumark-gui/YTContentView.h"
#include "vellumark-gui/YTImageBrowserView.h"

#include "Vellumark/source/Framework/VellumarkConstants.h"

#include "frameworks/QKAppKit/QKCoverFlowView.h"
#include "platform/appkit/SearchField.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <QSlider>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <iterator>

// Browsing runs along chains of mode numbers: home (0) leads to 1, 4, 8, 12 or 15, and picking a
// row in a name list moves on to the mode one higher, until a graphics mode such as 3 or 18 shows
// the matching objects. tableViewSelectionDidChange stores the choice in a _selected member and
// calls switchToMode, which has loadDataForMode fill the arrays and then swaps the visible content
// view. The table callbacks and updateItemCount read those arrays together with _mode, so both
// must be current before a table reloads. Going back to an earlier step drops the choices made
// after it.
const QString YTModeChangedNotification = QStringLiteral("Vellumark Mode Changed");
bool YTShowAuthorKits = false;

namespace {

// The row tables in tableViewObjectValue, tableViewImageName and tableViewSelectionDidChange are
// indexed by home row, so each must keep this many entries in the same order.
constexpr qsizetype HomeRowCount = 7;
// Row 5 has an empty title, a divider image and no mode to open; tableViewShouldSelectRow refuses
// it.
constexpr qsizetype HomeDividerRow = 5;
// Row 6 opens mode 1 just as row 0 does; only _showLastImport tells the two apart.
constexpr qsizetype HomeLastImportRow = 6;

bool isOneOf(qint64 mode, std::initializer_list<qint64> modes)
{
    return std::find(modes.begin(), modes.end(), mode) != modes.end();
}

// Kit grids that put the All Kits item in front of two or more kits.
bool hasAllKitsItem(qint64 mode)
{
    // Mode 4 is the one kit grid left out, because its entries are authors and not kits.
    return isOneOf(mode, { 1, 5, 9, 13, 16 });
}

// Names (or rows of the intermediate and colours lists) of the modes that show one.
bool showsNames(qint64 mode)
{
    return isOneOf(mode, { 2, 6, 8, 10, 12, 15, 17 });
}

} // namespace

bool YTVellumarkController::isKitGridMode(qint64 mode)
{
    return isOneOf(mode, { 1, 4, 5, 9, 13, 16 });
}

// Mode 15 also lists names but is not counted here, since it has its own table and view;
// showsNames covers both cases.
bool YTVellumarkController::isListMode(qint64 mode)
{
    return isOneOf(mode, { 2, 6, 8, 10, 12, 17 });
}

bool YTVellumarkController::isGraphicsMode(qint64 mode)
{
    return isOneOf(mode, { 3, 7, 11, 14, 18 });
}

// Order matters here: _mode and the data change first, then the grid or table reloads from them,
// then the view is shown and zoomed. A mode outside the known groups leaves the current view in
// place, but the search fields are still cleared and the notification is still posted.
void YTVellumarkController::switchToMode(qint64 mode, qint64 fromMode, bool loadDataForNewMode)
{
    closePreviewWindow();
    _kitSizeSelection = 0;
    _mode = mode;
    // kitLinkAction passes false because it has already put its one kit into _kitsArray, which
    // loading mode 1 would replace.
    if (loadDataForNewMode)
        loadDataForMode(mode, fromMode);
    YTContentView* view = nullptr;
    if (mode == 0) {
        clearSelections();
        reloadTable(_tableViewH);
        view = _homeView;
    } else if (isKitGridMode(mode)) {
        // Changes only when a kit grid opens, so the list and graphics modes after it keep the
        // last grid's value.
        YTShowAuthorKits = mode == 4;
        if (_imageBrowserK) {
            // The authors (4) and the kits of one author (5) get a title alone; the other kit
            // grids add a subtitle.
            _imageBrowserK->setCellsStyleMask(mode == 4 || mode == 5
                    ? platform::ImageBrowserView::CellsStyleTitled
                    : platform::ImageBrowserView::CellsStyleTitled
                        | platform::ImageBrowserView::CellsStyleSubtitled);
            _imageBrowserK->reloadData();
        }
        if (_coverFlowK)
            _coverFlowK->reloadData();
        view = _kitsView;
    } else if (isListMode(mode)) {
        reloadTable(_tableViewI);
        view = _intermediateView;
    } else if (mode == 15) {
        reloadTable(_tableViewC);
        view = _colorsView;
    } else if (isGraphicsMode(mode)) {
        view = _graphicsView;
    }
    // Has to follow the loading, as it counts what the arrays hold now.
    updateItemCount();
    if (view && _view) {
        view->setGeometry(0, 0, _view->width(), _view->height());
        // The slider works in thousandths of the zoom factor: a stored 0.8 sets it to 800, and 0,
        // which is also what a missing setting reads as, becomes 1.5 and sets 1500. Signals are
        // blocked so that setValue does not trigger the action, which is then called once by hand;
        // this also applies the zoom when the slider already stood at that value.
        const auto restoreZoom = [this](QSlider* slider, const QString& key) {
            const double stored = platform::UserDefaults::standardUserDefaults().doubleForKey(key);
            const QSignalBlocker quiet(slider);
            slider->setValue(int(std::lround((stored == 0 ? 1.5 : stored) * 1000)));
            zoomSliderAction(slider);
        };
        // The view shows before it is laid out, so that its grid knows its width.
        for (YTContentView* other : { _homeView.data(), _kitsView.data(), _intermediateView.data(),
                 _colorsView.data(), _graphicsView.data() }) {
            if (other && other != view)
                other->hide();
        }
        // Qt hides a widget when it gets a new parent, so show() has to come after this.
        view->setParent(_view);
        view->show();
        view->layOut();
        // Only the kit and graphics views have a zoom to restore; home and the lists skip this.
        if (isKitGridMode(mode))
            restoreZoom(_zoomSliderK, YTZoomSettingK);
        else if (isGraphicsMode(mode))
            restoreZoom(_zoomSliderG, YTZoomSettingG);
        mainViewResized();
        _view->update();
        if (view == _kitsView) {
            _imageBrowserK->setToolTip(mode == 4
                    ? QString()
                    : YTBundle::viewString(QStringLiteral("Control-click an icon to see a kit preview.\nHold "
                                                          "down shift key to see author pictures.")));
        }
    }
    // A search belongs to the mode it was typed in, so neither field carries its text over.
    if (_searchFieldK)
        _searchFieldK->clear();
    if (_searchFieldG)
        _searchFieldG->clear();
    // Posted last, so that observers find the new mode, data and view in place.
    platform::NotificationCenter::defaultCenter().postNotification(YTModeChangedNotification, this);
}

// Works in three steps: drop selections the new mode starts without, release the arrays of the
// previous mode, then fill those of the new one. Releasing must come before filling because modes
// share arrays: going from 4 to 5, _kitsArray first loses the authors and then takes the kits of
// the chosen author.
void YTVellumarkController::loadDataForMode(qint64 mode, qint64 prevMode)
{
    // What the new mode starts without.
    if (isOneOf(mode, { 1, 4, 5, 8, 9, 12, 13, 15, 16 }))
        _selectedKit.reset();
    if (mode == 8)
        _selectedKitType.clear();
    // Mode 13 is absent because it filters its kits by the type picked in mode 12; the graphics
    // modes need the type as well.
    if (isOneOf(mode, { 1, 2, 4, 5, 6, 8, 9, 10, 12, 15, 16, 17 }))
        _selectedType.clear();
    if (mode == 4)
        _selectedAuthor.clear();
    if (mode == 15)
        _selectedColor.clear();

    // What the previous mode showed.
    if (isKitGridMode(prevMode))
        _kitsArray.clear();
    if (showsNames(prevMode))
        _namesArray.clear();
    if (isOneOf(prevMode, { 3, 7, 11, 14 })) {
        _objectsArray.clear();
        _selectedColor.clear();
        _secondaryColors.clear();
    }
    // Unlike the modes above, 18 keeps _selectedColor, since stepping back to 17 or 16 loads by
    // that colour again. The colours that loadGraphicsMode added to the menu are taken out here,
    // so that they don't stay in the other modes.
    if (prevMode == 18) {
        _objectsArray.clear();
        _secondaryColors.clear();
        removeColorsFromMenu(searchMenuTarget());
    }

    const bool matchPrimary = platform::UserDefaults::standardUserDefaults().boolForKey(MatchPrimaryColor);
    // A single kit stays alone, while two kits become three entries with the All Kits item in
    // front.
    const auto withAllKitsItem = [this](const YTKitList& kits) {
        return kits.size() >= 2 ? insertAllKitsItemInKitsArray(kits) : kits;
    };
    // Every types list but the library's own gets "ALL TYPES" in front, unless
    // it is just the embellishment type and its one subtype.
    const auto withAllTypes = [](QStringList names) {
        const QString embellishment = YTBundle::viewString(QStringLiteral("Embellishment"));
        // An empty list or a single type stays as it is, two types become three rows unless the
        // first is the embellishment type, and three or more types always gain the extra row.
        if (names.size() > 2 || (names.size() == 2 && names.first() != embellishment))
            names.prepend(YTBundle::viewString(QStringLiteral("ALL TYPES")));
        return names;
    };

    switch (mode) {
    case 1: {
        YTKitList kits = allKits();
        // Set from the home row, and it stays set while moving deeper, so stepping back from mode
        // 2 shows the last import again.
        if (_showLastImport)
            kits = lastImportKitsFromArray(kits);
        _kitsArray = withAllKitsItem(kits);
        break;
    }
    case 2:
        _namesArray = withAllTypes(typesInKit(_selectedKit, QString(), QString(), QString(), false));
        break;
    case 4:
        _kitsArray = allAuthors();
        break;
    case 5:
        _kitsArray = withAllKitsItem(allKitsForAuthor(_selectedAuthor, QString(), false));
        break;
    case 6:
        _namesArray = withAllTypes(typesInKit(_selectedKit, _selectedAuthor, QString(), QString(), false));
        break;
    case 8:
        _namesArray = typesOfKits();
        break;
    case 9:
        _kitsArray = withAllKitsItem(filterKitsArray(allKits(), _selectedKitType));
        break;
    case 10:
        _namesArray = withAllTypes(typesInKit(_selectedKit, QString(), _selectedKitType, QString(), false));
        break;
    case 12:
        // The null record stands for no particular kit, so this list is not tied to _selectedKit.
        _namesArray = typesInKit(YTRecord(), QString(), QString(), QString(), false);
        break;
    case 13: {
        // The picked name may carry a subtype, so it is split before filtering.
        const auto [type, subtype] = typeAndSubtype(_selectedType);
        _kitsArray = withAllKitsItem(filterKitsArray(allKits(), type, subtype));
        break;
    }
    case 15:
        _namesArray = _colorNamesArray;
        break;
    case 16:
        // With no colour chosen the grid stays empty and no query is made.
        _kitsArray = _selectedColor.isEmpty()
            ? YTKitList()
            : withAllKitsItem(allKitsForAuthor(QString(), _selectedColor, matchPrimary));
        break;
    case 17:
        _namesArray
            = withAllTypes(typesInKit(_selectedKit, QString(), QString(), _selectedColor, matchPrimary));
        break;
    default:
        if (isGraphicsMode(mode))
            loadGraphicsMode(mode, matchPrimary);
        break;
    }
    // loadGraphicsMode has already set the search menu for these modes; going on would replace it.
    if (isGraphicsMode(mode))
        return;
    // The search menus of the other modes.
    const bool sizes = hasAllKitsItem(mode);
    // An external search field takes the place of the two built-in ones, so only one branch sets
    // menus.
    if (_externalSearchField) {
        _externalSearchField->setSearchMenu(sizes ? _kitSizeMenu.data() : nullptr);
    } else {
        if (_searchFieldG)
            _searchFieldG->setSearchMenu(nullptr);
        if (_searchFieldK)
            _searchFieldK->setSearchMenu(sizes ? _kitSizeMenu.data() : nullptr);
    }
}

// Picks the menu that fits the type, resets its check marks and the filter strings, and then
// fetches the objects for the selections gathered on the way here.
void YTVellumarkController::loadGraphicsMode(qint64 mode, bool matchPrimary)
{
    QMenu* menu = _actionMenu;
    // Ticks the tags in the given list and unticks the others between first and last; items
    // outside that range keep their state. For paper, tags 0 and 4 end up ticked, 1 to 3 and 5 to
    // 12 unticked, and 13 is left alone.
    const auto mark = [](QMenu* items, std::initializer_list<int> on, int first, int last) {
        if (!items)
            return;
        for (QAction* item : items->actions()) {
            // An item without data would read as tag 0 and be ticked along with the real one.
            if (item->isSeparator() || !item->data().isValid())
                continue;
            const int tag = item->data().toInt();
            if (tag >= first && tag <= last)
                item->setChecked(std::find(on.begin(), on.end(), tag) != on.end());
        }
    };
    if (_selectedType == YTBundle::viewString(QStringLiteral("Paper"))) {
        menu = _actionMenuPaper;
        mark(menu, { 0, 4 }, 0, 12);
    } else if (_selectedType == YTBundle::viewString(QStringLiteral("Quick Page"))) {
        menu = _actionMenuQuickPage;
        mark(menu, { 0, 13 }, 0, 19);
    } else {
        mark(menu, { 0 }, 0, 3);
    }
    // Matching by primary colour alone applies only to mode 18, whatever the user default says
    // elsewhere.
    bool primaryOnly = false;
    if (mode == 18) {
        _secondaryColors.clear();
        addColorsToMenu(menu);
        primaryOnly = matchPrimary;
    }
    setSearchMenu(menu);
    // The filters are emptied along with the menu marks, so the first query is not narrowed by
    // choices from an earlier visit.
    _orientationStr.clear();
    _paperStyleStr.clear();
    _numberOfPicturesStr.clear();
    if (_searchFieldG)
        _searchFieldG->clear();
    _objectsArray = objectsMatchingWords(QStringList(), _selectedKit, _selectedKitType, _selectedType,
        _selectedAuthor, _selectedColor, _secondaryColors, primaryOnly, QString(), QString(), QString());
    if (_imageBrowserG)
        _imageBrowserG->reloadData();
}

void YTVellumarkController::updateItemCount()
{
    qsizetype count = 0;
    if (isKitGridMode(_mode)) {
        count = _kitsArray.size();
        // The All Kits item is an entry but not a kit: three kits fill four cells and count as 3.
        // A lone kit has no such item and counts as 1.
        if (hasAllKitsItem(_mode) && count > 0 && _allKitsItem && _kitsArray.first() == _allKitsItem)
            --count;
    } else if (isGraphicsMode(_mode)) {
        count = _objectsArray.size();
    } else {
        return;
    }
    const QString text = count == 1 ? YTBundle::viewString(QStringLiteral("1 item"))
                                    : YTBundle::viewString(QStringLiteral("%d items")).arg(count);
    (isKitGridMode(_mode) ? _itemCountTextK : _itemCountTextG) = text;
    // The label may be absent; the text is stored in the member either way.
    if (QLabel* field = isKitGridMode(_mode) ? _itemCountFieldK.data() : _itemCountFieldG.data())
        field->setText(text);
}

// The sheet tables are tested before the mode, because their rows don't depend on where the
// browser stands. The browser's lists follow _mode, and modes that show no names have no rows.
qsizetype YTVellumarkController::numberOfRowsInTableView(YTTableView table) const
{
    if (table == YTTableView::Delete || table == YTTableView::KitInfo)
        return _allKitsArray.size();
    if (table == YTTableView::KitHistory)
        return _releasesArray.size();
    if (_mode == 0)
        return HomeRowCount;
    if (showsNames(_mode))
        return _namesArray.size();
    return 0;
}

QVariant YTVellumarkController::tableViewObjectValue(
    YTTableView table, const QString& column, qsizetype row) const
{
    // This check keeps the array accesses below within bounds.
    if (row < 0 || row >= numberOfRowsInTableView(table))
        return QVariant();
    if (table == YTTableView::Delete || table == YTTableView::KitInfo) {
        // value() gives false for a row that has no flag yet, where at() would require one.
        if (column == QStringLiteral("checkbox"))
            return _vellumarksSelectedForDelete.value(row);
        const YTRecord& kit = _allKitsArray.at(row);
        const QString author = kit->string(QStringLiteral("author"));
        const QString name = kit->string(QStringLiteral("name"));
        return author.isEmpty() ? name : name + QStringLiteral(" (%1)").arg(author);
    }
    // The array is read from its end: with three releases, row 0 takes index 2 and row 2 takes
    // index 0. A column other than date or version gets the summary.
    if (table == YTTableView::KitHistory) {
        // Newest first.
        const QVariantMap& release = _releasesArray.at(_releasesArray.size() - row - 1);
        if (column == QStringLiteral("date"))
            return release.value(VKReleaseDate);
        if (column == QStringLiteral("version"))
            return release.value(VKReleaseVersion);
        return release.value(VKReleaseSummary);
    }
    if (_mode == 0) {
        static const char* const rows[]
            = { "Kits", "Artists", "Kit Types", "Image Types", "Colors", "", "Last Import" };
        const QString key = QString::fromLatin1(rows[row]);
        return key.isEmpty() ? QString() : YTBundle::viewString(key);
    }
    return _namesArray.at(row);
}

void YTVellumarkController::tableViewSetObjectValue(YTTableView table, qsizetype row)
{
    // Flags are matched to kits by row in _allKitsArray. A click flips the flag, so no new value
    // is passed in.
    if (table != YTTableView::Delete || row < 0 || row >= _vellumarksSelectedForDelete.size())
        return;
    _vellumarksSelectedForDelete[row] = !_vellumarksSelectedForDelete[row];
}

bool YTVellumarkController::deleteButtonEnabled() const
{
    return _vellumarksSelectedForDelete.contains(true);
}

QString YTVellumarkController::tableViewImageName(YTTableView table, qsizetype row) const
{
    if (table == YTTableView::Home && _mode == 0 && row >= 0 && row < HomeRowCount) {
        static const char* const icons[] = { "HomeKits", "HomeArtists", "HomeKitTypes", "HomeImageTypes",
            "HomeColors", "HomeDivider", "HomeImport" };
        return QString::fromLatin1(icons[row]);
    }
    if (table == YTTableView::Colors && _mode == 15) {
        // Chosen by row and not by name, so this order has to match _colorNamesArray, which mode
        // 15 lists. Row 0 gives "BlackSwatch"; rows past the sixteenth get no image.
        static const char* const colors[] = { "Black", "Blue", "Bronze", "Brown", "Clear", "Copper", "Gold",
            "Gray", "Green", "Orange", "Pink", "Purple", "Red", "Silver", "White", "Yellow" };
        if (row >= 0 && row < qsizetype(std::size(colors)))
            return QString::fromLatin1(colors[row]) + QStringLiteral("Swatch");
    }
    return QString();
}

bool YTVellumarkController::tableViewShouldSelectRow(YTTableView table, qsizetype row) const
{
    return !(table == YTTableView::Home && _mode == 0 && row == HomeDividerRow);
}

// The choice must be stored before switchToMode runs, since loading reads it: a name picked in
// mode 8 becomes _selectedKitType, by which mode 9 then filters the kits.
void YTVellumarkController::tableViewSelectionDidChange(YTTableView table, qsizetype row)
{
    if (table == YTTableView::KitInfo) {
        loadKitInfoAtIndex(row);
        return;
    }
    if (table == YTTableView::Delete || table == YTTableView::KitHistory)
        return;
    // Refusing the divider here also keeps its target of -1 from reaching switchToMode.
    if (row < 0 || row >= numberOfRowsInTableView(table) || !tableViewShouldSelectRow(table, row))
        return;
    qint64 target = _mode + 1;
    if (_mode == 0) {
        static const qint64 targets[] = { 1, 4, 8, 12, 15, -1, 1 };
        _showLastImport = row == HomeLastImportRow;
        target = targets[row];
    } else if (showsNames(_mode)) {
        // A copy is needed because the switch clears _namesArray.
        const QString name = _namesArray.at(row);
        if (_mode == 8)
            _selectedKitType = name;
        else if (_mode == 15)
            _selectedColor = name;
        else
            _selectedType = name;
    } else {
        return;
    }
    switchToMode(target, _mode, true);
    for (QTableView* list : { _tableViewH.data(), _tableViewI.data(), _tableViewC.data() }) {
        if (list && list->selectionModel()) {
            // Clearing lets the same row be picked again later. The signals are blocked so that
            // clearing is not taken for another selection.
            const QSignalBlocker quiet(list->selectionModel());
            list->clearSelection();
        }
    }
}

// Home: no kit, type, artist or colour chosen, and nothing listed.
void YTVellumarkController::clearSelections()
{
    _selectedKit.reset();
    // Callers that want something listed must fill the arrays afterwards, as kitLinkAction does
    // with its single kit.
    _kitsArray.clear();
    _namesArray.clear();
    _selectedType.clear();
    _selectedKitType.clear();
    _selectedAuthor.clear();
    _selectedColor.clear();
    _objectsArray.clear();
}
