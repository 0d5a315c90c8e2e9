// The contacts tab: its views, tab label and title, layout, zoom and keyboard loop.
#include "Organizer/Source/contacts/LWContactViewController.h"

#include "Organizer/Source/calendar-exchange/printing/LWContactPrintWindowController.h"
#include "Organizer/Source/contacts/LWContactGroupOutline.h"
#include "Organizer/Source/contacts/LWContactZoom.h"
#include "Organizer/Source/contacts/LWGroupTableView.h"
#include "Organizer/Source/contacts/LWOrganizerBlockHolderViewController.h"
#include "Organizer/Source/contacts/LWSummaryViewController.h"
#include "Organizer/Source/shell/LWOrganizerWinController.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "Organizer/Source/shell/controls/LWOutlineView.h"
#include "Organizer/Source/shell/controls/LWVerticalSegmentedControl.h"
#include "frameworks/QKAppKit/QKImageTextCell.h"
#include "frameworks/QKAppKit/QKTabView.h"
#include "frameworks/QKDataModel/QKContactSearchSession.h"
#include "frameworks/QKDataModel/QKGroup.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModelGUI/LWBlockHolderView.h"
#include "frameworks/QKDataModelGUI/LWPhoneFormatter.h"
#include "frameworks/QKDataModelGUI/LWTableView.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ImageResources.h"
#include "platform/ipc/DistributedNotificationCenter.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollArea>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// The organizer window's notification to relabel its tabs, which this library cannot link.
const QString contactUpdateTabLabelsName = QStringLiteral("LWUpdateTabLabels");
// Read in loadView and written by each zoomAction, so a new tab opens at the zoom set last in
// whichever tab.
const QString contactZoomSettingKey = QStringLiteral("LWZoomSetting");
// A remembered pane width of 0 opens this wide.
constexpr double contactShownPaneWidth = 136.0;
// No pane is dragged narrower than this.
constexpr double contactMinimumPaneWidth = 17.0;
// The zoom formula has its pole at 12.
constexpr double contactHighestZoomValue = 11.0;

QColor contactColor(const platform::ColorRef& color)
{
    return color ? color->toQColor() : QColor(Qt::black);
}

QString contactText(const char* key)
{
    return platform::localizedString(QString::fromUtf8(key), {});
}

// A pane's content that fills it.
QWidget* contactFillingPane(QWidget* content)
{
    auto* pane = new QWidget;
    auto* layout = new QVBoxLayout(pane);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The split view sizes the pane, down to nothing when it is hidden.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    // Null content leaves the pane empty: the two group placeholders and the base of the summary
    // strip are made that way.
    if (content)
        layout->addWidget(content);
    return pane;
}

// The tab item that shows one of the views.
QKTabViewItem* contactTabViewItemShowing(const QList<QWidget*>& views)
{
    // Climbs from each view to its nearest tab view. Only the view on show need have such a
    // parent, so the other one, or a null view, is passed over. Null comes back when neither sits
    // in a tab view, and the callers then leave the tab item alone.
    for (QWidget* view : views) {
        for (QWidget* up = view ? view->parentWidget() : nullptr; up; up = up->parentWidget())
            if (auto* tabs = dynamic_cast<QKTabView*>(up)) {
                for (QKTabViewItem* item : tabs->tabViewItems())
                    if (views.contains(item->view()))
                        return item;
                break;
            }
    }
    return nullptr;
}

} // namespace

const QString LWContactViewController::dontProcessEventsKey = QStringLiteral("DontProcessEvents");

// The views are made first, as the steps after loadView act on them. A new tab starts on the local
// library.
LWContactViewController::LWContactViewController(QObject* parent)
    : LWOrganizerViewController(parent)
{
    loadView();
    observeNotifications();
    reloadGroupTable();
    selectLibraryWithID(QKLibraryManager::sharedManager().localLibrary()->libraryID());
}

// Cuts the ways back into this object before its parts go: first the notifications, then the
// tables' delegates, then the helpers, and the widgets last.
LWContactViewController::~LWContactViewController()
{
    _observer.stopObserving();
    for (const int token : std::as_const(_distributedTokens))
        platform::DistributedNotificationCenter::defaultCenter().removeObserver(token);
    disconnectViewDelegates();
    // disconnectViewDelegates covers only the group and person tables, so the list table, whose
    // delegate is this object too, is detached here.
    if (_listTable)
        _listTable->setDelegate(nullptr);
    // Both helpers were given widgets by raw pointer. Left to the automatic destruction of
    // members, they would outlive the views deleted below and could reach into freed widgets.
    _groupOutline.reset();
    _bhvController.reset();
    // The group pane or a placeholder is out of both split views.
    for (QWidget* pane : { _groupTableSuperview, _contactViewGroupSpace, _listViewGroupSpace })
        if (!pane->parent())
            delete pane;
    // These are QPointers: when a tab view has already destroyed a view along with itself, the
    // pointer is null and the delete does nothing.
    delete _contactView.data();
    delete _listView.data();
}

// Builds both views at once, though one is shown at a time. The single group pane starts in the
// card split while an empty placeholder holds its slot in the list split; moveGroupPaneTo swaps
// them later. The saved font, colour and zoom are applied near the end, when the widgets they
// touch exist.
void LWContactViewController::loadView()
{
    _isLoadingView = true;
    _lookAheadTimer = new QTimer(this);
    _lookAheadTimer->setSingleShot(true);
    _lookAheadTimer->setInterval(arrowKeyLookAheadMilliseconds);
    // When the wait ends, the remembered table's selection is handled as a made-up change. The
    // table is held by a QPointer, so one destroyed during the wait is skipped.
    connect(_lookAheadTimer, &QTimer::timeout, this, [this] {
        if (_lookAheadTable)
            tableSelectionDidChange(_lookAheadTable, true);
    });
    LWPreferences& settings = LWPreferences::sharedPreferences();

    // The group pane: the outline with its two columns.
    _groupTable = new LWGroupTableView;
    _groupTable->setObjectName(QStringLiteral("GroupOutline"));
    auto group = std::make_unique<platform::TableColumn>(LWContactGroupOutline::groupColumnIdentifier);
    group->setWidth(160);
    _groupTable->addTableColumn(std::move(group));
    auto status = std::make_unique<platform::TableColumn>(LWContactGroupOutline::statusColumnIdentifier);
    status->setWidth(20);
    status->setEditable(false);
    // The raw pointer is taken before the move, because addTableColumn takes over the unique_ptr
    // and hiding the column below needs the column again.
    platform::TableColumn* statusColumn = status.get();
    _groupTable->addTableColumn(std::move(status));
    _groupTable->setTableColumnHidden(statusColumn, true);
    _groupOutline = std::make_unique<LWContactGroupOutline>(_groupTable);
    _groupOutline->setTextColor(contactColor(settings.contactListTextColor()));
    _groupOutline->setSelectionHandler([this] { groupSelectionDidChange(); });
    _groupTable->setDelegate(_groupOutline.get());
    _groupTable->setDataSource(_groupOutline.get());
    _groupTable->setAcceptDrops(true);
    _groupTable->setDragEnabled(true);
    _groupTable->setDragDropMode(QAbstractItemView::DragDrop);
    _groupOutline->setPeopleDropHandler([this](const LWGroupOutlineItem& item, const QByteArray& data) {
        return dropPeopleOnOutlineItem(item, data);
    });
    _groupTableSuperview = contactFillingPane(_groupTable);
    // The placeholders keep the pane count of a split unchanged, so index 0 stays the group slot
    // and index 1 the pane after it, which the width methods rely on.
    _contactViewGroupSpace = contactFillingPane(nullptr);
    _listViewGroupSpace = contactFillingPane(nullptr);

    // The person pane: the alphabet bar beside the person table.
    _personTable = new LWTableView;
    _personTable->setObjectName(QStringLiteral("PersonTable"));
    auto name = std::make_unique<platform::TableColumn>(QStringLiteral("name"));
    name->setEditable(false);
    name->setDataCell(new QKImageTextCell);
    _personImage = platform::imageNamed(QStringLiteral("Person16"));
    _selfPersonImage = platform::imageNamed(QStringLiteral("SelfPerson16"));
    _companyImage = platform::imageNamed(QStringLiteral("Company16"));
    name->setWidth(200);
    _personTable->addTableColumn(std::move(name));
    _personTable->horizontalHeader()->hide();
    _personTable->horizontalHeader()->setStretchLastSection(true);
    _personTable->setAllowsMultipleSelection(true);
    _personTable->setDataSource(this);
    _personTable->setDelegate(this);
    _personTable->setAction([this](platform::TableView& table) { tableViewClicked(table); });
    _personTable->setDoubleAction([this](platform::TableView& table) { tableViewDoubleClicked(table); });
    _initialSegmentedControl = new LWVerticalSegmentedControl;
    _initialSegmentedControl->setObjectName(QStringLiteral("AlphabetBar"));
    _initialSegmentedControl->setFixedWidth(22);
    _initialSegmentedControl->setAction([this](LWVerticalSegmentedControl&) { initialSegmentClicked(); });
    _personPane = new QWidget;
    auto* personLayout = new QHBoxLayout(_personPane);
    personLayout->setContentsMargins(0, 0, 0, 0);
    personLayout->setSizeConstraint(QLayout::SetNoConstraint);
    personLayout->setSpacing(0);
    personLayout->addWidget(_initialSegmentedControl);
    personLayout->addWidget(_personTable);

    // The card pane: the summary strip over the card, the zoom slider below.
    _blockHolderView = new LWBlockHolderView(nullptr, true);
    _bhvController = std::make_unique<LWOrganizerBlockHolderViewController>(_blockHolderView);
    _bhvController->setContactViewController(this);
    _bhvController->setupBlockViews();
    _contactViewBlockHolderScrollView = new QScrollArea;
    _contactViewBlockHolderScrollView->setWidget(_blockHolderView);
    // The card takes its size from its scaled blocks, so the scroll area must scroll over it
    // rather than stretch it to the viewport.
    _contactViewBlockHolderScrollView->setWidgetResizable(false);
    _summaryViewBase = contactFillingPane(nullptr);
    _summaryAndBlockHolderSplitView = new LWEnhancedSplitView(false);
    _summaryAndBlockHolderSplitView->addSubview(_summaryViewBase);
    _summaryAndBlockHolderSplitView->addSubview(_contactViewBlockHolderScrollView);
    _summaryAndBlockHolderSplitView->setLWDividerThickness(0);
    _summaryAndBlockHolderSplitView->setDelegate(this);
    setupSummaryView();
    _zoomSlider = new QSlider(Qt::Horizontal);
    _zoomSlider->setObjectName(QStringLiteral("ZoomSlider"));
    // Tenths of the zoom value, below the pole at 12.
    _zoomSlider->setRange(0, int(contactHighestZoomValue * 10));
    // Every move counts: the handle dragged, a click in the groove, the arrow keys.
    connect(_zoomSlider, &QSlider::valueChanged, this, [this](int tenths) { zoomAction(tenths / 10.0); });
    auto* cardPane = new QWidget;
    auto* cardLayout = new QVBoxLayout(cardPane);
    cardLayout->setContentsMargins(0, 0, 0, 0);
    cardLayout->setSizeConstraint(QLayout::SetNoConstraint);
    cardLayout->setSpacing(0);
    cardLayout->addWidget(_summaryAndBlockHolderSplitView, 1);
    cardLayout->addWidget(_zoomSlider);

    _splitView = new LWEnhancedSplitView(true);
    _splitView->setLWDividerThickness(1.0);
    _splitView->addSubview(_groupTableSuperview);
    _splitView->addSubview(_personPane);
    _splitView->addSubview(cardPane);
    _splitView->setDelegate(this);
    _contactView = _splitView;
    _contactView->setObjectName(QStringLiteral("ContactView"));

    _listTable = new LWTableView;
    _listTable->setObjectName(QStringLiteral("ListTable"));
    _listTable->setAllowsMultipleSelection(true);
    _listTable->setDelegate(this);
    _listTable->setAction([this](platform::TableView& table) { tableViewClicked(table); });
    for (LWTableView* table : { _personTable, _listTable }) {
        table->setDragEnabled(true);
        table->setAcceptDrops(true);
        table->setDragDropMode(QAbstractItemView::DragDrop);
    }
    _listViewSplitView = new LWEnhancedSplitView(true);
    _listViewSplitView->setLWDividerThickness(1.0);
    _listViewSplitView->addSubview(_listViewGroupSpace);
    _listViewSplitView->addSubview(_listTable);
    _listViewSplitView->setDelegate(this);
    _listView = _listViewSplitView;
    _listView->setObjectName(QStringLiteral("ListView"));

    _contactView->resize(900, 600);
    _listView->resize(900, 600);
    // The last pane is not listed and takes the rest: of a width of 900, 180 and 220 leave about
    // 500 for the card, and the list table gets about 720. The resize above gives the splits a
    // width to divide.
    _splitView->setSubviewLengths({ 180, 220 });
    _listViewSplitView->setSubviewLengths({ 180 });
    setTableFont(settings.contactListFont(), contactColor(settings.contactListTextColor()));
    const QVariant zoom = platform::UserDefaults::standardUserDefaults().objectForKey(contactZoomSettingKey);
    // Called even with nothing saved, so that the card, the slider and the stored setting start
    // out in agreement.
    zoomAction(zoom.isValid() ? zoom.toDouble() : LWContactZoom::neutralValue);
    setupInitialSegmentedControl();
    _isLoadingView = false;
}

void LWContactViewController::setupSummaryView()
{
    // This may run again after a settings change, so the old strip goes first. Clearing the
    // pointer matters when the strip is now switched off, since no new one replaces it. The height
    // then stays 0 and the card takes the whole split.
    delete _summaryViewController;
    _summaryViewController = nullptr;
    double height = 0;
    if (LWPreferences::sharedPreferences().summaryViewEnabled()) {
        _summaryViewController = new LWSummaryViewController(_summaryViewBase);
        height = _summaryViewController->sizeHint().height();
        _summaryViewBase->layout()->addWidget(_summaryViewController);
    }
    _summaryAndBlockHolderSplitView->setLWDividerThickness(0);
    _summaryAndBlockHolderSplitView->setSubviewLengths({ height });
}

QWidget* LWContactViewController::view()
{
    if (_viewType == LWContactCardViewType)
        return _contactView;
    if (_viewType == LWContactListViewType)
        return _listView;
    qWarning("Warning: _viewType is an unknown number (%d)", int(_viewType));
    return nullptr;
}

void LWContactViewController::disconnectViewDelegates()
{
    if (_groupTable) {
        _groupTable->setDelegate(nullptr);
        _groupTable->setDataSource(nullptr);
    }
    if (_personTable) {
        _personTable->setDelegate(nullptr);
        _personTable->setDataSource(nullptr);
    }
}

platform::TableView* LWContactViewController::contactTableViewForViewType() const
{
    if (_viewType == LWContactCardViewType)
        return _personTable;
    if (_viewType == LWContactListViewType)
        return _listTable;
    qWarning("Warning: Unknown view type in -contactTableViewForViewType (%d)", int(_viewType));
    return nullptr;
}

// The first selected person alone names the tab, however many are selected. A first record that is
// no person and one with an empty name both read "No Name".
QString LWContactViewController::labelText() const
{
    if (_viewType == LWContactCardViewType) {
        if (_selectedPeople.isEmpty())
            return contactText("No Selection");
        const auto first = qkRecordCast<QKPerson>(_selectedPeople.front());
        const QString name = first ? first->fullName() : QString();
        return name.isEmpty() ? contactText("No Name") : name;
    }
    if (_viewType == LWContactListViewType)
        return contactText("Contact List");
    return QStringLiteral("Unknown view type %1").arg(_viewType);
}

// Has to stay in step with labelText: it dims "No Name" and the unknown-type text, but not "No
// Selection" or "Contact List".
bool LWContactViewController::shouldDimLabel() const
{
    if (_viewType == LWContactCardViewType) {
        if (_selectedPeople.isEmpty())
            return false;
        const auto first = qkRecordCast<QKPerson>(_selectedPeople.front());
        return !first || first->fullName().isEmpty();
    }
    return _viewType != LWContactListViewType;
}

// Joins the selected outline row with a count, or with the reason there is none, as in "Friends
// (12 contacts)". With no row selected the count or reason stands alone.
QString LWContactViewController::windowTitle() const
{
    QKLibrary* library = selectedLibrary();
    QString count;
    if (!library) {
        count = contactText("No group selected");
    } else if (library->userAccessLevelForContacts() == 0) {
        count = contactText("Access denied");
    } else {
        const int rows = int(const_cast<LWContactViewController*>(this)
                                 ->personArrayForTableView(contactTableViewForViewType())
                                 .size());
        const char* one = _searchSession
            ? (_searchSession->isCoreDataQuerying() ? "Searching\u2026 1 contact" : "Found 1 contact")
            : "1 contact";
        const char* many = _searchSession
            ? (_searchSession->isCoreDataQuerying() ? "Searching\u2026 %u contacts" : "Found %u contacts")
            : "%u contacts";
        // Only exactly one row takes the singular text, so an empty list reads "0 contacts". The
        // number goes in after the translation, which lets a translation place %u where its
        // grammar wants it.
        count = rows == 1 ? contactText(one)
                          : contactText(many).replace(QLatin1String("%u"), QString::number(rows));
    }
    const int selected = _groupTable ? _groupTable->selectedRow() : -1;
    if (selected < 0)
        return count;
    const QString row
        = _groupOutline
              ->objectValue(_groupTable, _groupTable->outlineTableColumn(), _groupTable->itemAtRow(selected))
              .toString();
    return platform::fillPlaceholders(contactText("%@ (%@)"), { row, count });
}

void LWContactViewController::updateTabLabel()
{
    platform::NotificationCenter::defaultCenter().postNotification(contactUpdateTabLabelsName);
}

void LWContactViewController::updateStatusLine()
{
    if (_parentContactWinController && _parentContactWinController->window())
        _parentContactWinController->window()->setWindowTitle(windowTitle());
}

void LWContactViewController::print()
{
    LWContactPrintWindowController printWindow;
    printWindow.setSelectedContacts(_selectedPeople);
    // With no group selected, the library's first top-level group is handed over instead. With no
    // library, or one without groups, the group stays null.
    QKGroupRef group = _groupOutline->selectedGroup();
    if (!group)
        if (QKLibrary* library = selectedLibrary(); library && !library->topLevelGroups().isEmpty())
            group = qkRecordCast<QKGroup>(library->topLevelGroups().front());
    printWindow.setSelectedGroup(group);
    printWindow.setSelectedAddressBook(selectedLibrary());
    printWindow.runModal();
}

// Layout

void LWContactViewController::moveGroupPaneTo(LWEnhancedSplitView* split)
{
    LWEnhancedSplitView* other = split == _splitView ? _listViewSplitView : _splitView;
    // Without this return, showing the same view again would try to replace a placeholder that is
    // not in this split.
    if (split->subviews().front() == _groupTableSuperview)
        return;
    // Read before the swap, which may resize the pane. A hidden pane has width 0 and so stays
    // hidden in the other view.
    const double width = _groupTableSuperview->width();
    QWidget* placeholder = split == _splitView ? _contactViewGroupSpace : _listViewGroupSpace;
    QWidget* otherPlaceholder = split == _splitView ? _listViewGroupSpace : _contactViewGroupSpace;
    // A widget can have only one parent, so the pane is first taken out of the old split, where a
    // placeholder fills its slot, and then put in place of the other placeholder.
    other->replaceSubview(_groupTableSuperview, otherPlaceholder);
    split->replaceSubview(placeholder, _groupTableSuperview);
    std::vector<double> lengths { width };
    if (split == _splitView)
        lengths.push_back(_personPane->width());
    split->setSubviewLengths(lengths);
}

void LWContactViewController::showColumns()
{
    if (QKTabViewItem* item = contactTabViewItemShowing({ _contactView, _listView }))
        item->setView(_contactView);
    moveGroupPaneTo(_splitView);
    // The unique IDs are taken before the tables reload and given back afterwards, as row numbers
    // need not survive the switch. The view type changes in between, so the reloads already see
    // the new view.
    const QVariant selected = uniqueIDsOfSelectedPeople();
    _viewType = LWContactCardViewType;
    reloadPersonTable();
    reloadGroupTable();
    selectPeopleWithUniqueIDs(selected);
}

void LWContactViewController::showListView()
{
    const QVariant selected = uniqueIDsOfSelectedPeople();
    if (QKTabViewItem* item = contactTabViewItemShowing({ _contactView, _listView }))
        item->setView(_listView);
    moveGroupPaneTo(_listViewSplitView);
    _viewType = LWContactListViewType;
    // The list's set-up waits until this view is shown, and is skipped once the flag is set.
    if (!_listViewHasBeenSetUp)
        setupListView();
    reloadListTable();
    updateTabLabel();
    setupKeyLoop();
    selectPeopleWithUniqueIDs(selected);
}

double LWContactViewController::zoomAction(double value)
{
    // Snapping comes first so that the cap has the last word and a snapped value cannot pass 11.
    // The slider's range ends there already, but a saved or passed-in value could lie at or beyond
    // the pole at 12.
    value = std::min(LWContactZoom::snappedValue(value), contactHighestZoomValue);
    _zoomValue = value;
    _zoomFactor = LWContactZoom::zoomFactor(value);
    // The card lays its scaled blocks out again and takes their size.
    if (_blockHolderView)
        _blockHolderView->setZoomFactor(_zoomFactor);
    platform::UserDefaults::standardUserDefaults().setObject(value, contactZoomSettingKey);
    if (_zoomSlider) {
        // Moving the slider emits valueChanged, which would call zoomAction again for the same
        // change; the blocker holds that signal back. Zoom 6.0 puts the handle at 60, rounded
        // because a product a hair under a whole number would otherwise lose a tenth.
        const QSignalBlocker quiet(_zoomSlider);
        _zoomSlider->setValue(int(std::lround(value * 10)));
    }
    return value;
}

double LWContactViewController::zoomSliderValue() const
{
    return _zoomSlider ? _zoomSlider->value() / 10.0 : _zoomValue;
}

double LWContactViewController::widthOfGroupListTable() const
{
    if (_viewType == LWContactCardViewType)
        return _splitView->subviews()[0]->width();
    if (_viewType == LWContactListViewType)
        return _listViewSplitView->subviews()[0]->width();
    qWarning("Warning: Unknown view type in %s (%d)", "widthOfGroupListTable", int(_viewType));
    return 0;
}

double LWContactViewController::widthOfPersonListTable() const
{
    return _splitView->subviews()[1]->width();
}

void LWContactViewController::setWidthOfGroupListTable(double groupWidth, double personWidth)
{
    _splitView->setLWDividerThickness(groupWidth == 0 && personWidth == 0 ? 0.0 : 1.0);
    _splitView->setSubviewLengths({ groupWidth, personWidth });
}

void LWContactViewController::setGroupListTableWidth(double width)
{
    _listViewSplitView->setSubviewLengths({ width });
}

// No separate flag exists: a width of 0 is the hidden state, whoever set it.
bool LWContactViewController::isAuxiliaryViewHidden() const
{
    return _groupTableSuperview->width() == 0;
}

void LWContactViewController::setAuxiliaryViewHidden(bool hidden)
{
    if (hidden == isAuxiliaryViewHidden())
        return;
    // Goes by where the group pane sits, not by _viewType. The card view hides the group and
    // person panes together, the list view only the group pane.
    const bool inCard = _splitView->subviews().front() == _groupTableSuperview;
    if (hidden) {
        // The width has to be kept here, as the pane itself is about to shrink to 0. In the card
        // view, panes of 180 and 220 become 0 and 0 when hidden, and 180 and 220 again when shown.
        _originalGroupViewWidth = _groupTableSuperview->width();
        if (inCard) {
            _originalPersonViewWidth = widthOfPersonListTable();
            setWidthOfGroupListTable(0, 0);
        } else {
            setGroupListTableWidth(0);
        }
    } else {
        // Panes hidden by other means, such as setWidthOfGroupListTable(0, 0), may have no width
        // remembered and then open 136 wide.
        const double group = _originalGroupViewWidth > 0 ? _originalGroupViewWidth : contactShownPaneWidth;
        if (inCard) {
            const double person
                = _originalPersonViewWidth > 0 ? _originalPersonViewWidth : contactShownPaneWidth;
            setWidthOfGroupListTable(group, person);
        } else {
            setGroupListTableWidth(group);
        }
        _originalGroupViewWidth = 0;
    }
    setupKeyLoop();
}

bool LWContactViewController::resizeSubviewsWithOldSize(platform::SplitView* splitView, QSize oldSize)
{
    // The card and list splits keep the group and person panes and give the change to the last pane.
    if (splitView != _splitView && splitView != _listViewSplitView)
        return false;
    std::vector<double> lengths;
    const std::vector<QWidget*>& panes = splitView->subviews();
    // Sums the kept widths for the window's minimum: panes of 180 and 220 plus the sliver of 17
    // give 417. A split without a parent is its own window() and gets no minimum.
    double kept = 0;
    for (size_t i = 0; i + 1 < panes.size(); ++i) {
        lengths.push_back(panes[i]->width());
        kept += panes[i]->width();
    }
    splitView->setSubviewLengths(lengths);
    // The window cannot become narrower than the kept panes and a sliver of the last.
    if (QWidget* window = splitView->window(); window != splitView && window->isVisible())
        window->setMinimumWidth(int(std::ceil(kept + contactMinimumPaneWidth)));
    return true;
}

double LWContactViewController::constrainMinCoordinate(platform::SplitView*, double proposed, int)
{
    // The proposed value is the lowest position of the divider, so the pane before it keeps at
    // least 17: a proposed 180 becomes 197.
    return proposed + contactMinimumPaneWidth;
}

// The timer call is tied to this object, so a tab destroyed before the next turn gets no call.
void LWContactViewController::resetKeyLoopOrder()
{
    // The toolbar changes first; the loop is built on a later turn.
    QTimer::singleShot(0, this, [this] { setupKeyLoop(); });
}

// Rebuilds the loop from the view type, the pane state and the selection, so it has to run again
// after one of these changes. An unknown view type leaves the loop empty and the widgets' tab
// order as it was.
void LWContactViewController::setupKeyLoop()
{
    _keyLoop.clear();
    const bool hidden = isAuxiliaryViewHidden();
    if (_viewType == LWContactCardViewType) {
        if (hidden) {
            _keyLoop = { _blockHolderView };
        } else {
            _keyLoop = { _groupTable, _personTable };
            // The card joins only when someone is selected, so that Tab does not land on an empty
            // card.
            if (!_selectedPeople.isEmpty())
                _keyLoop.append(_blockHolderView);
        }
    } else if (_viewType == LWContactListViewType) {
        _keyLoop = hidden ? QList<QWidget*> { _listTable } : QList<QWidget*> { _groupTable, _listTable };
    } else {
        qWarning("Warning: Unknown view type in -setupKeyLoop (%d)", int(_viewType));
        return;
    }
    // The pairs are linked front to back, as setTabOrder needs for a chain: group to person, then
    // person to card. A loop of one view links nothing.
    for (qsizetype i = 0; i + 1 < _keyLoop.size(); ++i)
        QWidget::setTabOrder(_keyLoop[i], _keyLoop[i + 1]);
}
