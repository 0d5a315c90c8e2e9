// What an image browser view tells about selection and clicks.
#pragma once

#include <QtGlobal>

class QMouseEvent;

namespace platform {

class ImageBrowserView;

class ImageBrowserDelegate {
public:
    virtual ~ImageBrowserDelegate() = default;
    virtual void imageBrowserSelectionDidChange(ImageBrowserView* browser) { }
    virtual void imageBrowserCellWasDoubleClickedAtIndex(ImageBrowserView* browser, qsizetype index) { }
    virtual void imageBrowserCellWasRightClickedAtIndex(
        ImageBrowserView* browser, qsizetype index, QMouseEvent* event)
    {
    }
};

} // namespace platform
