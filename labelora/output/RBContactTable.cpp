// The selection of a contact table.
#include "labelora/output/RBContactTable.h"

#include <algorithm>

// Replaces the selection; sorting must precede unique, which removes only adjacent duplicates: 3,
// -1, 1, 3 becomes 1, 3.
void RBContactTable::selectRowIndexes(QList<qint64> rows)
{
    rows.removeIf([](qint64 row) { return row < 0; });
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    _selectedRows = std::move(rows);
}
