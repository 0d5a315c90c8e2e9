// The one layers palette, made on first use by the installed factory.
#include "labelora/canvas/RBLayersController.h"

RBLayersController* RBLayersPaletteController = nullptr;

namespace {

RBLayersController::Factory& paletteFactory()
{
    static RBLayersController::Factory factory;
    return factory;
}

std::unique_ptr<RBLayersController>& sharedPalette()
{
    static std::unique_ptr<RBLayersController> palette;
    return palette;
}

} // namespace

void RBLayersController::setFactory(Factory factory)
{
    paletteFactory() = std::move(factory);
}

RBLayersController* RBLayersController::makeSharedPalette()
{
    if (!sharedPalette() && paletteFactory()) {
        sharedPalette() = paletteFactory()();
        RBLayersPaletteController = sharedPalette().get();
    }
    return RBLayersPaletteController;
}

void RBLayersController::releaseSharedPalette()
{
    RBLayersPaletteController = nullptr;
    sharedPalette().reset();
}
