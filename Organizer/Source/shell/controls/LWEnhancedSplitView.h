// The split view of the contact and calendar tabs: a settable divider
// thickness, a divider that may be left undrawn or drawn from images, and a
// call to the delegate when the user has finished dragging a divider.
#pragma once

#include "platform/appkit/SplitView.h"

#include <QImage>

class LWEnhancedSplitView;

// A split view delegate that also wants to hear when a drag has ended.
class LWEnhancedSplitViewDelegate {
public:
    virtual ~LWEnhancedSplitViewDelegate() = default;
    virtual void splitViewDidEndDrag(LWEnhancedSplitView* splitView) = 0;
};

class LWEnhancedSplitView : public platform::SplitView {
public:
    explicit LWEnhancedSplitView(bool vertical = true, QWidget* parent = nullptr);

    double lwDividerThickness() const { return _lw_dividerThickness; }
    void setLWDividerThickness(double thickness);
    bool drawsDivider() const { return _lw_shouldDraw; }
    void setDrawsDivider(bool draws);
    void setHorizontalDividerImage(const QImage& background, const QImage& knob, const QImage& leftEdge);
    const QImage& horizontalBackgroundImage() const { return _lw_HBackgroundImage; }

protected:
    void drawDividerInRect(QPainter& painter, const QRectF& rect) override;
    bool showsDividerCursor() const override { return _lw_shouldDraw; }
    void dividerDragDidEnd(int dividerIndex) override;

private:
    double _lw_dividerThickness = 9.0;
    bool _lw_shouldDraw = true;
    QImage _lw_HBackgroundImage;
    QImage _lw_HKnobImage;
    QImage _lw_HLeftEdgeImage;
};
