#include "labelora/model/RBDocument.h"

void RBDocument::invalidateGraphic(const RBGraphic* graphic)
{
    if (_invalidateGraphicHandler)
        _invalidateGraphicHandler(graphic);
}

void RBDocument::setInvalidateGraphicHandler(std::function<void(const RBGraphic*)> handler)
{
    _invalidateGraphicHandler = std::move(handler);
}
