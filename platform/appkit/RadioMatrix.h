// A column of radio buttons of which one row is selected, with one action
// for a click on any row.
#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class QButtonGroup;

namespace platform {

class RadioMatrix : public QWidget {
public:
    RadioMatrix(const QStringList& titles, QWidget* parent = nullptr);

    qint64 numberOfRows() const;
    // -1 when none is selected.
    qint64 selectedRow() const;
    // A row outside the matrix selects nothing and keeps the selection.
    void selectCellAtRow(qint64 row);
    // Run after a click changed or kept the selection.
    void setAction(std::function<void(RadioMatrix*)> action) { _action = std::move(action); }
    // Clicks the row as the user would.
    void performClickOnRow(qint64 row);

private:
    QButtonGroup* _group;
    std::function<void(RadioMatrix*)> _action;
};

} // namespace platform
