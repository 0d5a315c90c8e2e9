// The sidebar's tasks table: a click into an inactive window acts at once, a
// double click on no task asks the delegate for a new one, every click sends
// the table's action, and the selection clears when the table loses focus.
#pragma once

#include "Organizer/Source/shell/controls/AutoRowHeightTableView.h"

class LWTaskTableView;

// What the tasks table's delegate may answer besides the table calls.
class LWTaskTableViewDelegate {
public:
    virtual ~LWTaskTableViewDelegate() = default;
    virtual void tableViewDoubleClickedWithNoSelection(LWTaskTableView* tableView) = 0;
};

class LWTaskTableView : public AutoRowHeightTableView {
    Q_OBJECT
public:
    explicit LWTaskTableView(QWidget* parent = nullptr);

    bool acceptsFirstMouse() const { return true; }
    // The one that answers the double click on no task; the table delegate is
    // asked when it answers it too.
    void setDoubleClickDelegate(LWTaskTableViewDelegate* delegate) { _doubleClickDelegate = delegate; }

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    LWTaskTableViewDelegate* _doubleClickDelegate = nullptr;
};
