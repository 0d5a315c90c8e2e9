// A split view whose dividers are filled light grey.
#pragma once

#include "Organizer/Source/shell/controls/LWEnhancedSplitView.h"

class LWColumnsSplitView : public LWEnhancedSplitView {
public:
    using LWEnhancedSplitView::LWEnhancedSplitView;

protected:
    void drawDividerInRect(QPainter& painter, const QRectF& rect) override;
};
