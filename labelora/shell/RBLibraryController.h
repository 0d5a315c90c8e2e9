// A graphics library drawer: the collection list above the thumbnail grid of
// a library store, with the commands that add and delete collections and
// entries. The favourites drawer is this class over "Favorites" in the
// application-support folder; the shapes library derives from it. Its jobs
// live in files of their own: the store and entries here, the grid, and the
// drawer's views and commands.
#pragma once

#include "labelora/canvas/RBEditorDrawer.h"
#include "labelora/model/RBGraphicsStore.h"
#include "labelora/shell/RBLibraryStore.h"

#include "platform/foundation/NotificationCenter.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>

class QDialog;
class QLineEdit;
class QMimeData;
class QSlider;
class QSplitter;
class QAbstractButton;
class QTreeWidget;
class QScrollArea;
class RBLibraryMatrix;

extern const QString RBRefreshLibraryMatrix; // "RBRefreshLibraryMatrix"
extern const QString RBGraphicAddedToFavorites; // "RBGraphicAddedToFavorites"

class RBLibraryController : public QObject, public RBEditorDrawer {
public:
    // Loads the collections (opening the store) and makes the drawer's views.
    explicit RBLibraryController(const QString& nibName);
    ~RBLibraryController() override;

    // ---- RBEditorDrawer ----
    QWidget* mainView() const override;
    void setEditController(RBEditController* editor) override;
    void setOutlineHeightFromPrefs(const QString& key) override;

    // ---- What a library overrides ----
    virtual void importOldLibraries();
    virtual QString libraryPath() const;
    virtual bool isResourceLibrary() const { return false; }
    virtual QString defaultCollectionName() const;
    QString collectionDescription() const;
    // The text of a key of the string table "Library drawer".
    static QString libraryString(const QString& key);
    virtual QString preferenceKeyOfType(int type) const;
    virtual std::optional<RBLayer> graphicsForCell(qint64 position);
    // The least height of the collection list while the divider is dragged.
    virtual int collectionListMinimumHeight() const { return 27; }

    // ---- Store ----
    RBLibraryStore& store() { return _store; }
    // The error that kept the store from opening, when it did not.
    const std::optional<platform::Error>& storeError() const { return _storeError; }
    bool saveChanges();
    void loadCollections();
    RBStoredObjectRef addCollectionWithName(const QString& name);
    RBStoredObjectRef categoryForRow(qint64 row);
    // The collection or category shown at the row of the collection list.
    RBStoredObjectRef itemAtRow(qint64 row) const
    {
        return row >= 0 && row < _rowItems.size() ? _rowItems.at(row) : nullptr;
    }
    void loadObjects();
    qint64 graphicCount() const { return _objects.size(); }
    const QList<RBStoredObjectRef>& objects() const { return _objects; }
    const QList<QImage>& thumbnails() const { return _thumbnails; }
    const QList<QString>& names() const { return _names; }
    const QList<RBStoredObjectRef>& collections() const { return _collections; }
    // Where additions go: the selected cell, else after the last entry.
    qint64 insertionPosition() const;
    void adjustIndexesGreaterThanOrEqualTo(
        qint64 position, const RBStoredObjectRef& category, bool increment);
    void addGraphics(const RBLayer& graphics, const RBStoredObjectRef& category, bool groupGraphics);
    // Answers how many files were skipped.
    qint64 addImageFiles(const QStringList& paths, const RBStoredObjectRef& category, bool copyFiles);
    void addImageFilesToLibrary(const QStringList& paths, bool copyFiles);
    void makeNewGraphicsFromPasteboard(const QMimeData* data, qint64 index);
    void makeNewImageFromPasteboard(const QMimeData* data, qint64 index);
    void moveGraphicAtIndex(qint64 from, qint64 to);
    QImage createImageFromGraphics(const RBLayer& graphics, bool createSimpleDragImage) const;
    double documentZoomFactor() const;
    QRectF topPageRect() const;
    RBEditController* editController() const { return _editController; }

    // ---- Grid ----
    RBLibraryMatrix* libraryMatrix() const { return _libraryMatrix; }
    void drawerResized();
    void refreshMatrix();
    void adjustNumColumns(bool reset);
    void adjustNumCellsInMatrix(bool reset);
    void populateMatrixCells();
    // The zoom slider's action: square cells of its value.
    using RBEditorDrawer::setZoomFactor;
    void setZoomFactor(QSlider* sender);
    void enableMinusButton(bool enable);
    void processDoubleClickAtRow(qint64 row, qint64 column);
    // How many columns of cells of width w fit into avail points, starting
    // from n, and the horizontal spacing that spreads them.
    static qint64 fittingColumns(double avail, qint64 n, double w);
    static double columnSpacing(double avail, qint64 n, double w);
    // Rows for the entries: one more than full rows, so a drop can append.
    static qint64 rowsForEntries(qint64 count, qint64 columns)
    {
        return columns > 0 ? count / columns + 1 : 0;
    }

    // ---- Drawer views and commands ----
    QTreeWidget* collectionsOutline() const { return _collectionsOutline; }
    QSplitter* splitView() const { return _splitView; }
    QScrollArea* matrixScrollView() const { return _scrollView; }
    qint64 selectedRow() const;
    void selectRow(qint64 row);
    void reloadOutline();
    void outlineItemExpandedOrCollapsed();
    void outlineViewSelectionDidChange();
    void setCollectionNameAtRow(qint64 row, const QString& name);
    void plusCollectionAction();
    // Tag 1 adds the collection named in the sheet; every tag closes it.
    void nameSheetDidEnd(int tag);
    QLineEdit* collectionNameField() const { return _collectionNameField; }
    void minusCollectionAction();
    void plusGraphicAction();
    // Return code 1 adds the files, copying them with choice 0.
    void openPanelDidEnd(const QStringList& paths, int returnCode, int choice);
    void minusGraphicAction();
    QAbstractButton* minusButton() const { return _minusButton; }
    QAbstractButton* plusButton() const { return _plusButton; }
    QAbstractButton* minusCollectionButton() const { return _minusCollectionButton; }
    QSlider* zoomSlider() const { return _zoomSlider; }
    void splitViewDidResizeSubviews();

protected:
    // For a derived library, which calls initWithNibNamed itself.
    struct Deferred { };
    explicit RBLibraryController(Deferred);
    void initWithNibNamed(const QString& nibName);
    virtual void awakeFromNib();
    void commonAwakeFromNib();
    // Made from the interface file's name: every view field.
    void loadInterface(const QString& nibName);

    QWidget* window() const;
    void presentStoreError(const platform::Error& error) const;

    std::unique_ptr<QWidget> _mainView;
    // Null once a parent the view was placed in has destroyed it.
    QPointer<QWidget> _mainViewAlive;
    QSplitter* _splitView = nullptr;
    QTreeWidget* _collectionsOutline = nullptr;
    QLineEdit* _collectionNameField = nullptr;
    QAbstractButton* _minusCollectionButton = nullptr;
    QAbstractButton* _plusCollectionButton = nullptr;
    RBLibraryMatrix* _libraryMatrix = nullptr;
    QScrollArea* _scrollView = nullptr;
    QAbstractButton* _minusButton = nullptr;
    QAbstractButton* _plusButton = nullptr;
    QSlider* _zoomSlider = nullptr;
    QPointer<QDialog> _nameSheet;
    RBEditController* _editController = nullptr;

    RBLibraryStore _store;
    std::optional<platform::Error> _storeError;
    QList<RBStoredObjectRef> _collections;
    QList<RBStoredObjectRef> _objects;
    QList<QImage> _thumbnails;
    QList<QString> _names;
    bool _importOldLibraries = false;
    bool _saveOutlineHeightToPrefs = false;
    bool _ignoreDrawerResizedMessages = false;
    bool _storeOpened = false;
    platform::ScopedObserver _observer;
    QList<int> _lastSplitterSizes;
    // The items of the collection list's rows, as shown.
    QList<RBStoredObjectRef> _rowItems;

private:
    void openStore();
};
