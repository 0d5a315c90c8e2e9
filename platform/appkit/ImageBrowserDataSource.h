// What an image browser view shows: its items, asked for on the main thread.
#pragma once

#include "platform/appkit/ImageBrowserItem.h"

namespace platform {

class ImageBrowserView;

class ImageBrowserDataSource {
public:
    virtual ~ImageBrowserDataSource() = default;
    virtual qsizetype numberOfItemsInImageBrowser(ImageBrowserView* browser) = 0;
    virtual ImageBrowserItem imageBrowserItemAtIndex(ImageBrowserView* browser, qsizetype index) = 0;
};

} // namespace platform
