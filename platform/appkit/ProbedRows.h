// A widget that draws items of its own (not an item view) lists them for the
// widget probe as rows: what each says, where it is and whether it is selected.
#pragma once

#include <QList>
#include <QRect>
#include <QString>

namespace platform {

struct ProbedRow {
    QString text;
    // In the widget's coordinates.
    QRect rect;
    bool selected = false;
};

class ProbedRows {
public:
    virtual ~ProbedRows() = default;
    // The items drawn now.
    virtual QList<ProbedRow> probedRows() const = 0;
};

} // namespace platform
