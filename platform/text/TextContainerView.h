// What a layout manager tells the view that shows one of its containers, so
// that the text system itself needs no widgets.
#pragma once

namespace platform {

class TextContainerView {
public:
    virtual ~TextContainerView() = default;
    // The container's lines are to be laid out again.
    virtual void textContainerLayoutInvalidated() = 0;
    // The container's lines stay but look different (temporary attributes).
    virtual void textContainerDisplayInvalidated() = 0;
};

} // namespace platform
