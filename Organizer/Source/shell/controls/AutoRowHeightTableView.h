// A table whose rows are as tall as the tallest wrapped text of their cells.
// It is its own delegate and passes everything else on to the delegate it is
// given. Above 1000 rows it measures nothing and takes the given delegate's
// heights or its fixed row height.
#pragma once

#include "platform/appkit/TableView.h"

class AutoRowHeightTableColumn;

class AutoRowHeightTableView : public platform::TableView, private platform::TableViewDelegate {
    Q_OBJECT
public:
    static constexpr int measuredRowLimit = 1000;

    explicit AutoRowHeightTableView(QWidget* parent = nullptr);

    // Keeps the delegate and puts the table itself in between.
    void setDelegate(platform::TableViewDelegate* delegate) override;
    platform::TableViewDelegate* keptDelegate() const { return _mDelegate; }

    // Columns must be AutoRowHeightTableColumns.
    void addAutoRowHeightColumn(std::unique_ptr<AutoRowHeightTableColumn> column);

    void reloadData() override;
    // Resets every column and sizes all rows again, as after loading.
    void awakeFromNib();

private:
    void resetAllColumns();
    AutoRowHeightTableColumn* autoColumn(platform::TableColumn* column) const;

    // The delegate calls, answered here and passed on.
    void willDisplayCell(
        platform::TableView*, platform::CellDisplay& cell, platform::TableColumn* column, int row) override;
    bool shouldSelectRow(platform::TableView*, int row) override;
    bool shouldEditTableColumn(platform::TableView*, platform::TableColumn* column, int row) override;
    void didClickTableColumn(platform::TableView*, platform::TableColumn* column) override;
    void mouseDownInHeaderOfTableColumn(platform::TableView*, platform::TableColumn* column) override;
    void tableViewColumnDidMove(platform::TableView*, int oldColumn, int newColumn) override;
    void tableViewColumnDidResize(platform::TableView*, platform::TableColumn* column) override;
    void tableViewSelectionDidChange(platform::TableView*) override;
    std::optional<double> heightOfRow(platform::TableView*, int row) override;
    QString toolTipForCell(platform::TableView*, platform::TableColumn* column, int row) override;
    QAbstractItemDelegate* dataCellForRow(
        platform::TableView*, platform::TableColumn* column, int row) override;
    int tableViewValidateDrop(platform::TableView*, const QMimeData& data, int row) override;
    bool tableViewAcceptDrop(platform::TableView*, const QMimeData& data, int row) override;
    bool tableViewWriteRows(
        platform::TableView*, const QList<int>& rows, platform::Pasteboard& pasteboard) override;

    platform::TableViewDelegate* _mDelegate = nullptr;
};
