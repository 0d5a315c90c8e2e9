// The interface "Vellumarks" of YTVellumarkController, built in code: the
// five content views with their path bars, lists, grids, search fields and
// zoom sliders, the search menus, the two previews, the cover-flow window,
// the delete sheet and the kit info sheet. What happens once it has loaded.
#include "vellumark-gui/YTVellumarkController.h"

#include "vellumark-gui/YTBundle.h"
#include "vellumark-gui/YTContentView.h"
#include "vellumark-gui/YTImageBrowserView.h"
#include "vellumark-gui/YTPathControl.h"
#include "vellumark-gui/YTTableModel.h"

#include "Vellumark/source/Framework/VellumarkConstants.h"
#include "Vellumark/source/Framework/VellumarkImage.h"

#include "frameworks/QKAppKit/QKCompImageButton.h"
#include "frameworks/QKAppKit/QKImageButton.h"
#include "frameworks/QKAppKit/QKImageTextCell.h"
#include "frameworks/QKAppKit/QKPointyUtilityWindow.h"
#include "platform/appkit/SearchField.h"
#include "platform/appkit/SegmentedControl.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/text/Font.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

constexpr int pathBarHeight = 22;
// QSlider holds integers only, so the zoom sliders run from 1000 to 2000 to get fine steps.
constexpr int sliderSteps = 1000;

// Returns the widget in its own type, so that creating, naming and storing it fit in one
// expression. The object name lets findChild reach it.
template <class Widget> Widget* outlet(Widget* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A label that wraps long values and lets the user select its text to copy it.
QLabel* textField(QWidget* parent, const char* name)
{
    auto* field = outlet(new QLabel(parent), name);
    field->setWordWrap(true);
    field->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return field;
}

// Unlike a label, the text edit scrolls, so a long text fits a field of fixed height.
QTextEdit* textView(QWidget* parent, const char* name)
{
    auto* view = outlet(new QTextEdit(parent), name);
    view->setReadOnly(true);
    return view;
}

// A search menu item: its tag, and a title indented by three blanks.
QAction* menuItem(QMenu* menu, const QString& title, int tag)
{
    QAction* item = menu->addAction(QStringLiteral("   ") + title);
    // The tag is what the menu's handler gets to know the item by, since titles are translated.
    item->setData(tag);
    // The items belong to no QActionGroup, so Qt toggles only the clicked one and does not clear
    // the others' marks.
    item->setCheckable(true);
    return item;
}

// Turns a stored value such as VKPortrait into the text shown in a menu.
QString display(const QString& value)
{
    return VellumarkImage::convertValueStringToDisplayString(value);
}

} // namespace

// Builds all widgets below one local view, then stores it, lets awakeFromNib finish them and hands
// the view over with setView. The lambdas at the top make the parts that several content views
// share, so a change in one reaches each view that uses it. Every content view starts hidden.
// Members are assigned along the way, and later steps and awakeFromNib use them without a check,
// so the order of creation matters.
void YTVellumarkController::loadView()
{
    // Has no parent itself. The other widgets hang below it, directly or through a content view,
    // so Qt deletes them together with it.
    auto* view = outlet(new QWidget, "view");
    view->resize(320, 520);

    const auto contentView = [view](const char* name) {
        auto* content = outlet(new YTContentView(view), name);
        content->hide();
        return content;
    };
    const auto pathBar = [this](YTContentView* content, const char* name) {
        auto* bar = outlet(new YTPathControl(content), name);
        bar->setGeometry(int(_controlMargins), 2, 40, pathBarHeight);
        bar->setAction([this](platform::SegmentedControl& control) {
            // The action hands over the base type. The cast holds because this action is set on a
            // YTPathControl only.
            pathControlAction(static_cast<YTPathControl*>(&control));
        });
        content->anchor(bar, YTContentView::Anchor::TopLeft);
        return bar;
    };
    // Makes a single-column list without headers or grid lines. The kind goes both to the model
    // and to the selection handler, so one controller method can serve all the lists.
    const auto list = [this](YTContentView* content, const char* name, YTTableView kind) {
        auto* table = outlet(new QTableView(content), name);
        // The table is the model's parent, so the two are deleted together.
        auto* model = new YTTableModel(this, kind, { QStringLiteral("name") }, table);
        table->setModel(model);
        // Lets other methods find a table's model by the table, for instance to refresh it.
        _tableModels.insert(table, model);
        table->horizontalHeader()->hide();
        table->horizontalHeader()->setStretchLastSection(true);
        table->verticalHeader()->hide();
        table->setShowGrid(false);
        // selectedRows reports only rows selected as a whole, so the handler below depends on this
        // behaviour.
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // The selection model exists only once setModel has run, so this comes after it. Another
        // setModel later would create a new selection model, and this connection would no longer
        // fire.
        connect(table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, table, kind] {
            const QModelIndexList rows = table->selectionModel()->selectedRows();
            // A cleared selection is ignored, so only choosing a row moves the browser on.
            if (rows.isEmpty())
                return;
            tableViewSelectionDidChange(kind, rows.first().row());
        });
        content->setMainView(table);
        return table;
    };
    const auto countField = [](YTContentView* content, const char* name) {
        auto* field = outlet(new QLabel(content), name);
        field->setGeometry(10, 0, 120, 18);
        // Placed from the bottom edge before it is anchored there: in a view 200 high the field
        // starts at 178 and, being 18 high, ends 4 above the edge.
        field->move(10, content->height() - 22);
        content->anchor(field, YTContentView::Anchor::BottomLeft);
        return field;
    };
    const auto zoomSlider = [this](YTContentView* content, const char* name) {
        // The container is what gets anchored; the slider keeps its fixed place inside it.
        auto* container = new QWidget(content);
        container->setGeometry(0, content->height() - 24, 110, 22);
        auto* slider = outlet(new QSlider(Qt::Horizontal, container), name);
        // Set before the signal is connected. A new slider stands at 0, so the range moves it to
        // 1000 and emits valueChanged, which would otherwise run zoomSliderAction while the view
        // is still being built.
        slider->setRange(sliderSteps, 2 * sliderSteps);
        slider->setGeometry(6, 2, 98, 18);
        connect(slider, &QSlider::valueChanged, this, [this, slider] { zoomSliderAction(slider); });
        content->anchor(container, YTContentView::Anchor::Bottom);
        return slider;
    };
    const auto searchField = [this](YTContentView* content, const char* name) {
        auto* field = outlet(new platform::SearchField(content), name);
        field->setPlaceholderText(YTBundle::viewString(QStringLiteral("Search")));
        // Only the text is passed on, so searchFieldAction is not told which of the two fields it
        // came from.
        field->setAction([this](platform::SearchField& sender) { searchFieldAction(sender.text()); });
        content->setSearchField(field);
        return field;
    };
    // Makes the controller both the source of the cells and the receiver of selections and clicks.
    // Both grids ask the same methods, which tell them apart by mode or by comparing the browser
    // pointer.
    const auto grid = [this](YTContentView* content, platform::ImageBrowserView* browser) {
        browser->setDataSource(this);
        browser->setDelegate(this);
        browser->setCellSize(QSizeF(100, 100));
        content->setMainView(browser);
    };

    _homeView = contentView("_homeView");
    _pathControlH = pathBar(_homeView, "_pathControlH");
    _tableViewH = list(_homeView, "_tableViewH", YTTableView::Home);
    _freeKitsButton = outlet(
        new QPushButton(YTBundle::viewString(QStringLiteral("Free Kits")), _homeView), "_freeKitsButton");
    _freeKitsButton->setGeometry(0, _homeView->height() - 24, 100, 22);
    // Stays hidden until awakeFromNib applies _showFreeKitsButton.
    _freeKitsButton->hide();
    connect(_freeKitsButton, &QPushButton::clicked, this, [this] { freeKitsButtonAction(); });
    _homeView->anchor(_freeKitsButton, YTContentView::Anchor::Bottom);

    _kitsView = contentView("_kitsView");
    _pathControlK = pathBar(_kitsView, "_pathControlK");
    _searchFieldK = searchField(_kitsView, "_searchFieldK");
    _imageBrowserK = outlet(new platform::ImageBrowserView(_kitsView), "_imageBrowserK");
    grid(_kitsView, _imageBrowserK);
    // One kit at a time: the selection handler looks only at the first selected index before it
    // moves on.
    _imageBrowserK->setAllowsMultipleSelection(false);
    _itemCountFieldK = countField(_kitsView, "_itemCountFieldK");
    _zoomSliderK = zoomSlider(_kitsView, "_zoomSliderK");
    _coverFlowButton = outlet(
        new QPushButton(YTBundle::viewString(QStringLiteral("Preview")), _kitsView), "_coverFlowButton");
    // Starts 70 from the right edge and is 64 wide, which leaves a margin of 6. It shares the path
    // bar's top and height.
    _coverFlowButton->setGeometry(_kitsView->width() - 70, 2, 64, pathBarHeight);
    _coverFlowButton->hide();
    connect(_coverFlowButton, &QPushButton::clicked, this, [this] { coverFlowButtonAction(); });
    _kitsView->anchor(_coverFlowButton, YTContentView::Anchor::TopRight);

    _intermediateView = contentView("_intermediateView");
    _pathControlI = pathBar(_intermediateView, "_pathControlI");
    _tableViewI = list(_intermediateView, "_tableViewI", YTTableView::Intermediate);

    _colorsView = contentView("_colorsView");
    _pathControlC = pathBar(_colorsView, "_pathControlC");
    _tableViewC = list(_colorsView, "_tableViewC", YTTableView::Colors);
    _matchPrimaryColorButtton = outlet(
        new QPushButton(YTBundle::viewString(QStringLiteral("Match primary color only")), _colorsView),
        "_matchPrimaryColorButtton");
    // Works as a switch that stays down. Its first state comes from the user defaults in
    // awakeFromNib.
    _matchPrimaryColorButtton->setCheckable(true);
    _matchPrimaryColorButtton->setGeometry(10, _colorsView->height() - 24, 200, 22);
    connect(_matchPrimaryColorButtton, &QPushButton::clicked, this, [this] { primaryColorButtonAction(); });
    _colorsView->anchor(_matchPrimaryColorButtton, YTContentView::Anchor::BottomLeft);

    _graphicsView = contentView("_graphicsView");
    _pathControlG = pathBar(_graphicsView, "_pathControlG");
    _searchFieldG = searchField(_graphicsView, "_searchFieldG");
    // This grid is the controller's own subclass, because it is given the controller in
    // awakeFromNib; the kit grid uses the plain platform class.
    _imageBrowserG = outlet(new YTImageBrowserView(_graphicsView), "_imageBrowserG");
    grid(_graphicsView, _imageBrowserG);
    _imageBrowserG->setCellsStyleMask(platform::ImageBrowserView::CellsStyleTitled);
    _itemCountFieldG = countField(_graphicsView, "_itemCountFieldG");
    _zoomSliderG = zoomSlider(_graphicsView, "_zoomSliderG");

    // Search menus.
    _kitSizeMenu = outlet(new QMenu(view), "_kitSizeMenu");
    {
        QAction* all = _kitSizeMenu->addAction(YTBundle::viewString(QStringLiteral("All Sizes")));
        // Tag 0 stands for no restriction, as in the orientation part of the other menus.
        all->setData(0);
        _kitSizeMenu->addSeparator();
        int tag = 1;
        // The tags follow the order of this list: 1 for 12x12, 2 for 8.5x11, 3 for 4x6 and 4 for
        // Other. Reordering the sizes changes what the handler receives.
        for (const char* size : { "12x12 inches", "8.5x11 inches", "4x6 inches", "Other" }) {
            QAction* item = _kitSizeMenu->addAction(YTBundle::viewString(QString::fromLatin1(size)));
            item->setData(tag++);
        }
        // Qt counts a separator among the menu's actions, so it has to be left out here.
        for (QAction* item : _kitSizeMenu->actions())
            item->setCheckable(!item->isSeparator());
        connect(_kitSizeMenu, &QMenu::triggered, this, [this](QAction* item) { kitSizeMenuAction(item); });
    }
    // Gives each of the three action menus the same first four items, with tags 0 for any, 1 for
    // portrait, 2 for landscape and 3 for square.
    const auto orientations = [](QMenu* menu) {
        menuItem(menu, YTBundle::viewString(QStringLiteral("Any Orientation")), 0);
        int tag = 1;
        for (const QString& value : { VKPortrait, VKLandscape, VKSquare })
            menuItem(menu, display(value), tag++);
    };
    // All three menus report to actionMenuAction, which gets just the item. Their tags therefore
    // share one number range, and the extra items of the paper and quick page menus must not reuse
    // 0 to 3 or each other's numbers.
    const auto actionMenu = [this, view, &orientations](const char* name) {
        auto* menu = outlet(new QMenu(view), name);
        orientations(menu);
        connect(menu, &QMenu::triggered, this, [this](QAction* item) { actionMenuAction(item); });
        return menu;
    };
    _actionMenu = actionMenu("_actionMenu");
    _actionMenuPaper = actionMenu("_actionMenuPaper");
    _actionMenuPaper->addSeparator();
    menuItem(_actionMenuPaper, YTBundle::viewString(QStringLiteral("Any Style")), 4);
    {
        // Seven styles take the tags 5 to 11 in this order, so Artistic is 5 and Texture is 11.
        // Tag 4 above stands for any style.
        int tag = 5;
        for (const QString& value :
            { VKArtistic, VKSolid, VKStriped, VKOverlay, VKPattern, VKPlaid, VKTexture })
            menuItem(_actionMenuPaper, display(value), tag++);
    }
    _actionMenuQuickPage = actionMenu("_actionMenuQuickPage");
    _actionMenuQuickPage->addSeparator();
    menuItem(_actionMenuQuickPage, YTBundle::viewString(QStringLiteral("Any Number of Pictures")), 13);
    // The tag is 13 plus the number of pictures: 4 pictures give 17, and the last item has 19. Tag
    // 13 itself means any number.
    for (int number = 1; number <= 6; ++number)
        menuItem(_actionMenuQuickPage, QString::number(number), 13 + number);

    // The kit preview.
    _previewView = outlet(new QWidget, "_previewView");
    // Being a child of the view, the preview is deleted with it.
    _previewView->setParent(view);
    _previewView->hide();
    {
        auto* layout = new QVBoxLayout(_previewView);
        _previewCloseButton = outlet(new QKImageButton(_previewView), "_previewCloseButton");
        connect(_previewCloseButton, &QAbstractButton::clicked, this, [this] { closePreviewWindow(); });
        layout->addWidget(_previewCloseButton, 0, Qt::AlignLeft);
        _previewImageView = outlet(new QLabel(_previewView), "_previewImageView");
        _previewImageView->setAlignment(Qt::AlignCenter);
        // Without a minimum of its own, a label is not laid out smaller than its pixmap, so a
        // large picture would keep the preview from shrinking.
        _previewImageView->setMinimumSize(1, 1);
        // The label does not stretch its pixmap; a smaller one stays centred at its own size.
        _previewImageView->setScaledContents(false);
        // The stretch factor gives the picture the height that the button and the text rows leave
        // over.
        layout->addWidget(_previewImageView, 1);
        auto* form = new QFormLayout;
        _previewNameLabel = outlet(
            new QLabel(YTBundle::viewString(QStringLiteral("Name:")), _previewView), "_previewNameLabel");
        _previewTitleField = textField(_previewView, "_previewTitleField");
        form->addRow(_previewNameLabel, _previewTitleField);
        _previewDesciptonLabel
            = outlet(new QLabel(YTBundle::viewString(QStringLiteral("Description:")), _previewView),
                "_previewDesciptonLabel");
        _previewDescriptionField = textField(_previewView, "_previewDescriptionField");
        form->addRow(_previewDesciptonLabel, _previewDescriptionField);
        _previewTagLabel = outlet(
            new QLabel(YTBundle::viewString(QStringLiteral("Tags:")), _previewView), "_previewTagLabel");
        _previewTagField = textField(_previewView, "_previewTagField");
        form->addRow(_previewTagLabel, _previewTagField);
        layout->addLayout(form);
        _previewView->resize(420, 560);
    }
    // The image preview.
    _previewViewG = outlet(new QWidget, "_previewViewG");
    _previewViewG->setParent(view);
    _previewViewG->hide();
    {
        auto* layout = new QVBoxLayout(_previewViewG);
        auto* buttons = new QHBoxLayout;
        _previewCloseButtonG = outlet(new QKImageButton(_previewViewG), "_previewCloseButtonG");
        // Both previews close through the same method, so it has to deal with whichever is open.
        connect(_previewCloseButtonG, &QAbstractButton::clicked, this, [this] { closePreviewWindow(); });
        buttons->addWidget(_previewCloseButtonG);
        // Pushes the kit link button to the right end of the row, away from the close button.
        buttons->addStretch();
        _kitLinkButton = outlet(new QKImageButton(_previewViewG), "_kitLinkButton");
        _kitLinkButton->setToolTip(YTBundle::viewString(QStringLiteral("Show this image's kit")));
        connect(_kitLinkButton, &QAbstractButton::clicked, this, [this] { kitLinkAction(); });
        buttons->addWidget(_kitLinkButton);
        layout->addLayout(buttons);
        _previewImageViewG = outlet(new QLabel(_previewViewG), "_previewImageViewG");
        _previewImageViewG->setAlignment(Qt::AlignCenter);
        // As in the kit preview, this lets the layout go below the size of the picture.
        _previewImageViewG->setMinimumSize(1, 1);
        layout->addWidget(_previewImageViewG, 1);
        auto* form = new QFormLayout;
        _previewNameLabelG = outlet(
            new QLabel(YTBundle::viewString(QStringLiteral("Name:")), _previewViewG), "_previewNameLabelG");
        _previewTitleFieldG = textField(_previewViewG, "_previewTitleFieldG");
        form->addRow(_previewNameLabelG, _previewTitleFieldG);
        _previewKitLabelG = outlet(
            new QLabel(YTBundle::viewString(QStringLiteral("Kit:")), _previewViewG), "_previewKitLabelG");
        _previewKitFieldG = textField(_previewViewG, "_previewKitFieldG");
        form->addRow(_previewKitLabelG, _previewKitFieldG);
        _previewTagLabelG = outlet(
            new QLabel(YTBundle::viewString(QStringLiteral("Tags:")), _previewViewG), "_previewTagLabelG");
        _previewTagFieldG = textField(_previewViewG, "_previewTagFieldG");
        form->addRow(_previewTagLabelG, _previewTagFieldG);
        layout->addLayout(form);
        _previewViewG->resize(420, 560);
    }

    // The cover-flow window.
    _coverFlowWindowK = outlet(new QKPointyUtilityWindow(view), "_coverFlowWindowK");
    {
        QWidget* content = _coverFlowWindowK->utilityContentView();
        _coverFlowK = outlet(new QKCoverFlowView(content), "_coverFlowK");
        // The window shows the same records as the kit grid, through the coverFlowView methods of
        // the controller.
        _coverFlowK->setDataSource(this);
        _coverFlowKNumberOfKitsTxt = outlet(new QLabel(content), "_coverFlowKNumberOfKitsTxt");
        _cfCancelButton
            = outlet(new QKCompImageButton(YTBundle::viewString(QStringLiteral("Cancel")), content),
                "_cfCancelButton");
        _cfChooseButton
            = outlet(new QKCompImageButton(YTBundle::viewString(QStringLiteral("Choose")), content),
                "_cfChooseButton");
        // Browsing here reports nothing to the controller, as only a data source is set. The two
        // buttons end it, each through its own action.
        connect(_cfCancelButton, &QAbstractButton::clicked, this, [this] { coverFlowCancelAction(); });
        connect(_cfChooseButton, &QAbstractButton::clicked, this, [this] { coverFlowChooseAction(); });
        auto* layout = new QVBoxLayout(content);
        layout->setContentsMargins(12, 30, 12, 8);
        layout->addWidget(_coverFlowK, 1);
        auto* bottom = new QHBoxLayout;
        bottom->addWidget(_coverFlowKNumberOfKitsTxt);
        bottom->addStretch();
        bottom->addWidget(_cfCancelButton);
        bottom->addWidget(_cfChooseButton);
        layout->addLayout(bottom);
        // Stays hidden after it is built, like the previews.
        _coverFlowWindowK->hide();
    }

    // The delete sheet.
    _deleteSheet = outlet(new QDialog(view), "_deleteSheet");
    {
        auto* layout = new QVBoxLayout(_deleteSheet);
        layout->addWidget(
            new QLabel(YTBundle::viewString(QStringLiteral("Choose the kits to delete:")), _deleteSheet));
        _deleteTableView = outlet(new QTableView(_deleteSheet), "_deleteTableView");
        // The only list with a check box column. Ticking a box changes the model's data, and the
        // connection below reacts to that.
        auto* model = new YTTableModel(this, YTTableView::Delete,
            { QStringLiteral("checkbox"), QStringLiteral("name") }, _deleteTableView);
        _deleteTableView->setModel(model);
        _tableModels.insert(_deleteTableView, model);
        _deleteTableView->horizontalHeader()->hide();
        _deleteTableView->horizontalHeader()->setStretchLastSection(true);
        _deleteTableView->verticalHeader()->hide();
        // The check boxes' column is as wide as a box, so that a click there ticks it.
        _deleteTableView->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
        // Each tick asks again whether anything can be deleted. The lambda names _deleteButton,
        // which is created further down; that works because it reads the member only when the
        // signal fires.
        connect(model, &QAbstractItemModel::dataChanged, this,
            [this] { _deleteButton->setEnabled(deleteButtonEnabled()); });
        layout->addWidget(_deleteTableView);
        auto* buttons = new QDialogButtonBox(_deleteSheet);
        _deleteButton = outlet(
            buttons->addButton(YTBundle::viewString(QStringLiteral("Delete")), QDialogButtonBox::AcceptRole),
            "_deleteButton");
        QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
        // Both buttons call the same method, with true for delete. The box's accepted and rejected
        // signals are not connected, and a QDialogButtonBox does not close its dialog by itself,
        // so ending the sheet is up to deleteSheetAction.
        connect(_deleteButton, &QPushButton::clicked, this, [this] { deleteSheetAction(true); });
        connect(cancel, &QPushButton::clicked, this, [this] { deleteSheetAction(false); });
        layout->addWidget(buttons);
        _deleteSheet->resize(380, 320);
    }

    // The kit info sheet.
    _kitInfoSheet = outlet(new QDialog(view), "_kitInfoSheet");
    {
        // The list of kits stands on the left with a fixed width, and the details of the chosen
        // kit take the rest.
        auto* layout = new QHBoxLayout(_kitInfoSheet);
        _kitInfoTableView = outlet(new QTableView(_kitInfoSheet), "_kitInfoTableView");
        auto* kits
            = new YTTableModel(this, YTTableView::KitInfo, { QStringLiteral("name") }, _kitInfoTableView);
        _kitInfoTableView->setModel(kits);
        _tableModels.insert(_kitInfoTableView, kits);
        _kitInfoTableView->horizontalHeader()->hide();
        _kitInfoTableView->horizontalHeader()->setStretchLastSection(true);
        _kitInfoTableView->verticalHeader()->hide();
        _kitInfoTableView->setSelectionBehavior(QAbstractItemView::SelectRows);
        _kitInfoTableView->setSelectionMode(QAbstractItemView::SingleSelection);
        _kitInfoTableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // Set up like the lists of the content views, but by hand, since this table is not the
        // main view of one. Here too the connection needs the model to be set first, and an empty
        // selection is ignored.
        connect(_kitInfoTableView->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
            const QModelIndexList rows = _kitInfoTableView->selectionModel()->selectedRows();
            if (!rows.isEmpty())
                tableViewSelectionDidChange(YTTableView::KitInfo, rows.first().row());
        });
        _kitInfoTableView->setFixedWidth(200);
        layout->addWidget(_kitInfoTableView);
        auto* details = new QVBoxLayout;
        auto* form = new QFormLayout;
        // Adds a labelled line to the form. The calls below create the field, store it in its
        // member and pass it on in one expression, so their order is the order of the rows.
        const auto row = [&](const char* label, QWidget* field) {
            form->addRow(YTBundle::viewString(QString::fromLatin1(label)), field);
        };
        QWidget* sheet = _kitInfoSheet;
        row("Tags:", _kitInfoTagsField = textField(sheet, "_kitInfoTagsField"));
        row("Description:", _kitDescription = textField(sheet, "_kitDescription"));
        row("Kind:", _kitTypeSize = textField(sheet, "_kitTypeSize"));
        row("Designer:", _designerImageView = outlet(new QLabel(sheet), "_designerImageView"));
        // A fixed height keeps the form from jumping when designers with pictures of different
        // sizes are shown.
        _designerImageView->setFixedHeight(64);
        row("Name:", _designerName = textField(sheet, "_designerName"));
        row("Contact:", _designerContactName = textField(sheet, "_designerContactName"));
        _designerURLButton = new QPushButton(YTBundle::viewString(QStringLiteral("Open")), sheet);
        _designerURLButton->setObjectName(QStringLiteral("designerURLButton"));
        // The same number is passed to openURL below: 1 for the designer's site and 2 for the
        // owner's.
        _designerURLButton->setProperty("tag", 1);
        // Disabled at first, since no kit has been shown yet and there is no address to open.
        _designerURLButton->setEnabled(false);
        _designerURL = textField(sheet, "_designerURL");
        {
            // The text and its button share one row, so they are added as a layout. The row helper
            // takes a single widget, hence the direct call to addRow.
            auto* line = new QHBoxLayout;
            // The stretch factor gives the address all the width that the button does not need.
            line->addWidget(_designerURL, 1);
            connect(_designerURLButton, &QPushButton::clicked, this, [this] { openURL(1); });
            line->addWidget(_designerURLButton);
            form->addRow(YTBundle::viewString(QStringLiteral("Web site:")), line);
        }
        row("E-mail:", _designerEmailAddress = textField(sheet, "_designerEmailAddress"));
        row("Phone:", _designerPhoneNumber = textField(sheet, "_designerPhoneNumber"));
        row("Address:", _designerAddress = textView(sheet, "_designerAddress"));
        // An address can have several lines; at this height the rest is reached by scrolling.
        _designerAddress->setFixedHeight(48);
        row("About:", _designerDescription = textField(sheet, "_designerDescription"));
        // From here the rows repeat the designer's for the owner under the same labels, so only
        // the position in the form and the object names tell the two groups apart.
        row("Owner:", _ownerName = textField(sheet, "_ownerName"));
        row("Contact:", _ownerContactName = textField(sheet, "_ownerContactName"));
        _ownerURL = textField(sheet, "_ownerURL");
        {
            auto* line = new QHBoxLayout;
            line->addWidget(_ownerURL, 1);
            _ownerURLButton = new QPushButton(YTBundle::viewString(QStringLiteral("Open")), sheet);
            _ownerURLButton->setObjectName(QStringLiteral("ownerURLButton"));
            _ownerURLButton->setProperty("tag", 2);
            _ownerURLButton->setEnabled(false);
            connect(_ownerURLButton, &QPushButton::clicked, this, [this] { openURL(2); });
            line->addWidget(_ownerURLButton);
            form->addRow(YTBundle::viewString(QStringLiteral("Web site:")), line);
        }
        row("E-mail:", _ownerEmailAddress = textField(sheet, "_ownerEmailAddress"));
        row("Phone:", _ownerPhoneNumber = textField(sheet, "_ownerPhoneNumber"));
        row("Address:", _ownerAddress = textView(sheet, "_ownerAddress"));
        _ownerAddress->setFixedHeight(48);
        row("About:", _ownerDescription = textField(sheet, "_ownerDescription"));
        row("License:", _licenseType = textField(sheet, "_licenseType"));
        row("Price:", _suggestedRetailPrice = textField(sheet, "_suggestedRetailPrice"));
        row("Currency:", _currency = textField(sheet, "_currency"));
        row("Copyright:", _copyright = textField(sheet, "_copyright"));
        details->addLayout(form);
        // Stands below the form, outside its label column, so the long text gets the full width.
        details->addWidget(_licenseAgreement = textView(sheet, "_licenseAgreement"));
        _kitHistoryTableView = outlet(new QTableView(sheet), "_kitHistoryTableView");
        // Three columns, and the only table here that keeps its horizontal header, which names
        // them. No selection handler is connected, so clicking a row changes nothing in the
        // browser.
        auto* history = new YTTableModel(this, YTTableView::KitHistory,
            { QStringLiteral("date"), QStringLiteral("version"), QStringLiteral("summary") },
            _kitHistoryTableView);
        _kitHistoryTableView->setModel(history);
        _tableModels.insert(_kitHistoryTableView, history);
        _kitHistoryTableView->verticalHeader()->hide();
        _kitHistoryTableView->horizontalHeader()->setStretchLastSection(true);
        _kitHistoryTableView->setFixedHeight(90);
        details->addWidget(_kitHistoryTableView);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, sheet);
        // The box's signal goes to the controller rather than to the dialog's accept, so
        // kitInfoSheetAction has to end the sheet.
        connect(buttons, &QDialogButtonBox::accepted, this, [this] { kitInfoSheetAction(); });
        details->addWidget(buttons);
        layout->addLayout(details, 1);
        _kitInfoSheet->resize(720, 640);
    }

    // The member is set before awakeFromNib, and setView comes last, so the view is handed over
    // only once its widgets are complete.
    _view = view;
    awakeFromNib();
    setView(view);
}

// Finishes the widgets that loadView has made: fonts, pictures, the saved switch and the buttons
// shown on request. It uses them without null checks, so it must not run before they exist. It
// also creates _plusMinusControl, so a second call on the same view would add another one.
void YTVellumarkController::awakeFromNib()
{
    _mode = 0;
    // Only these two lists draw a picture beside the name; the intermediate list keeps Qt's own
    // delegate. A view does not take ownership of its delegate, so the table is made its parent.
    for (QTableView* table : { _tableViewH.data(), _tableViewC.data() })
        table->setItemDelegateForColumn(0, new QKImageTextCell(table));

    // Helvetica through the platform's fonts, by traits and weight.
    const auto helvetica = [](bool bold, bool italic, int weight) {
        QFont font = platform::Font::fontWithName(QStringLiteral("Helvetica"), 12).qfont();
        font.setPointSizeF(12);
        font.setBold(bold);
        font.setItalic(italic);
        // Comes after setBold because both set the weight, and the last call counts. Bold with
        // weight 8 gives Bold, bold with 7 gives DemiBold, and not bold with 7 gives Normal.
        font.setWeight(weight >= 8 ? QFont::Bold : (bold ? QFont::DemiBold : QFont::Normal));
        return font;
    };
    // The titles and the labels of both previews get the heaviest variant; the kit and tag values
    // below are a step lighter.
    for (QLabel* label : { _previewTitleField.data(), _previewTitleFieldG.data(), _previewNameLabel.data(),
             _previewDesciptonLabel.data(), _previewTagLabel.data(), _previewNameLabelG.data(),
             _previewKitLabelG.data(), _previewTagLabelG.data() })
        label->setFont(helvetica(true, false, 8));
    _previewKitFieldG->setFont(helvetica(true, false, 7));
    _previewTagFieldG->setFont(helvetica(true, false, 7));
    // Italic at normal weight, which sets the description apart from the bold fields around it.
    _previewDescriptionField->setFont(helvetica(false, true, 7));

    _imageBrowserG->setController(this);
    // The fractions are 212, 221 and 230 out of 255.
    _imageBrowserG->setBackgroundColor(QColor::fromRgbF(0.83137254902F, 0.86666666667F, 0.90196078431F, 1));

    // setChecked does not emit clicked, so restoring the saved state does not run
    // primaryColorButtonAction.
    _matchPrimaryColorButtton->setChecked(
        platform::UserDefaults::standardUserDefaults().boolForKey(MatchPrimaryColor));

    _plusMinusControl = outlet(new platform::SegmentedControl(_homeView), "_plusMinusControl");
    // Starts 91 from the right edge and is 89 wide, which leaves a margin of 2.
    _plusMinusControl->setGeometry(_homeView->width() - 91, 3, 89, 19);
    _plusMinusControl->setSegmentCount(3);
    // Widths and pictures are matched by index, and both arrays need as many entries as there are
    // segments. The widths add up to 85, which is 4 less than the control.
    const int widths[] = { 29, 28, 28 };
    const char* images[] = { "KitPlus", "KitMinus", "KitInfo" };
    for (int i = 0; i < 3; ++i) {
        _plusMinusControl->setWidth(widths[i], i);
        _plusMinusControl->setImage(YTBundle::image(QString::fromLatin1(images[i])), i);
    }
    // Momentary segments spring back after a click, so each works as a push button and none stays
    // selected.
    _plusMinusControl->cell().setTrackingMode(platform::SegmentedCell::TrackingMode::Momentary);
    // Passes on the index of the clicked segment: 0 for plus, 1 for minus and 2 for info.
    // Reordering the pictures above would have to be matched in plusMinusAction.
    _plusMinusControl->setAction(
        [this](platform::SegmentedControl& control) { plusMinusAction(control.clickedSegment()); });
    _plusMinusControl->setToolTip(
        YTBundle::viewString(QStringLiteral("Add, delete or get info about a kit")));
    _homeView->anchor(_plusMinusControl, YTContentView::Anchor::TopRight);

    // Each image button gets two pictures, the normal one and an alternate. The close buttons of
    // both previews share theirs.
    _previewCloseButton->setImage(YTBundle::image(QStringLiteral("PreviewCloseButton")));
    _previewCloseButton->setAlternateImage(YTBundle::image(QStringLiteral("PreviewCloseButton1")));
    _previewCloseButtonG->setImage(YTBundle::image(QStringLiteral("PreviewCloseButton")));
    _previewCloseButtonG->setAlternateImage(YTBundle::image(QStringLiteral("PreviewCloseButton1")));
    _kitLinkButton->setImage(YTBundle::image(QStringLiteral("KitLinkButton")));
    // The exclamation mark is part of the resource's name, so it has to stay for the picture to be
    // found.
    _kitLinkButton->setAlternateImage(YTBundle::image(QStringLiteral("KitLinkButton!")));
    _cfCancelButton->setTitleColor(Qt::white);
    _cfChooseButton->setTitleColor(Qt::white);

    // Both buttons were hidden when they were made, and the flags decide here whether they appear.
    // Since their content views are still hidden, a button set visible shows up only together with
    // its view.
    _freeKitsButton->setVisible(_showFreeKitsButton);
    _coverFlowButton->setVisible(_showCoverFlowButton);

    // The result is not used. The call comes last, when the widgets and their models exist.
    managedObjectContext();
}
