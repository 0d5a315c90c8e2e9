// The layers palette of the application, as the design editor calls it. The
// application installs a factory; the editor makes the one palette on first use.
#pragma once

#include <functional>
#include <memory>

class RBDocument;
class RBEditController;

class RBLayersController {
public:
    virtual ~RBLayersController() = default;

    // Neither is owned; null forgets them.
    virtual void setDocument(RBDocument* document) = 0;
    virtual void setEditController(RBEditController* editor) = 0;
    virtual RBEditController* editController() const = 0;
    virtual void showWindow() = 0;
    virtual bool windowIsVisible() const = 0;
    // Selects the table row of the document's selected layer.
    virtual void updateLayerTableSelection() { }

    using Factory = std::function<std::unique_ptr<RBLayersController>()>;
    static void setFactory(Factory factory);
    // Makes the palette when there is none and a factory is installed.
    static RBLayersController* makeSharedPalette();
    // Destroys the palette (at quit).
    static void releaseSharedPalette();
};

// The one layers palette, or null.
extern RBLayersController* RBLayersPaletteController;
