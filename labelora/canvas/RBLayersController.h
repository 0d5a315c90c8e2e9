// The layers palette: a floating window listing the layers of a design,
// topmost first (row r shows layer n - r - 1), that adds, duplicates, merges,
// deletes, shows, hides, chooses and reorders them. Every change goes to the
// document and registers its inverse with the document's undo manager. The
// application has one palette, made on first use (a factory may stand in for
// it); it follows the document and editor it was last handed, and forgets
// them when they go.
#pragma once

#include "labelora/model/RBGraphicsStore.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;
class RBDocument;
class RBEditController;
class RBPopUpImageButton;

namespace platform {
class Document;
class Pasteboard;
class UndoManager;
}

// Carries a dragged row of the palette's table: the row number as text.
extern const QString RBLayerPboardType; // "RBLayerPboardType"

class RBLayersController {
public:
    // The commands waiting for the name sheet.
    enum CommandTag : qint64 { NewLayerCommand = 0, NewLayerWithSelectionCommand = 1, DuplicateLayerCommand = 2 };
    // The items of the action pop-up.
    enum ActionTag : qint64 { NewLayerWithSelectionTag = 1, DuplicateLayerTag = 2, MergeDownTag = 3 };

    RBLayersController();
    virtual ~RBLayersController();
    RBLayersController(const RBLayersController&) = delete;
    RBLayersController& operator=(const RBLayersController&) = delete;

    // Neither is owned; null forgets them. The document's table is reloaded
    // and row 0 selected.
    virtual void setDocument(RBDocument* document);
    virtual void setEditController(RBEditController* editor);
    virtual RBEditController* editController() const;
    RBDocument* document() const;
    virtual void showWindow();
    virtual bool windowIsVisible() const;
    // Reloads the table and selects the row of the document's selected layer.
    virtual void update();
    // Selects the table row of the document's selected layer.
    virtual void updateLayerTableSelection();

    QWidget* window() const { return _window.get(); }
    QTableWidget* layersTable() const { return _layersTable; }
    QDialog* nameSheet() const { return _nameSheet; }
    QLineEdit* nameText() const { return _nameText; }
    QPushButton* deleteLayerButton() const { return _deleteLayerButton; }
    RBPopUpImageButton* actionButton() const { return _actionButton; }

    // ---- Actions ----
    void newLayerAction();
    void deleteLayerAction();
    void actionButtonAction(qint64 tag);
    // OK has the tag 1; any other tag cancels.
    void dismissNameSheetAction(qint64 tag);
    void visibilityCheckboxAction(qint64 row);
    // Merge Down (tag 3) only above layer 0; every other item.
    bool validateMenuItem(qint64 tag) const;
    platform::UndoManager* windowWillReturnUndoManager() const;

    // ---- Undoable operations ----
    void insertLayerWithName(const QString& name, qint64 index, const std::optional<RBLayer>& graphics);
    void deleteLayerAtIndex(qint64 index);
    void moveLayerAtIndex(qint64 from, qint64 to);
    void showLayerAtIndex(qint64 index, bool show);

    // ---- Table data source and delegate ----
    qint64 numberOfRows() const;
    qint64 layerForRow(qint64 row) const { return numberOfRows() - row - 1; }
    qint64 selectedRow() const;
    void selectRow(qint64 row);
    void tableViewSelectionDidChange();
    // Only the first row counts; the bottom row (layer 0) is not dragged.
    bool writeRows(const QList<qint64>& rows, platform::Pasteboard& pasteboard) const;
    // Drops go only above a row that exists.
    bool validateDrop(qint64 row, bool above) const;
    bool acceptDrop(const platform::Pasteboard& pasteboard, qint64 row, bool above);

    using Factory = std::function<std::unique_ptr<RBLayersController>()>;
    static void setFactory(Factory factory);
    // Makes the palette when there is none: the installed factory's, else this class.
    static RBLayersController* makeSharedPalette();
    // Destroys the palette (at quit).
    static void releaseSharedPalette();

private:
    void awakeFromNib();
    void reloadData();
    void nameUndoAction(const QString& name) const;
    void deselectAllInEditor() const;
    void updateEditorLayerPopup() const;
    void redrawEditorCanvases() const;
    void mergeDown();
    void beginNameSheet(qint64 command);

    std::unique_ptr<QWidget> _window;
    QTableWidget* _layersTable = nullptr;
    QDialog* _nameSheet = nullptr;
    QLineEdit* _nameText = nullptr;
    RBPopUpImageButton* _actionButton = nullptr;
    QPushButton* _newLayerButton = nullptr;
    QPushButton* _deleteLayerButton = nullptr;
    // Guarded: a document closed under the palette is forgotten.
    RBDocument* _theDocument = nullptr;
    std::weak_ptr<platform::Document> _documentGuard;
    bool _documentIsShared = false;
    QPointer<RBEditController> _editController;
    qint64 _commandTag = NewLayerCommand;
    qint64 _selectedRowIndex = -1;
    bool _reloading = false;
};

// The one layers palette, or null.
extern RBLayersController* RBLayersPaletteController;
