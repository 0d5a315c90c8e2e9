// The sidebar's outline of calendars: a calendar dragged out of it offers
// every drag operation, to other programs as well.
#pragma once

#include "Organizer/Source/shell/controls/LWOutlineView.h"
#include "platform/appkit/DragSession.h"

class LWCalendarOutlineView : public LWOutlineView {
    Q_OBJECT
public:
    explicit LWCalendarOutlineView(QWidget* parent = nullptr);

    platform::DragOperations draggingSourceOperationMask(bool local) const
    {
        return ~platform::DragOperations(0);
    }

protected:
    void startDrag(Qt::DropActions supportedActions) override;
};
