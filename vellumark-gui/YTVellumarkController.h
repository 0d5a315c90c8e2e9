// The kit library browser's controller. Here: the kit library store, the
// import of kit packages into the library folder, the rebuild that keeps the
// store in step with that folder, deleting kits to the Trash, the queries
// and search behind the browser's lists and grids, the browser's modes with
// the data source of its lists, its grids with drag and copy, its views
// (the interface "Vellumarks"), the previews and the kit info sheet.
#pragma once

#include "vellumark-gui/YTVellumarkGraphicBuilderDelegate.h"

#include "frameworks/QKAppKit/QKCoverFlowView.h"
#include "platform/appkit/ImageBrowserDataSource.h"
#include "platform/appkit/ImageBrowserDelegate.h"
#include "platform/foundation/Error.h"
#include "platform/store/ObjectContext.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <utility>

class QAbstractButton;
class QAction;
class QDialog;
class QKCompImageButton;
class QKImageButton;
class QKPointyUtilityWindow;
class QLabel;
class QMenu;
class QPushButton;
class QSlider;
class QTableView;
class QTextEdit;
class QWidget;
class QKProgressWindow;
class VellumarkFile;
class YTContentView;
class YTImageBrowserView;
class YTPathControl;
class YTTableModel;

namespace platform {
class AttachedWindow;
class ImageBrowserView;
class Pasteboard;
class SearchField;
class SegmentedControl;
} // namespace platform

using YTKitList = platform::StoredObjectList;
using YTRecord = std::shared_ptr<platform::StoredObject>;

// User defaults of the host's domain.
extern const QString LastImportString; // "LastImportString"
extern const QString DisableDeleteConfirmation; // "DisableDeleteConfirmation"
extern const QString MatchPrimaryColor; // "MatchPrimaryColor"

// Posted on the default centre after every mode switch, object the controller.
extern const QString YTModeChangedNotification; // "Vellumark Mode Changed"
// Set while the kits grid shows artists (mode 4): cells show artist pictures.
extern bool YTShowAuthorKits;
// Set while the host reports the shift key held: kits show their artist
// picture, images their detailed thumbnail.
extern bool YTShiftKeyIsDown;
// The TIFF form of the bundle image "AllKits", made when a controller is made.
extern QByteArray YTAllKitsImageData;
// Posted after every selection change and every double-click in the graphics grid.
extern const QString YTGraphicSelectionChangedNotification; // "Vellumark Graphic Selection Changed"
extern const QString YTGraphicsWereDoubleClickedNotification; // "Vellumark Graphics Were Double Clicked"
// Zoom slider values of the two grids (1 to 2; absent or 0 means 1.5).
extern const QString YTZoomSettingK; // "YTZoomSettingK"
extern const QString YTZoomSettingG; // "YTZoomSettingG"

// Layout constants for hosts.
extern const double kMinCellSize; // 40
extern const double kMaxKitsCellSize; // 512
extern const double kMaxGraphicsCellSize; // 256
extern const double kImageBrowserMargins; // 6
extern const double kActionButtonWidth; // 42
extern const double kActionButtonGap; // 8
extern const double kStandardSearchFieldWidth; // 250

// The browser's lists, told apart by the one data source that serves them.
enum class YTTableView { Home, Intermediate, Colors, Delete, KitInfo, KitHistory };

// Orders two texts ignoring case: the sort of every list of texts.
int stringComparison(const QString& a, const QString& b);

class YTVellumarkController : public QObject,
                              public platform::ImageBrowserDataSource,
                              public platform::ImageBrowserDelegate,
                              public QKCoverFlowViewDataSource {
    Q_OBJECT

public:
    // Creation: the colour names, the verify flag and the library folders.
    // The store is opened on first use.
    explicit YTVellumarkController(QObject* parent = nullptr);
    ~YTVellumarkController() override;

    // The store.
    QString libraryPath() const;
    std::shared_ptr<const platform::ObjectModel> managedObjectModel();
    std::shared_ptr<platform::PersistentStore> persistentStoreCoordinator();
    // Nullptr when no store could be opened.
    platform::ObjectContext* managedObjectContext();
    bool saveChanges();

    // Import.
    void importVellumarks(const QStringList& paths);
    void importVellumark(const QString& path, qint64 currentIndex, qint64 numFiles, bool displayConfirmation);
    // Reads the kit and makes its records, unsaved until the batch ends;
    // copies the package first (under a hidden name) when a source is given.
    // False when the kit cannot be imported.
    bool importVellumarkAtPath(const QString& sourcePath, const QString& libraryKitPath, bool showProgress,
        qint64 currentIndex, qint64 numFiles);
    // Deletes the records of the kits with that identifier (equality, not a
    // pattern) from the context and answers their folders, which go only
    // once the change is saved.
    QStringList deleteDuplicateKitWithUID(const QString& uid);
    void openPanelDidEnd(const QStringList& paths, qint64 returnCode);
    // The rebuild: the kits again when the store changed.
    YTKitList verifyAllKits(const YTKitList& kits);

    // Delete.
    void deleteVellumarkAction();
    // From the Delete button (true) or any other button of the delete sheet.
    void deleteSheetAction(bool fromDeleteButton);
    void deleteSelectedKits();
    void deleteSheetDidEnd(bool suppressionButtonOn, qint64 returnCode);
    // The delete sheet's check box of the kit at the row.
    void setKitSelectedForDelete(qsizetype row, bool selected);
    const YTKitList& allKitsArray() const { return _allKitsArray; }

    // Modes: the only way the mode changes. Loading releases what the new
    // mode does not keep and loads its content.
    void switchToMode(qint64 mode, qint64 fromMode, bool loadDataForNewMode);
    void loadDataForMode(qint64 mode, qint64 prevMode);
    qint64 mode() const { return _mode; }
    static bool isKitGridMode(qint64 mode);
    static bool isListMode(qint64 mode);
    static bool isGraphicsMode(qint64 mode);
    // The count under the visible grid: "1 item" or "%d items".
    void updateItemCount();
    const QString& itemCountTextK() const { return _itemCountTextK; }
    const QString& itemCountTextG() const { return _itemCountTextG; }

    // The data source and delegate of every list.
    qsizetype numberOfRowsInTableView(YTTableView table) const;
    // The column "checkbox" of the delete and kit info lists holds the kit's flag.
    QVariant tableViewObjectValue(YTTableView table, const QString& column, qsizetype row) const;
    // Only in the delete list: flips the row's flag, whatever value is given.
    void tableViewSetObjectValue(YTTableView table, qsizetype row);
    // The name of the bundle image beside the row, or the empty string.
    QString tableViewImageName(YTTableView table, qsizetype row) const;
    bool tableViewShouldSelectRow(YTTableView table, qsizetype row) const;
    // Moves on to the next mode by the row chosen; -1 is no selection.
    void tableViewSelectionDidChange(YTTableView table, qsizetype row);
    // Whether the delete sheet's Delete button is enabled.
    bool deleteButtonEnabled() const;

    // Queries.
    YTKitList allKits();
    YTKitList allKitsSortedBy(const QString& attribute);
    YTKitList insertAllKitsItemInKitsArray(const YTKitList& kits);
    YTKitList allAuthors();
    YTKitList allAuthorsFilteredByWords(const std::optional<QStringList>& words);
    YTKitList allKitsForAuthor(const QString& author, const QString& color, bool primaryColorOnly);
    QStringList typesOfKits();
    QStringList typesInKit(const YTRecord& kit, const QString& author, const QString& kitType,
        const QString& color, bool primaryColorOnly);
    YTKitList filterKitsArray(const YTKitList& kits, const QString& kitType);
    YTKitList filterKitsArray(const YTKitList& kits, const QString& type, const QString& subtype);
    YTKitList lastImportKitsFromArray(const YTKitList& kits);
    platform::StoredObjectList objectsMatchingWords(const QStringList& words, const YTRecord& kit,
        const QString& kitType, const QString& type, const QString& author, const QString& primaryColor,
        const QStringList& secondaryColors, bool matchPrimaryColor, const QString& orientation,
        const QString& paperStyle, const QString& numberOfPictures);
    // The search of the kits grid's or the graphics grid's search field.
    void searchFieldAction(const QString& text);

    // Browsing state, set by the browser's lists and menus.
    const YTRecord& allKitsItem();
    const YTKitList& kitsArray() const { return _kitsArray; }
    const platform::StoredObjectList& objectsArray() const { return _objectsArray; }
    const QStringList& colorNamesArray() const { return _colorNamesArray; }
    const QStringList& namesArray() const { return _namesArray; }
    const YTRecord& selectedKit() const { return _selectedKit; }
    const QString& selectedAuthor() const { return _selectedAuthor; }
    const QString& selectedKitType() const { return _selectedKitType; }
    const QString& selectedType() const { return _selectedType; }
    const QStringList& secondaryColors() const { return _secondaryColors; }
    qint64 kitSizeSelection() const { return _kitSizeSelection; }
    void setSelectedKit(const YTRecord& kit) { _selectedKit = kit; }
    void setSelectedAuthor(const QString& author) { _selectedAuthor = author; }
    void setSelectedKitType(const QString& kitType) { _selectedKitType = kitType; }
    void setSelectedType(const QString& type) { _selectedType = type; }
    const QString& selectedColor() const { return _selectedColor; }
    void setSelectedColor(const QString& color) { _selectedColor = color; }
    void setSecondaryColors(const QStringList& colors) { _secondaryColors = colors; }
    void setImageFilters(
        const QString& orientation, const QString& paperStyle, const QString& numberOfPictures);
    void setKitSizeSelection(qint64 selection) { _kitSizeSelection = selection; }
    bool showLastImport() const { return _showLastImport; }
    void setShowLastImport(bool show) { _showLastImport = show; }
    void setMode(qint64 mode) { _mode = mode; }

    // The view: the interface "Vellumarks", built on first use. Each outlet's
    // widget carries its outlet's name as object name.
    QWidget* view();
    bool isViewLoaded() const { return _view != nullptr; }
    void setView(QWidget* view);
    void mainViewResized();
    // Shows the chain walked so far on the current view's path bar.
    void configurePathControl();
    void pathControlAction(YTPathControl* pathControl);
    // Host calls.
    void setGraphicBuilder(YTVellumarkGraphicBuilderDelegate* builder) { _graphicBuilder = builder; }
    void showPreviewButton();
    void showFreeKitsButtonWithURLString(const QString& address);
    void configureForViewerApp(platform::SearchField* searchField);
    void cleanup();
    void setShiftKeyDown(bool down);
    void selectImageType(const QString& type);
    QStringList selectedImageFilePaths() const;

    // Grids.
    qsizetype numberOfItemsInImageBrowser(platform::ImageBrowserView* browser) override;
    platform::ImageBrowserItem imageBrowserItemAtIndex(
        platform::ImageBrowserView* browser, qsizetype index) override;
    void imageBrowserSelectionDidChange(platform::ImageBrowserView* browser) override;
    void imageBrowserCellWasDoubleClickedAtIndex(
        platform::ImageBrowserView* browser, qsizetype index) override;
    void imageBrowserCellWasRightClickedAtIndex(
        platform::ImageBrowserView* browser, qsizetype index, QMouseEvent* event) override;
    qsizetype numberOfItemsInCoverFlowView(QKCoverFlowView* view) override;
    platform::ImageBrowserItem coverFlowViewItemAtIndex(QKCoverFlowView* view, qsizetype index) override;
    void placeSelectedGraphicsOnPasteboard(platform::Pasteboard& pasteboard);
    QImage thumbnailAtIndex(qsizetype index) const;
    QByteArray imageDataForObjectAtIndex(qsizetype index) const;

    // Controls of the views.
    void zoomSliderAction(QSlider* slider);
    void plusMinusAction(int segment);
    void importVellumarkAction();
    void actionMenuAction(QAction* item);
    void addColorsToMenu(QMenu* menu);
    void removeColorsFromMenu(QMenu* menu);
    void kitSizeMenuAction(QAction* item);
    void primaryColorButtonAction();
    void coverFlowButtonAction();
    void coverFlowChooseAction();
    void coverFlowCancelAction();
    void freeKitsButtonAction();
    const QString& orientationFilter() const { return _orientationStr; }
    const QString& paperStyleFilter() const { return _paperStyleStr; }
    const QString& numberOfPicturesFilter() const { return _numberOfPicturesStr; }

    // Previews beside a cell (frames with their origin in window coordinates).
    void showPreviewForKitAtIndex(qsizetype index, const QRectF& cellFrameW);
    void showPreviewForGraphicAtIndex(qsizetype index, const QRectF& cellFrameW);
    // Sizes the preview view for a picture imageHeight high on the screen of
    // the controller's window; fills the point and the remembered point and
    // answers the side.
    int resizePreviewView(QWidget* previewView, QWidget* previewImageView, const QRectF& cellFrameW,
        QPointF* windowPoint, QPointF* origPoint, double imageHeight);
    void closePreviewWindow();
    platform::AttachedWindow* previewWindow() const;
    void kitLinkAction();
    // The kit info sheet.
    void vellumarkInfoAction();
    void kitInfoSheetAction();
    void loadKitInfoAtIndex(qsizetype index);
    // Tag 1 opens the designer's address, any other the owner's.
    void openURL(int tag);

protected:
    // Follows the frame of the view.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void clearSelections();
    std::optional<QByteArray> readContents(const QString& packagePath, platform::Error* error);
    struct YTPendingKit {
        QString name;
        QString wantedPath;
        QString hiddenCopy;
        QString uuid;
        YTRecord kit;
        platform::StoredObjectList objects;
    };
    // Saves the kits read in this batch in one transaction and places their
    // copies; answers the folder names placed (none when the save failed).
    QStringList placePendingKits();
    void dropPendingKit(const YTPendingKit& pending);
    void discardPendingKits();
    QString uniqueKitPath(const QString& wanted);
    // The type and subtype a row of a types list stands for: an indented row
    // is a subtype of the embellishments.
    static std::pair<QString, QString> typeAndSubtype(const QString& row);
    std::optional<QStringList> kitsFolderEntries() const;
    void finishImportBatch(bool displayConfirmation);
    void presentError(const platform::Error& error);
    std::optional<platform::Predicate> lastImportCondition() const;
    platform::StoredObjectList fetch(const QString& entity,
        const std::optional<platform::Predicate>& predicate, const QList<platform::SortDescriptor>& sort);

    static QByteArray allKitsTIFFData();
    void loadGraphicsMode(qint64 mode, bool matchPrimary);
    // The interface "Vellumarks" (YTVellumarkControllerInterface.cpp).
    void loadView();
    void awakeFromNib();
    void reloadTable(QTableView* table);
    QWidget* currentContentView() const;
    YTPathControl* currentPathControl() const;
    QMenu* searchMenuTarget() const;
    void setSearchMenu(QMenu* menu);
    void showPreviewWindow(
        QWidget* content, const QRectF& cellFrameW, double imageHeight, const QColor& background);
    void setTagsText(QLabel* field, const QString& tagString);
    // Grids.
    QStringList selectedPathsAndSizes(QStringList* sizes, bool* isPaper, bool* isQuickPage) const;

    // Views and controls (outlets).
    QPointer<QWidget> _view;
    QPointer<YTContentView> _homeView, _kitsView, _colorsView, _intermediateView, _graphicsView;
    QPointer<QPushButton> _freeKitsButton;
    QPointer<QLabel> _itemCountFieldK, _itemCountFieldG;
    QPointer<QTableView> _tableViewH, _tableViewI, _tableViewC;
    QPointer<platform::ImageBrowserView> _imageBrowserK;
    QPointer<YTImageBrowserView> _imageBrowserG;
    QPointer<QKPointyUtilityWindow> _coverFlowWindowK;
    QPointer<QKCoverFlowView> _coverFlowK;
    QPointer<QLabel> _coverFlowKNumberOfKitsTxt;
    QPointer<YTPathControl> _pathControlH, _pathControlK, _pathControlC, _pathControlI, _pathControlG;
    QPointer<QPushButton> _coverFlowButton;
    QPointer<QSlider> _zoomSliderK, _zoomSliderG;
    QPointer<platform::SegmentedControl> _plusMinusControl;
    QPointer<QPushButton> _matchPrimaryColorButtton;
    QPointer<platform::SearchField> _searchFieldK, _searchFieldG;
    QPointer<platform::AttachedWindow> _previewWindow;
    QPointer<QWidget> _previewView;
    QPointer<QLabel> _previewImageView, _previewTitleField, _previewDescriptionField, _previewTagField;
    QPointer<QLabel> _previewNameLabel, _previewDesciptonLabel, _previewTagLabel;
    QPointer<QKImageButton> _previewCloseButton;
    QPointer<QWidget> _previewViewG;
    QPointer<QLabel> _previewImageViewG, _previewTitleFieldG, _previewKitFieldG, _previewTagFieldG;
    QPointer<QLabel> _previewNameLabelG, _previewKitLabelG, _previewTagLabelG;
    QPointer<QKImageButton> _previewCloseButtonG;
    QPointer<QKImageButton> _kitLinkButton;
    QPointer<QMenu> _kitSizeMenu, _actionMenu, _actionMenuPaper, _actionMenuQuickPage;
    QPointer<QDialog> _deleteSheet;
    QPointer<QTableView> _deleteTableView;
    QPointer<QPushButton> _deleteButton;
    QPointer<QDialog> _kitInfoSheet;
    QPointer<QTableView> _kitInfoTableView, _kitHistoryTableView;
    QPointer<QLabel> _kitInfoTagsField, _kitDescription, _kitTypeSize, _designerImageView;
    QPointer<QLabel> _designerName, _designerContactName, _designerURL, _designerEmailAddress,
        _designerPhoneNumber, _designerDescription;
    QPointer<QTextEdit> _designerAddress;
    QPointer<QLabel> _ownerName, _ownerContactName, _ownerURL, _ownerEmailAddress, _ownerPhoneNumber,
        _ownerDescription;
    QPointer<QTextEdit> _ownerAddress;
    // The Open buttons beside the two web sites, enabled only with an address to open.
    QPointer<QPushButton> _designerURLButton, _ownerURLButton;
    QPointer<QLabel> _licenseType, _suggestedRetailPrice, _currency, _copyright;
    QPointer<QTextEdit> _licenseAgreement;
    QPointer<QKCompImageButton> _cfCancelButton, _cfChooseButton;
    QHash<QTableView*, YTTableModel*> _tableModels;

    YTVellumarkGraphicBuilderDelegate* _graphicBuilder = nullptr;
    platform::SearchField* _externalSearchField = nullptr;
    QList<QVariantMap> _releasesArray;
    double _controlMargins = 0;
    bool _centerZoomSliders = false;
    bool _setUpCoverFlowView = false;
    qsizetype _graphicPreviewIndex = 0;
    bool _showFreeKitsButton = false;
    QString _freeKitsULRStr;
    bool _showCoverFlowButton = false;
    // The image the image preview shows, for the kit link.
    YTRecord _graphicPreviewRecord;
    bool _observingViewFrame = false;

    // Store.
    std::shared_ptr<const platform::ObjectModel> _managedObjectModel;
    std::shared_ptr<platform::PersistentStore> _persistentStoreCoordinator;
    std::unique_ptr<platform::ObjectContext> _managedObjectContext;
    bool _storeRequested = false;

    // Browsing state.
    YTRecord _selectedKit;
    QString _selectedKitType;
    QString _selectedType;
    QString _selectedAuthor;
    QString _selectedColor;
    YTKitList _kitsArray;
    QStringList _namesArray;
    platform::StoredObjectList _objectsArray;
    QString _itemCountTextK;
    QString _itemCountTextG;
    qint64 _mode = 0;
    QStringList _colorNamesArray;
    QStringList _secondaryColors;
    YTKitList _allKitsArray;
    YTRecord _allKitsItem;
    QList<bool> _vellumarksSelectedForDelete;
    QString _orientationStr;
    QString _paperStyleStr;
    QString _numberOfPicturesStr;
    bool _verifyKits = true;
    bool _showLastImport = false;
    qint64 _kitSizeSelection = 0;

    // The import batch: the folder names imported, and the kits that were not.
    QString _importFilenameStr;
    QStringList _importFailures;
    qint64 _importedCount = 0;
    QList<YTPendingKit> _pendingKits;
    std::unique_ptr<QKProgressWindow> _progressWindow;
};
