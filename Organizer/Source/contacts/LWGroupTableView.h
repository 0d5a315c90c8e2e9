// The group outline's view. Return ends a rename and leaves the renamed row
// selected with the outline focused (the organizer outline's rule); Tab goes
// on to the next row as in any outline.
#pragma once

#include "Organizer/Source/shell/controls/LWOutlineView.h"

class LWGroupTableView : public LWOutlineView {
    Q_OBJECT
public:
    using LWOutlineView::LWOutlineView;
};
