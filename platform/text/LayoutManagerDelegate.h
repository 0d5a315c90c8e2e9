// Told by a layout manager as its layout proceeds.
#pragma once

namespace platform {

class LayoutManager;
class TextContainer;

class LayoutManagerDelegate {
public:
    virtual ~LayoutManagerDelegate() = default;
    // After each container is laid out: atEnd when the text ended in it. When
    // the text does not fit the containers, the last one is reported without
    // atEnd and then a null container. Called outside the layout, so the
    // delegate may change the text or the containers (that layout then
    // continues when next asked for).
    virtual void layoutManagerDidCompleteLayoutForTextContainer(
        LayoutManager& layoutManager, TextContainer* container, bool atEnd)
    {
    }
    virtual void layoutManagerDidInvalidateLayout(LayoutManager& layoutManager) { }
};

} // namespace platform
