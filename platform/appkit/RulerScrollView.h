// A scroll area that can show a horizontal ruler above and a vertical ruler
// left of its document; the rulers follow the scrolling.
#pragma once

#include "platform/appkit/RulerView.h"

#include <QScrollArea>

#include <functional>

namespace platform {

class RulerScrollView : public QScrollArea {
public:
    // Makes the rulers of every scroll view made afterwards, as children of
    // the scroll view; an empty function gives plain rulers.
    using RulerFactory = std::function<RulerView*(RulerScrollView*, RulerView::Orientation)>;
    static void setRulerViewClass(RulerFactory factory);

    explicit RulerScrollView(QWidget* parent = nullptr);
    ~RulerScrollView() override;

    // Made on first use.
    RulerView* horizontalRulerView();
    RulerView* verticalRulerView();
    bool hasHorizontalRuler() const { return _hasHorizontalRuler; }
    void setHasHorizontalRuler(bool has);
    bool hasVerticalRuler() const { return _hasVerticalRuler; }
    void setHasVerticalRuler(bool has);
    bool rulersVisible() const { return _rulersVisible; }
    void setRulersVisible(bool visible);

    // The document part shown, in the document widget's coordinates.
    QRectF documentVisibleRect() const;
    // Lays the rulers out again after a change of their thickness.
    void tile();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    RulerView* makeRuler(RulerView::Orientation orientation);
    bool showsHorizontalRuler() const { return _rulersVisible && _hasHorizontalRuler; }
    bool showsVerticalRuler() const { return _rulersVisible && _hasVerticalRuler; }

    // Children of the scroll view.
    RulerView* _horizontalRuler = nullptr;
    RulerView* _verticalRuler = nullptr;
    bool _hasHorizontalRuler = false;
    bool _hasVerticalRuler = false;
    bool _rulersVisible = false;
};

} // namespace platform
