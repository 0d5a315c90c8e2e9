// The selection of one of the document window's two contact tables (groups,
// people): the rows the user selected, in ascending order. The window keeps
// its widget in step with it; the merge reads it.
#pragma once

#include <QList>
#include <QtGlobal>

#include <functional>

class RBContactTable {
public:
    virtual ~RBContactTable() = default;

    const QList<qint64>& selectedRowIndexes() const { return _selectedRows; }
    // The first selected row, -1 without a selection.
    qint64 selectedRow() const { return _selectedRows.isEmpty() ? -1 : _selectedRows.first(); }
    // Negative rows are dropped; the rows are kept sorted and each once.
    void selectRowIndexes(QList<qint64> rows);
    void deselectAll() { _selectedRows.clear(); }

    // The rows changed: the window's widget shows them again.
    virtual void reloadData()
    {
        if (_reloadHandler)
            _reloadHandler();
    }
    // The window's widget, told of every reload.
    void setReloadHandler(std::function<void()> handler) { _reloadHandler = std::move(handler); }

private:
    QList<qint64> _selectedRows;
    std::function<void()> _reloadHandler;
};
