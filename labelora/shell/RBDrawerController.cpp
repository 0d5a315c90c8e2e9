/*
 * Runs the graphics drawer as a small state machine. The tab buttons call setMode, which takes the
 * old mode's view out of the main view, records the new mode and puts in the view of that mode's
 * controller, made on first use and kept afterwards. Resizing the main view runs drawerResized,
 * which lays out the tab row, content and help text again for the current mode. The edit
 * controller is borrowed, not owned, and is handed on to the shapes and photos controllers. The
 * kit browser instead calls back here with picture paths, which become image graphics for the
 * design or the pasteboard.
 */
#include "labelora/shell/RBDrawerController.h"

#include "labelora/canvas/RBEditController.h"
#include "labelora/canvas/RBGraphicView.h"
#include "labelora/inspector/RBCompImageButton.h"
#include "labelora/model/RBDocument.h"
#include "labelora/model/RBGraphicsPasteboardData.h"
#include "labelora/model/RBImage.h"
#include "labelora/shell/RBClipArtController.h"
#include "labelora/shell/RBDrawerTabLooks.h"
#include "labelora/shell/RBShapeController.h"
#include "labelora/shell/RBStringTables.h"

#include "frameworks/VARureru/QKPictureFolders.h"
#include "frameworks/VARureru/QKiPhotoIntegration.h"
#include "vellumark-gui/YTLibraryPath.h"
#include "vellumark-gui/YTVellumarkController.h"

#include "platform/appkit/Alert.h"
#include "platform/appkit/ResizeObserver.h"
#include "platform/appkit/YUpFrames.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/StandardFolders.h"
#include "platform/foundation/UserDefaults.h"

#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

const QString SelectionKey = QStringLiteral("Graphics Drawer Selection");
const QString OutlineHeightKey = QStringLiteral("Shapes Outline Height");
const QString SkipKitCheckKey = QStringLiteral("SkipKitCheckJV");

constexpr QRectF initialFrame(0, 0, 240, 480);
constexpr double tabY = 8;
constexpr double tabHeight = 22;
constexpr double helpTextHeight = 34;

} // namespace

// The order matters: awakeFromNib opens a mode and lays out the tabs, so the buttons and labels
// must already exist.
RBDrawerController::RBDrawerController()
{
    buildMainView();
    awakeFromNib();
}

RBDrawerController::~RBDrawerController()
{
    // The delayed sample kit import captures this object, so it is cancelled first; otherwise it
    // could run on a destroyed controller.
    platform::RunLoop::mainRunLoop().cancelPreviousPerformRequests(this);
    // Takes the content view out of the main view while its controller still exists. NoMode is not
    // written to the defaults, so the next drawer still opens in the mode last stored.
    setMode(NoMode);
    _shapeController.reset();
    if (_vellumarkController) {
        if (QWidget* view = _vellumarkController->isViewLoaded() ? _vellumarkController->view() : nullptr)
            view->setParent(nullptr);
        _vellumarkController->cleanup();
        _vellumarkController.reset();
    }
    _iPhotoController.reset();
}

void RBDrawerController::buildMainView()
{
    _mainView = std::make_unique<QWidget>();
    _mainView->setGeometry(initialFrame.toRect());
    const auto makeTab = [this](const QString& title) {
        auto* button = new RBCompImageButton(_mainView.get());
        button->setText(title);
        button->setComponentImageString(RBDrawerTabOffLook);
        button->setGeometry(0, int(tabY), 60, int(tabHeight));
        // The main view is the connection's context, so the handler is disconnected when the main
        // view is destroyed.
        QObject::connect(
            button, &QAbstractButton::clicked, _mainView.get(), [this, button] { toolButtonAction(button); });
        return button;
    };
    _shapesButton = makeTab(RBMiscString(QStringLiteral("Shapes")));
    _elementsButton = makeTab(RBMiscString(QStringLiteral("Kits")));
    _iPhotoButton = makeTab(RBMiscString(QStringLiteral("Photos")));
    _helpText = new QLabel(
        RBDialogString(QStringLiteral("Choose shapes, kit pictures or your photos with the buttons above.")),
        _mainView.get());
    _helpText->setWordWrap(true);
    _helpText->hide();
    _reloadPhotosButton = new QPushButton(RBMiscString(QStringLiteral("Reload")), _mainView.get());
    _reloadPhotosButton->hide();
    QObject::connect(
        _reloadPhotosButton, &QPushButton::clicked, _mainView.get(), [this] { reloadiPhotoLibrary(); });
}

void RBDrawerController::awakeFromNib()
{
    // Starting from NoMode makes the setMode call below a real change; with an equal mode it would
    // return before building any content.
    _mode = NoMode;
    platform::observeResize(_mainView.get(), _mainView.get(), [this] { drawerResized(); });
    const qint64 stored = platform::UserDefaults::standardUserDefaults().integerForKey(SelectionKey);
    // The unsigned cast catches negative values too: -1 becomes a huge number, fails the range
    // test and falls back to shapes. A stored photos mode can still be refused for want of
    // pictures, which leaves the drawer in NoMode.
    setMode(quint64(stored) > 3 ? ShapesMode : stored);
    drawerResized();
    // Set last on purpose: a shapes mode opened above skips the stored outline height, and later
    // calls to setOutlineHeightFromPreferences apply it.
    _okToSetOutlineHeightFromPrefs = true;
}

QWidget* RBDrawerController::mainView() const
{
    return _mainView.get();
}

void RBDrawerController::setEditController(RBEditController* editor)
{
    // Kept as well as passed on, because controllers made later take it from here and
    // insertVellumarkFiles reads it at the time of each insertion.
    _editController = editor;
    if (_shapeController)
        _shapeController->setEditController(editor);
    if (_iPhotoController)
        _iPhotoController->setEditController(editor);
}

void RBDrawerController::toolButtonAction(const QObject* sender)
{
    if (sender == _shapesButton)
        setMode(ShapesMode);
    else if (sender == _elementsButton)
        setMode(KitsMode);
    else if (sender == _iPhotoButton)
        setMode(PhotosMode);
}

QRectF RBDrawerController::contentFrame() const
{
    // A y-up frame: 16 from the left and 12 from the bottom. A 240 by 480 drawer gives 207 by 416,
    // whose top edge is 52 below the drawer's top, clear of the tabs that end at 30.
    return QRectF(16, 12, _mainView->width() - 33, _mainView->height() - 64);
}

QRectF RBDrawerController::photosFrame(const QRectF& contentFrame)
{
    // Only the height shrinks; since y runs upwards, the bottom edge stays put and the top comes
    // down. In a 480 high drawer the photos begin 68 below the top, just under the help text row,
    // which ends at 65.
    return QRectF(contentFrame.x(), contentFrame.y(), contentFrame.width(), contentFrame.height() - 16);
}

QWidget* RBDrawerController::contentView() const
{
    // Relies on the current mode's controller existing. setMode records the mode before the enter
    // method makes the controller, so nothing in between may ask for the content view.
    switch (_mode) {
    case ShapesMode:
        return _shapeController->mainView();
    case KitsMode:
        return _vellumarkController->view();
    case PhotosMode:
        return _iPhotoController->view();
    }
    return nullptr;
}

QRectF RBDrawerController::helpTextFrame() const
{
    // Photos mode gives up more width to leave room for the reload button. In a 240 wide drawer
    // the text is 152 wide and ends at 165, and a layout in that mode puts the button at 173 to
    // 235; other modes get 222.
    const double width = _mainView->width() - (_mode == PhotosMode ? 88 : 18);
    return QRectF(13, _mainView->height() - 65, width, helpTextHeight);
}

void RBDrawerController::addContentView(QWidget* view, const QRectF& yUpFrame)
{
    view->setParent(_mainView.get());
    view->setGeometry(platform::frameFromYUp(yUpFrame, _mainView->height()).toRect());
    // Qt hides a widget when its parent changes, so the view needs an explicit show each time it
    // comes back.
    view->show();
}

// Only success is remembered. After a failure the next try looks at the folder again, so pictures
// added meanwhile are found without reopening the drawer, and an empty folder brings the alert
// again.
bool RBDrawerController::picturesFolderFound()
{
    if (_iPhotoLibraryExists)
        return true;
    const QString folder = platform::picturesFolder();
    if (!QKPictureFolders::folderHoldsPicture(folder)) {
        platform::Alert alert;
        alert.setAlertStyle(platform::AlertStyle::Informational);
        alert.setMessageText(RBDialogString(QStringLiteral("No Pictures Found")));
        alert.setInformativeText(RBDialogString(
            QStringLiteral("The folder “%@” holds no pictures. When you've added some pictures to it, "
                           "you'll be able to view them by clicking the 'Photos' button."))
                                     .replace(QStringLiteral("%@"), folder));
        alert.addButtonWithTitle(RBDialogString(QStringLiteral("OK")));
        alert.runModal();
        return false;
    }
    _iPhotoLibraryExists = true;
    return true;
}

// Works on the mode still in _mode, so it has to run before setMode overwrites it. The view is
// only detached: its controller stays, and coming back to the mode shows the same view again.
void RBDrawerController::leaveMode()
{
    switch (_mode) {
    case ShapesMode:
        _shapesButton->setComponentImageString(RBDrawerTabOffLook);
        _shapeController->mainView()->setParent(nullptr);
        break;
    case KitsMode:
        _elementsButton->setComponentImageString(RBDrawerTabOffLook);
        _vellumarkController->view()->setParent(nullptr);
        break;
    case PhotosMode:
        _iPhotoButton->setComponentImageString(RBDrawerTabOffLook);
        _iPhotoController->view()->setParent(nullptr);
        break;
    }
}

void RBDrawerController::setMode(qint64 mode)
{
    if (mode == _mode) {
        _mainView->update();
        return;
    }
    // Asked before anything changes, so a refusal leaves the old mode, its view and the stored
    // selection as they were.
    if (mode == PhotosMode && !picturesFolderFound())
        return;
    const QRectF frame = contentFrame();
    leaveMode();
    _mode = mode;
    _reloadPhotosButton->setVisible(mode == PhotosMode);

    // isHidden reports the label's own flag, whereas isVisible would also be false while the
    // drawer itself is not on screen, as during construction.
    const bool helpShown = !_helpText->isHidden();
    if (!helpShown && mode == HelpMode) {
        _helpText->setGeometry(platform::frameFromYUp(helpTextFrame(), _mainView->height()).toRect());
        _helpText->show();
    } else {
        // Going from help to photos keeps the text up, since photosFrame leaves room for it;
        // shapes and kits use the taller frame and would overlap it.
        if (helpShown && mode != PhotosMode)
            _helpText->hide();
        // Help and NoMode are left out, so they never replace the content mode to be opened next
        // time.
        if (mode == ShapesMode || mode == PhotosMode || mode == KitsMode)
            platform::UserDefaults::standardUserDefaults().setInteger(mode, SelectionKey);
    }

    switch (mode) {
    case ShapesMode:
        enterShapesMode(frame);
        break;
    case KitsMode:
        enterKitsMode(frame);
        break;
    case PhotosMode:
        enterPhotosMode(frame);
        break;
    }
    _mainView->update();
}

void RBDrawerController::enterShapesMode(const QRectF& frame)
{
    _shapesButton->setComponentImageString(RBDrawerTabOnLook);
    if (!_shapeController) {
        _shapeController = std::make_unique<RBShapeController>(QStringLiteral("Shapes"));
        _shapeController->setEditController(_editController);
    }
    addContentView(_shapeController->mainView(), frame);
    // Called after the view is in place, so the controller lays out its contents at the drawer's
    // present size. The outline height follows, and needs _mode to be shapes already.
    _shapeController->drawerResized();
    setOutlineHeightFromPreferences();
}

void RBDrawerController::enterKitsMode(const QRectF& frame)
{
    _elementsButton->setComponentImageString(RBDrawerTabOnLook);
    if (!_vellumarkController) {
        _vellumarkController = std::make_unique<YTVellumarkController>();
        _vellumarkController->setGraphicBuilder(this);
        _vellumarkController->showPreviewButton();
        auto& defaults = platform::UserDefaults::standardUserDefaults();
        // The check happens once: the flag is set whether or not an import was needed, so sample
        // kits the user removes later are not brought back from here.
        if (!defaults.boolForKey(SkipKitCheckKey)) {
            if (!QFileInfo::exists(sampleKitCheckPath()))
                platform::RunLoop::mainRunLoop().performAfterDelay(
                    this, [this] { importLabeloraKits(); }, 1.0);
            defaults.setBool(true, SkipKitCheckKey);
        }
    }
    addContentView(_vellumarkController->view(), frame);
}

void RBDrawerController::enterPhotosMode(const QRectF& frame)
{
    _iPhotoButton->setComponentImageString(RBDrawerTabOnLook);
    const bool firstEntry = !_iPhotoController;
    if (firstEntry) {
        _iPhotoController = std::make_unique<RBClipArtController>(2);
        _iPhotoController->setEditController(_editController);
    }
    addContentView(
        _iPhotoController->view(), QRectF(frame.x(), frame.y(), frame.width(), frame.height() - 16));
    _iPhotoController->drawerResized();
    if (firstEntry) {
        // repaint draws at once, while update would wait for the event loop; the drawer thus shows
        // its new state before the loading calls below.
        _mainView->repaint();
        if (!RBiPhotoIntegrator)
            RBiPhotoIntegrator = std::make_unique<QKiPhotoIntegration>();
        platform::log(platform::LogLevel::Notice, RBiPhotoIntegrator->description());
        _iPhotoController->cleanupAfterLoading();
        _iPhotoController->tableViewSelectionDidChange();
        _iPhotoController->processSearchStr();
    }
}

void RBDrawerController::setOutlineHeightFromPreferences()
{
    if (_okToSetOutlineHeightFromPrefs && _mode == ShapesMode && _shapeController)
        _shapeController->setOutlineHeightFromPrefs(OutlineHeightKey);
}

// Repeats the loading steps of the first entry, in the same order. Before photos have been opened
// there is nothing to reload.
void RBDrawerController::reloadiPhotoLibrary()
{
    if (!_iPhotoController)
        return;
    _iPhotoController->cleanupAfterLoading();
    _iPhotoController->tableViewSelectionDidChange();
    _iPhotoController->processSearchStr();
}

// Ignored until the kits tab has been opened once, as this call does not make the browser itself.
void RBDrawerController::importVellumark(const QString& path, qint64 currentIndex, qint64 numFiles)
{
    if (_vellumarkController)
        _vellumarkController->importVellumark(path, currentIndex, numFiles, true);
}

void RBDrawerController::selectVellumarkImageType(const QString& type)
{
    if (_vellumarkController)
        _vellumarkController->selectImageType(type);
}

void RBDrawerController::setShiftKeyDown(bool down)
{
    if (_vellumarkController && _mode == KitsMode)
        _vellumarkController->setShiftKeyDown(down);
}

// Shares the space the titles leave equally among the buttons. With titles 40, 30 and 44 in a 240
// wide row, 126 is left and pad is 126 / 3 + 1 = 43: shapes runs from -1 to 82, kits to 155 and
// photos to 242. The added 1 makes up for the integer division, so the last button always reaches
// the row's right edge. If the titles do not fit, pad stays at 2 for three buttons or 1 for two,
// and the row overruns.
RBDrawerController::TabRow RBDrawerController::tabRowLayout(
    double shapes, double kits, double photos, double width, bool kitsShown)
{
    const qint64 s = qint64(shapes);
    const qint64 e = kitsShown ? qint64(kits) : 0;
    const qint64 p = qint64(photos);
    const qint64 n = kitsShown ? 3 : 2;
    const qint64 pad = std::max((qint64(width) - s - e - p) / n + 1, n - 1);
    TabRow row;
    row.shapesX = -1;
    row.shapesWidth = double(s + pad);
    double end = row.shapesX + row.shapesWidth;
    if (kitsShown) {
        row.kitsX = double(s + pad - 1);
        row.kitsWidth = double(e + pad);
        end = row.kitsX + row.kitsWidth;
    }
    row.photosX = end;
    row.photosWidth = double(p + pad);
    return row;
}

void RBDrawerController::drawerResized()
{
    // A hidden kits button drops out of the layout, and the other two share the whole row.
    const bool kitsShown = !_elementsButton->isHidden();
    QWidget* row = _shapesButton->parentWidget();
    const TabRow layout = tabRowLayout(_shapesButton->titleWidth(), _elementsButton->titleWidth(),
        _iPhotoButton->titleWidth(), double(row->width()), kitsShown);
    const int y = _shapesButton->y();
    const int height = _shapesButton->height();
    _shapesButton->setGeometry(int(layout.shapesX), y, int(layout.shapesWidth), height);
    if (kitsShown)
        _elementsButton->setGeometry(int(layout.kitsX), y, int(layout.kitsWidth), height);
    _iPhotoButton->setGeometry(int(layout.photosX), y, int(layout.photosWidth), height);
    // The content view follows the drawer's size.
    if (QWidget* content = contentView()) {
        const QRectF frame = _mode == PhotosMode ? photosFrame(contentFrame()) : contentFrame();
        content->setGeometry(platform::frameFromYUp(frame, _mainView->height()).toRect());
    }
    // Both are told even when their view is not showing, and only after the content view has its
    // new frame.
    if (_shapeController)
        _shapeController->drawerResized();
    if (_iPhotoController)
        _iPhotoController->drawerResized();
    _helpText->setGeometry(platform::frameFromYUp(helpTextFrame(), _mainView->height()).toRect());
    // Converted to QRectF because its right() is x plus width; QRect's right() is one less.
    const QRectF help = _helpText->geometry();
    _reloadPhotosButton->setGeometry(int(help.right()) + 8, int(help.y()), 62, int(tabHeight));
}

QString RBDrawerController::sampleKitCheckPath()
{
    // The first name decides which file the once-only check looks for, so reordering the list
    // changes that check.
    return YTLibraryPath + QStringLiteral("/Kits/") + sampleKitNames().first() + QStringLiteral(".vellumark");
}

// Each name is a resource name, and the first is also a file name in the library. The alert in
// importLabeloraKits says four in words, so a change in the number of kits needs a change there.
QStringList RBDrawerController::sampleKitNames()
{
    return { QStringLiteral("Labelora Papers"), QStringLiteral("Zivariv Orever"),
        QStringLiteral("Rezuder Adezuz"), QStringLiteral("Tivarel Stamps") };
}

void RBDrawerController::importLabeloraKits()
{
    if (!_vellumarkController)
        return;
    const QStringList names = sampleKitNames();
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString path
            = platform::Bundle::mainBundle().pathForResource(names[i], QStringLiteral("vellumark"));
        if (path.isEmpty()) {
            platform::logWarning(
                QStringLiteral("The sample kit %1 is missing from the resources.").arg(names[i]));
            // The index still counts the skipped kit: with the second missing, the browser is
            // given 0, 2 and 3 out of 4.
            continue;
        }
        _vellumarkController->importVellumark(path, i, names.size(), false);
    }
    platform::Alert alert;
    alert.setMessageText(
        RBDialogString(QStringLiteral("Four sample kits have been added to your Vellumark Library.")));
    alert.setInformativeText(RBDialogString(QStringLiteral(
        "You can use the images in these kits to design labels, envelopes and other documents.")));
    alert.addButtonWithTitle(RBDialogString(QStringLiteral("OK")));
    RBEditorHost* host = _editController ? _editController->windowController() : nullptr;
    alert.beginSheetModalForWindow(host ? host->window() : nullptr, [](qint64) {});
}

// Makes one graphic per path, in the order given. The role applies to every picture of the call,
// not just the first, and paper wins if both flags are set.
RBLayer RBDrawerController::kitImages(
    const QStringList& paths, const QStringList& imageSizes, bool isPaper, bool isQuickPage)
{
    RBLayer images;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        auto image = std::make_shared<RBImage>();
        image->setLazyImagePath(paths[i]);
        // value(i) tolerates a size list shorter than the paths, where indexing would run out of
        // range.
        image->setBoundsNoOtherChanges(QRectF(QPointF(0, 0), platform::sizeFromString(imageSizes.value(i))));
        if (isPaper)
            image->setSpecialImageType(RBImage::KitPaperImage);
        else if (isQuickPage)
            image->setSpecialImageType(RBImage::QuickPageImage);
        images.append(image);
    }
    return images;
}

void RBDrawerController::insertVellumarkFiles(
    const QStringList& paths, const QStringList& imageSizes, bool isPaper, bool isQuickPage)
{
    if (!_editController || paths.isEmpty())
        return;
    RBGraphicView* view = _editController->selectedGraphicView();
    if (!view)
        return;
    const QList<RBGraphicRef> selected = view->selectedGraphics(false);
    // One picture chosen while a single placeholder is selected fills that placeholder. Two
    // pictures, or two selected graphics, fall through to a plain insertion. The sizes and the
    // paper and quick page flags play no part in the replacement.
    if (selected.size() == 1 && selected.front()->isPlaceholder() && paths.size() == 1) {
        view->replacePlaceholderGraphic(
            selected.front(), QImage(), paths.front(), view->visiblePartOfPage().center());
        view->nameChangeUndoAction(QStringLiteral("Replace Placeholder Image"));
        return;
    }
    const RBLayer images = kitImages(paths, imageSizes, isPaper, isQuickPage);
    _editController->deselectAll();
    if (images.size() == 1)
        _editController->insertGraphic(images.front(), false);
    else
        _editController->insertGraphics(images, false);
}

// Builds its graphics with kitImages just as an insertion does, but needs no edit controller and
// leaves the design alone. The type is written only if the caller passes a pointer for it.
QByteArray RBDrawerController::pasteboardDataForFiles(const QStringList& paths, const QStringList& imageSizes,
    QString* pasteboardType, bool isPaper, bool isQuickPage)
{
    if (pasteboardType)
        *pasteboardType = RBOldGraphicsPboardType;
    return RBDocument::dataForGraphics(kitImages(paths, imageSizes, isPaper, isQuickPage));
}
