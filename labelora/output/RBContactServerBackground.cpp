// The merge data of a document window: the background of a page (its colour,
// its image scaled, tiled or stretched) and the prompt of a background placeholder.
#include "labelora/output/RBContactServer.h"

#include "labelora/model/RBDocument.h"

#include "platform/graphics/GraphicsContext.h"
#include "platform/graphics/GraphicsStateGuard.h"
#include "platform/text/Font.h"
#include "platform/text/ParagraphStyle.h"
#include "platform/text/StringDrawing.h"
#include "platform/text/TextAttributes.h"

#include <QPainter>

#include <cmath>

bool RBContactServer::layerAtIndexIsVisible(qint64 index) const
{
    RBDocument* document = rbDocument();
    // With no document every layer counts as visible, so nothing is hidden before one is set.
    return !document || document->layerAtIndexIsVisible(index);
}

void RBContactServer::drawBackgroundColor(const QRectF& rect) const
{
    const RBDocument* document = rbDocument();
    platform::GraphicsContext* context = platform::GraphicsContext::current();
    if (!context)
        return;
    // White is the fallback. The document's colour replaces it only when the background is
    // switched on, a colour is set, and the target is the screen or the colour is also meant for
    // printing.
    QColor color = Qt::white;
    if (document && document->drawBackgroundColor() && document->backgroundColor()
        && (context->isDrawingToScreen() || document->printBackgroundColor()))
        color = document->backgroundColor()->toQColor();
    QPainter& painter = *context->painter();
    painter.save();
    // Source mode replaces the pixels instead of blending, so a translucent colour does not mix
    // with what was there before; the save and restore keep that mode from later drawing.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect, color);
    painter.restore();
}

void RBContactServer::drawBackgroundImage(const QRectF& clip, const QRectF& viewBounds) const
{
    const RBDocument* document = rbDocument();
    platform::GraphicsContext* context = platform::GraphicsContext::current();
    if (!document || !context)
        return;
    const QImage image = document->backgroundImage();
    if (!image.isNull()) {
        // Passed on unchanged as the fraction of the source-over drawing, so it acts on the image
        // and not on the page colour.
        const double fraction = document->backgroundImageTransparency();
        // The guard lives until the end of this block, so the clip covers the image but not the
        // placeholder text drawn after it.
        const platform::GraphicsStateGuard guard(context);
        context->clipToRect(clip);
        const double iw = image.width();
        const double ih = image.height();
        const QRectF& b = viewBounds;
        const auto draw = [&](const QRectF& target) {
            context->drawImage(image, target, QRectF(), platform::CompositingOperation::SourceOver, fraction);
        };
        switch (document->backgroundImageScaling()) {
        // Natural size, one pixel to a point, centred: an image 100 wide in a view 300 wide starts
        // 100 from the left.
        case 0:
            draw(QRectF(b.x() + b.width() / 2 - iw / 2, b.y() + b.height() / 2 - ih / 2, iw, ih));
            break;
        case 1:
            // Tiles overlap by one point; a picture of a point or less makes none.
            if (iw > 1 && ih > 1) {
                // The step is one less than the tile size. A view 300 wide with tiles of 81 gives
                // 300 / 80 + 1 = 4.75, cut to 4 columns; the last starts at 240 and ends at 321,
                // past the edge.
                const qint64 columns = qint64(b.width() / (iw - 1) + 1);
                const qint64 rows = qint64(b.height() / (ih - 1) + 1);
                for (qint64 r = 0; r < rows; ++r) {
                    for (qint64 c = 0; c < columns; ++c)
                        draw(QRectF(b.x() + c * (iw - 1), b.y() + r * (ih - 1), iw, ih));
                }
            }
            break;
        // Stretched to the view in both directions, whatever the proportions of the image.
        case 2:
            draw(b);
            break;
        case 3:
            if (iw > 0 && ih > 0) {
                // The larger of the two scales wins, so the view is covered and the excess hangs
                // over equally on two sides. A 100 x 100 image in a 200 x 100 view is drawn 200 x
                // 200, starting 50 above the view.
                if (b.width() / iw > b.height() / ih) {
                    const double height = ih * b.width() / iw;
                    draw(QRectF(b.x(), b.y() + b.height() / 2 - height / 2, b.width(), height));
                } else {
                    const double width = iw * b.height() / ih;
                    draw(QRectF(b.x() + (b.width() - width) / 2, b.y(), width, b.height()));
                }
            }
            break;
        default:
            break;
        }
    }
    // Does not depend on the image: a placeholder without a picture still shows its prompt.
    if (document->hasBackgroundPlaceholder())
        drawPlaceholderTextInViewBounds(viewBounds);
}

void RBContactServer::drawPlaceholderTextInViewBounds(const QRectF& viewBounds) const
{
    const RBDocument* document = rbDocument();
    platform::GraphicsContext* context = platform::GraphicsContext::current();
    if (!document || !context)
        return;
    const QString prompt = document->placeholderLabel();
    // The position is read twice: 3, 5, 7 align left and 4, 6, 8 right, while further down 1, 5, 6
    // go to the top and 2, 7, 8 to the bottom. So 5 is top left, 8 bottom right, and other values
    // are centred.
    const qint64 position = document->placeholderLabelPosition();
    const bool vertical = document->placeholderLabelIsVertical();
    platform::TextAlignment alignment = platform::TextAlignment::Center;
    if (position == 3 || position == 5 || position == 7)
        alignment = platform::TextAlignment::Left;
    else if (position == 4 || position == 6 || position == 8)
        alignment = platform::TextAlignment::Right;
    platform::ParagraphStyle style;
    style.setAlignment(alignment);
    const QRectF& b = viewBounds;
    // The length the text line may use; vertical text runs along the height of the view.
    const double along = vertical ? b.height() : b.width();

    platform::AttributedString text;
    double margin = 3;
    double available = along - 2 * margin;
    // Tries the sizes from large to small and keeps the first that fits. If none does, the text of
    // size 8 stays. With 100 points along the line, 88 are available down to size 10, and 94 at
    // size 8, whose margin is smaller.
    for (const double size : { 16.0, 14.0, 12.0, 10.0, 8.0 }) {
        margin = size == 8 ? 3 : 6;
        available = along - 2 * margin;
        QVariantMap attributes {
            { platform::FontAttributeName, platform::Font::fontWithName(QStringLiteral("Courier New Bold"), size).attributeValue() },
            { platform::ParagraphStyleAttributeName, QVariant::fromValue(style) },
        };
        if (document->placeholderLabelColor())
            attributes.insert(platform::ForegroundColorAttributeName, QVariant::fromValue(document->placeholderLabelColor()));
        text = platform::AttributedString(prompt, attributes);
        if (platform::attributedStringSize(text).width() < available)
            break;
    }
    const double textHeight = platform::attributedStringSize(text).height();
    const QPointF center = b.center();
    const double extent = vertical ? b.width() : b.height();
    // Vertical text is laid out in a lying frame around the same centre, which the rotation below
    // turns onto the view. A view of 100 x 200 at the origin has its centre at (50, 100), so the
    // frame starts at y 50 and, with a margin of 6, x -44.
    const double top0 = vertical ? center.y() - b.width() / 2 : b.y();
    const double left = vertical ? center.x() - b.height() / 2 + margin : b.x() + margin;
    double top = top0 + (extent - textHeight) / 2;
    if (position == 1 || position == 5 || position == 6)
        top = top0 + margin;
    else if (position == 2 || position == 7 || position == 8)
        top = top0 + extent - margin - textHeight;
    const QRectF target(left, top, available, extent);
    QPainter& painter = *context->painter();
    if (!vertical) {
        platform::drawAttributedStringInRect(text, target, painter);
        return;
    }
    painter.save();
    // Rotates about the centre of the view. The second translate must undo the first, or the text
    // would turn around the painter's origin and land elsewhere. The text then reads upward, with
    // its top towards the left edge.
    painter.translate(center);
    painter.rotate(-90);
    painter.translate(-center);
    platform::drawAttributedStringInRect(text, target, painter);
    painter.restore();
}
