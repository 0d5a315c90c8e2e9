// A region that a layout manager fills with lines: a size, the padding at the
// start and end of each line fragment, and whether the size follows the text
// view that shows it. Belongs to one layout manager at a time.
#pragma once

#include <QSizeF>

namespace platform {

class LayoutManager;
class TextContainerView;

class TextContainer {
public:
    // 10,000,000 points square unless given.
    TextContainer();
    explicit TextContainer(const QSizeF& size);
    TextContainer(const TextContainer&) = delete;
    TextContainer& operator=(const TextContainer&) = delete;
    ~TextContainer();

    // Negative or non-finite lengths are taken as 0.
    QSizeF containerSize() const { return _size; }
    void setContainerSize(const QSizeF& size);
    // 5 points by default.
    double lineFragmentPadding() const { return _padding; }
    void setLineFragmentPadding(double padding);

    // When set, the text view keeps the container as wide (high) as itself
    // less its insets. Off unless set.
    bool widthTracksTextView() const { return _widthTracksTextView; }
    void setWidthTracksTextView(bool tracks) { _widthTracksTextView = tracks; }
    bool heightTracksTextView() const { return _heightTracksTextView; }
    void setHeightTracksTextView(bool tracks) { _heightTracksTextView = tracks; }

    LayoutManager* layoutManager() const { return _layoutManager; }
    // The view that shows the container; set by the view.
    TextContainerView* textView() const { return _textView; }
    void setTextView(TextContainerView* view) { _textView = view; }

private:
    friend class LayoutManager;
    void setLayoutManager(LayoutManager* manager) { _layoutManager = manager; }
    void geometryChanged();

    QSizeF _size;
    double _padding = 5;
    bool _widthTracksTextView = false;
    bool _heightTracksTextView = false;
    LayoutManager* _layoutManager = nullptr;
    TextContainerView* _textView = nullptr;
};

} // namespace platform
