// RBDocument's graphics data, forwarded to the format's own class.
#include "labelora/model/RBDocument.h"

#include "labelora/model/RBGraphicsPasteboardData.h"

// Hands each call on to RBGraphicsPasteboardData and returns its answer unchanged, so the data
// format is decided there alone. The store, layer and TIFF forms only write; graphicsForData is
// the one that turns data back into graphics.
QByteArray RBDocument::dataForGraphics(const RBLayer& graphics)
{
    return RBGraphicsPasteboardData::dataForGraphics(graphics);
}

QByteArray RBDocument::dataForGraphics(const RBGraphicsStore& pages)
{
    return RBGraphicsPasteboardData::dataForGraphics(pages);
}

RBGraphicsList RBDocument::graphicsForData(const QByteArray& data)
{
    return RBGraphicsPasteboardData::graphicsForData(data);
}

QByteArray RBDocument::TIFFRepresentationForGraphics(const RBLayer& graphics)
{
    return RBGraphicsPasteboardData::TIFFRepresentationForGraphics(graphics);
}
