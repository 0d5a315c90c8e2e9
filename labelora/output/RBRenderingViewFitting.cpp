// The renderer: merged text and barcodes that do not fit their boxes. Text is
// shrunk where its box allows it, else cut after its last whole line so that
// nothing hidden reaches the output; the label is noted for the preview's mark
// and the count a print job warns of.
#include "labelora/output/RBRenderingView.h"

#include "labelora/model/RBBarcodeImage.h"
#include "labelora/model/RBTextArea.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/text/Font.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextStorage.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

using platform::AttributedString;

namespace {

// Steps of the font while a text shrinks to its box's height.
constexpr double HeightShrinkStep = 0.97;
constexpr int MaximumHeightShrinkSteps = 80;

// The characters of the text past the box's last whole line; blank lines and
// spaces after the last line need no room.
bool fitsBox(const RBTextArea& box)
{
    const auto text = box.contents();
    if (!text)
        return true;
    const qint64 kept = box.lengthFittingBox();
    return text->string().mid(kept).trimmed().isEmpty();
}

} // namespace

std::shared_ptr<RBTextArea> RBRenderingView::textKeptInBox(
    const std::shared_ptr<RBTextArea>& graphic, std::shared_ptr<RBTextArea> drawn)
{
    if (!drawn || !drawn->isTextBox() || drawn->isInTextFlow() || drawn->isCurved() || !drawn->contents())
        return drawn;
    const QSizeF size = drawn->bounds().size();
    std::optional<bool> fits = _textFitMemo.fits(*drawn->contents(), size);
    if (!fits) {
        fits = fitsBox(*drawn);
        _textFitMemo.remember(*drawn->contents(), size, *fits);
    }
    if (*fits)
        return drawn;
    if (drawn == graphic) {
        auto copy = std::static_pointer_cast<RBTextArea>(graphic->copy());
        copy->setContents(AttributedString(*graphic->contents()));
        copy->setDocument(graphic->document());
        drawn = copy;
    }
    AttributedString text(*drawn->contents());
    if (graphic->textResizeMask() & RBTextArea::ShrinkFont) {
        for (int step = 0; step < MaximumHeightShrinkSteps && !fitsBox(*drawn)
             && RBTextArea::smallestFontSize(text) * HeightShrinkStep >= RBTextArea::MinimumFittingFontSize;
             ++step) {
            RBTextArea::adjustFontSizeInString(&text, HeightShrinkStep);
            drawn->setContents(text);
        }
        if (fitsBox(*drawn))
            return drawn;
    }
    // Only the lines the box shows are drawn.
    qint64 kept = drawn->lengthFittingBox();
    if (kept == 0) {
        // A box lower than one line still shows its first line, cut at the box's edge.
        const QString& characters = text.string();
        kept = characters.size();
        for (qsizetype i = 0; i < characters.size(); ++i) {
            const char16_t c = characters[i].unicode();
            if (c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029) {
                kept = i;
                break;
            }
        }
    }
    while (kept > 0 && text.string()[kept - 1].isSpace())
        --kept;
    // A text that loses nothing keeps its storage and the layout made of it.
    if (kept < text.length()) {
        text.deleteCharactersInRange(platform::Range { kept, text.length() - kept });
        drawn->setContents(text);
    }
    _labelsNotFitting.insert(_counter);
    return drawn;
}

bool RBRenderingView::barcodeFitsBox(const RBImage& drawn)
{
    const auto* barcode = dynamic_cast<const RBBarcodeImage*>(&drawn);
    if (!barcode || barcode->isPostalBarcode() || barcode->fitsWidth(drawn.bounds().width()))
        return true;
    _labelsNotFitting.insert(_counter);
    return false;
}

void RBRenderingView::drawDoesNotFitMark(const QRectF& labelRect) const
{
    platform::GraphicsContext* context = platform::GraphicsContext::current();
    if (!context)
        return;
    QPainter& painter = *context->painter();
    painter.save();
    QPen pen(QColor(220, 30, 30));
    pen.setWidthF(2);
    pen.setStyle(Qt::DashLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(labelRect.adjusted(1, 1, -1, -1));
    painter.restore();
}

bool RBRenderingView::recordFitsPage(qint64 templatePage)
{
    if (templatePage < 0 || templatePage >= _graphics.size())
        return true;
    const bool had = _labelsNotFitting.contains(_counter);
    _labelsNotFitting.remove(_counter);
    for (const RBLayer& layer : _graphics[templatePage]) {
        for (const RBGraphicRef& graphic : layer) {
            if (!graphic)
                continue;
            if (graphic->isTextBox()) {
                if (auto text = std::dynamic_pointer_cast<RBTextArea>(graphic))
                    textKeptInBox(text, textObjectForDrawing(text));
            } else if (auto image = std::dynamic_pointer_cast<RBImage>(graphic);
                       image && image->specialImageType() == RBImage::BarcodeImage) {
                barcodeFitsBox(*substituteImageForGraphic(*image));
            }
        }
    }
    const bool fits = !_labelsNotFitting.contains(_counter);
    if (had)
        _labelsNotFitting.insert(_counter);
    else
        _labelsNotFitting.remove(_counter);
    return fits;
}

qint64 RBRenderingView::countLabelsNotFitting()
{
    const qint64 records = recordCount();
    const qint64 repeat = repeatCount();
    const qint64 savedIndex = _contactIndex;
    const qint64 savedCounter = _counter;
    qint64 count = 0;
    for (qint64 record = 0; record < std::max<qint64>(records, 1); ++record) {
        setContactIndex(records > 0 ? record : -1);
        _counter = record * repeat;
        if (_dimensionType == 1) {
            if (!recordFitsPage(0))
                count += repeat;
            continue;
        }
        for (qint64 page = 0; page < _graphics.size(); ++page) {
            if (!recordFitsPage(page))
                ++count;
        }
    }
    setContactIndex(savedIndex);
    _counter = savedCounter;
    return count;
}
