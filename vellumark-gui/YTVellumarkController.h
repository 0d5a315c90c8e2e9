// The kit library browser's controller. Here: the kit library store, the
// import of kit packages into the library folder, the rebuild that keeps the
// store in step with that folder, deleting kits to the Trash, the queries
// and search behind the browser's lists and grids, and the browser's modes
// with the data source of its lists.
#pragma once

#include "platform/foundation/Error.h"
#include "platform/store/ObjectContext.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

class QKProgressWindow;
class VellumarkFile;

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

// The browser's lists, told apart by the one data source that serves them.
enum class YTTableView { Home, Intermediate, Colors, Delete, KitInfo };

// Orders two texts ignoring case: the sort of every list of texts.
int stringComparison(const QString& a, const QString& b);

class YTVellumarkController : public QObject {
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

private:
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
