// The text library drawer: reusable text objects kept in the "Text Library"
// store, listed in their own fonts; a double-click inserts a copy, rows drag
// into a design or to another place in the list, and text objects dragged
// from a design are added.
#pragma once

#include "labelora/canvas/RBEditorDrawer.h"
#include "labelora/model/RBGraphicsStore.h"

#include "platform/store/ObjectContext.h"

#include <QString>

#include <memory>

class QAbstractTableModel;
class QFont;
class RBTextDrawerTableView;

namespace platform {
class Pasteboard;
}

class RBTextDrawerController : public RBEditorDrawer {
public:
    RBTextDrawerController();
    ~RBTextDrawerController() override;
    RBTextDrawerController(const RBTextDrawerController&) = delete;
    RBTextDrawerController& operator=(const RBTextDrawerController&) = delete;

    QWidget* mainView() const override;
    void setEditController(RBEditController* editor) override;
    void setZoomFactor(double zoom) override;

    static QString libraryPath();
    platform::ObjectContext* managedObjectContext();
    bool saveChanges();
    void loadObjects();
    const platform::StoredObjectList& objects() const { return _objects; }
    RBGraphicRef textObjectForObject(const std::shared_ptr<platform::StoredObject>& entry) const;
    void doubleClickAction();
    void deleteTextAtIndex(qint64 row);

    // Table data source.
    qint64 numberOfRowsInTableView() const { return _objects.size(); }
    double heightOfRow(qint64 row) const;
    // The row's text, its font capped at 72 points, shortened to the width.
    QString objectValueForRow(qint64 row, double columnWidth, QFont* font) const;
    bool writeRowsWithIndexes(const QList<qint64>& rows, platform::Pasteboard& pasteboard);
    // Qt::MoveAction, Qt::CopyAction or Qt::IgnoreAction.
    Qt::DropAction validateDrop(const platform::Pasteboard& pasteboard, bool onRow) const;
    bool acceptDrop(const platform::Pasteboard& pasteboard, qint64 row);

    RBTextDrawerTableView* tableView() const { return _tableView; }
    double zoomFactor() const { return _zoomFactor; }

    // The drag pasteboard's type of a row dragged inside the table.
    static const QString TextTablePboardType; // "RBTextTablePboardType"
    // Moves the entry at from before row to, and numbers every entry by its place.
    static void reorder(platform::StoredObjectList& entries, qint64 from, qint64 to);

private:
    void awakeFromNib();
    void reloadTable();

    std::unique_ptr<QWidget> _mainView;
    RBTextDrawerTableView* _tableView = nullptr;
    QAbstractTableModel* _tableModel = nullptr;
    RBEditController* _editController = nullptr;
    double _zoomFactor = 1.0;
    std::shared_ptr<platform::PersistentStore> _persistentStoreCoordinator;
    std::unique_ptr<platform::ObjectContext> _managedObjectContext;
    bool _storeTried = false;
    platform::StoredObjectList _objects;
};
