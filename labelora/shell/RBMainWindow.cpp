/*
 * Builds the document window's whole view tree in the constructor and afterwards turns Qt events
 * into calls on the delegate, which may be null. The four make functions create the preview side,
 * the design side, the bottom bar and the mode buttons; the two sides and the strip of tabs start
 * hidden. Resizes, moves and the Shift key arrive through one event filter, set on single views
 * and on the whole application. The zoom slider reports through a callback of its own, which a
 * flag silences while code sets the value.
 */
#include "labelora/shell/RBMainWindow.h"

#include "frameworks/QKAppKit/QKControlBar.h"
#include "labelora/inspector/RBCompImageButton.h"
#include "labelora/inspector/RBImageButton.h"
#include "labelora/inspector/RBSliderView.h"
#include "labelora/inspector/RBSplitView.h"
#include "platform/foundation/StringTable.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSlider>
#include <QTableView>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int sliderViewWidth = 150;
constexpr int tabGroupHeight = 329;
constexpr QSize modeButtonsSize(100, 31);

// A column of the preview: a caption over its table (its two inner views).
QWidget* makeColumn(QWidget* parent, const QString& caption, QTableView*& table)
{
    // The table comes back through the reference parameter. The layout gives it all the spare
    // height, while the caption above keeps its natural height.
    auto* column = new QWidget(parent);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QLabel(caption, column);
    header->setContentsMargins(6, 3, 6, 3);
    header->setStyleSheet(
        QStringLiteral("QLabel { background: #e4e4e4; border-bottom: 1px solid #b4b4b4; }"));
    table = new QTableView(column);
    // The caption label stands in for the table's own header, so both built-in headers are hidden.
    table->horizontalHeader()->hide();
    table->verticalHeader()->hide();
    table->setShowGrid(false);
    table->setFrameShape(QFrame::NoFrame);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    layout->addWidget(header);
    layout->addWidget(table, 1);
    return column;
}

QString miscellaneous(const char* key)
{
    return platform::localizedString(QString::fromUtf8(key), QStringLiteral("Miscellaneous"));
}

} // namespace

// The content view is created in the initializer list because the make functions use it as a
// parent for their views.
RBMainWindow::RBMainWindow(Delegate* delegate)
    : _delegate(delegate)
    , _contentView(new QWidget(this))
{
    // Closing only hides the window, so the object stays valid until its owner deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setUnifiedTitleAndToolBarOnMac(true);
    setCentralWidget(_contentView);
    _contentView->setAutoFillBackground(true);
    _contentView->installEventFilter(this);
    makePreviewSide();
    makeDesignSide();
    makeBottomBar();
    makeModeButtons();
    resize(960, 680);
    setMinimumSize(600, 270);
    // A filter on the application sees key events whichever widget has the focus, which the
    // window's own key handlers would not.
    qApp->installEventFilter(this);
}

RBMainWindow::~RBMainWindow()
{
    qApp->removeEventFilter(this);
    // Outside a toolbar the mode buttons have no parent to go with.
    if (!_designPreviewButtonView->parent())
        delete _designPreviewButtonView;
}

// The split view receives its parts in the order group, person, preview area. Both tables get
// object names so that they can be found by name.
void RBMainWindow::makePreviewSide()
{
    _previewSplitView = new RBSplitView(true, _contentView);
    _groupColumn = makeColumn(_previewSplitView, miscellaneous("Group"), _groupTable);
    _personColumn = makeColumn(_previewSplitView, miscellaneous("Name"), _personTable);
    _groupTable->setObjectName(QStringLiteral("groupTable"));
    _personTable->setObjectName(QStringLiteral("personTable"));
    _previewView = new QWidget(_previewSplitView);
    _previewView->installEventFilter(this);
    _previewSplitView->addSubview(_groupColumn);
    _previewSplitView->addSubview(_personColumn);
    _previewSplitView->addSubview(_previewView);
    _previewSplitView->hide();
}

// The tab strip is a child of the content view and not of the design area, so it has to be shown,
// hidden and placed separately.
void RBMainWindow::makeDesignSide()
{
    _designArea = new QWidget(_contentView);
    _designSplitView = new RBSplitView(true, _designArea);
    _designView = new QWidget(_designSplitView);
    _designView->installEventFilter(this);
    _drawerSuperview = new QWidget(_designSplitView);
    _drawerSuperview->setAutoFillBackground(true);
    _designSplitView->addSubview(_designView);
    _designSplitView->addSubview(_drawerSuperview);
    _designArea->hide();

    _drawerTabsView = new QWidget(_contentView);
    _drawerTabsView->setFixedWidth(drawerTabWidth);
    _tabOutsideBottom = new QLabel(_drawerTabsView);
    _tabOutsideTop = new QLabel(_drawerTabsView);
    for (QLabel* filler : { _tabOutsideBottom, _tabOutsideTop }) {
        // A pixmap set on a filler is stretched to the label's size, whatever height the filler is
        // given.
        filler->setScaledContents(true);
        filler->setStyleSheet(
            QStringLiteral("QLabel { background: #d6d6d6; border-left: 1px solid #a8a8a8; }"));
    }
    _tabGroup = new QWidget(_drawerTabsView);
    _tabGroup->resize(drawerTabWidth, tabGroupHeight);
    // The four tabs get a parent and a tooltip here, but neither a picture nor a frame.
    _graphicsTab = new RBImageButton(_tabGroup);
    _contactsTab = new RBImageButton(_tabGroup);
    _favoritesTab = new RBImageButton(_tabGroup);
    _textTab = new RBImageButton(_tabGroup);
    _graphicsTab->setToolTip(miscellaneous("Graphics"));
    _contactsTab->setToolTip(miscellaneous("Fields"));
    _favoritesTab->setToolTip(miscellaneous("Favorites"));
    _textTab->setToolTip(miscellaneous("Text Library"));
    _drawerTabsView->hide();
}

void RBMainWindow::makeBottomBar()
{
    _controlBar = new QKControlBar(_contentView);
    _sliderView = new RBSliderView(_controlBar);
    _sliderView->resize(sliderViewWidth, bottomBarHeight);
    _zoomSlider = new QSlider(Qt::Horizontal, _sliderView);
    // The slider holds whole numbers, so the zoom is scaled by 10000: 2 to 10 becomes 20000 to
    // 100000, and it starts at 60000, which is 6.
    _zoomSlider->setRange(int(2 * sliderScale), int(10 * sliderScale));
    _zoomSlider->setValue(int(6 * sliderScale));
    // The slider starts 22 in and is 150 - 46 = 104 wide, which leaves 24 free at the right end of
    // its view.
    _zoomSlider->setGeometry(22, 3, sliderViewWidth - 46, bottomBarHeight - 6);
    // Without a focus policy, dragging the slider leaves the keyboard focus where it was.
    _zoomSlider->setFocusPolicy(Qt::NoFocus);
    _zoomSlider->setToolTip(miscellaneous("Zoom"));
    // Qt emits this signal for changes made by code as well as by the user; the flag lets only the
    // latter reach the action.
    connect(_zoomSlider, &QSlider::valueChanged, this, [this] {
        if (!_settingSlider && _zoomSliderAction)
            _zoomSliderAction(zoomSliderValue());
    });
    _leftDescriptionText = new QLabel(_controlBar);
    _rightDescriptionText = new QLabel(_controlBar);
    for (QLabel* field : { _leftDescriptionText, _rightDescriptionText }) {
        QFont font = field->font();
        font.setPointSizeF(font.pointSizeF() - 1);
        field->setFont(font);
        field->setGeometry(0, 3, 10, bottomBarHeight - 6);
    }
    _rightDescriptionText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _leftDescriptionText->setObjectName(QStringLiteral("leftDescriptionText"));
    _rightDescriptionText->setObjectName(QStringLiteral("rightDescriptionText"));

    _addressBookButton = new RBImageButton(_controlBar);
    _addressBookButton->setComponentImageString(QStringLiteral("AddressBookButton"));
    _addressBookButton->setGeometry(6, 3, 19, 17);
    _addressBookButton->setToolTip(QStringLiteral("Address Book"));
    _addressBookButtonText = new QLabel(_controlBar);
    QFont font = _addressBookButtonText->font();
    font.setPointSizeF(font.pointSizeF() - 1);
    _addressBookButtonText->setFont(font);
    _addressBookButtonText->setGeometry(29, 3, 10, bottomBarHeight - 6);
    setAddressBookButtonVisible(false);
}

void RBMainWindow::setAddressBookButtonVisible(bool visible)
{
    _addressBookButton->setVisible(visible);
    _addressBookButtonText->setVisible(visible);
}

void RBMainWindow::makeModeButtons()
{
    // The view is created without a parent, to be placed in a toolbar later. Until something
    // adopts it the window has to delete it, as the destructor does.
    _designPreviewButtonView = new QWidget;
    _designPreviewButtonView->resize(modeButtonsSize);
    _designButton = new RBCompImageButton(_designPreviewButtonView);
    _previewButton = new RBCompImageButton(_designPreviewButtonView);
    const QString table = QStringLiteral("Toolbar");
    _designButton->setText(platform::localizedString(QStringLiteral("Design"), table));
    _previewButton->setText(platform::localizedString(QStringLiteral("Preview"), table));
    // The second button takes the width that remains after the first, so the two fill the view
    // even if the width is made odd.
    const int half = modeButtonsSize.width() / 2;
    _designButton->setGeometry(0, 4, half, 23);
    _previewButton->setGeometry(half, 4, modeButtonsSize.width() - half, 23);
}

double RBMainWindow::zoomSliderValue() const
{
    return _zoomSlider->value() / sliderScale;
}

// The value is rounded to the nearest step: 3.14159 becomes 31416 and reads back as 3.1416. The
// slider clamps values outside 2 to 10. The flag works because the signal is delivered inside
// setValue.
void RBMainWindow::setZoomSliderValue(double value)
{
    _settingSlider = true;
    _zoomSlider->setValue(int(std::lround(value * sliderScale)));
    _settingSlider = false;
}

// The delegate is asked first and can veto the close; windowWillClose follows only once the event
// has been accepted.
void RBMainWindow::closeEvent(QCloseEvent* event)
{
    if (_delegate && !_delegate->windowShouldClose()) {
        event->ignore();
        return;
    }
    event->accept();
    if (_delegate)
        _delegate->windowWillClose();
}

// Qt sends the same event for gaining and losing activation, so the window's current state decides
// which call the delegate gets.
void RBMainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !_delegate)
        return;
    if (isActiveWindow())
        _delegate->windowDidBecomeKey();
    else
        _delegate->windowDidResignKey();
}

void RBMainWindow::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    if (_delegate)
        _delegate->windowDidMove();
}

// Receives events for the whole application, so each branch must test the watched object or the
// event type first. Observed events are passed on to the base class and not consumed here.
bool RBMainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _contentView && event->type() == QEvent::Resize && _delegate)
        _delegate->contentViewDidResize();
    if (watched == _designView && event->type() == QEvent::Resize && _delegate)
        _delegate->designViewDidResize();
    // The contact columns move the preview area as they change.
    if (watched == _previewView && (event->type() == QEvent::Resize || event->type() == QEvent::Move)
        && _delegate)
        _delegate->previewViewDidChangeFrame();
    // Several document windows may each filter the application; only the active one reports its
    // keys.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && isActiveWindow()
        && _delegate) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A key event passes every widget up the chain; only a change counts.
        const bool down = event->type() == QEvent::KeyPress;
        // One press of Shift may come by several times, for the window and then for widgets up the
        // parent chain. The first sets the flag and is reported; the others match the flag and are
        // dropped, as are auto-repeats.
        if (key->key() == Qt::Key_Shift && !key->isAutoRepeat() && down != _shiftKeyDown) {
            _shiftKeyDown = down;
            _delegate->flagsChanged(down);
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
