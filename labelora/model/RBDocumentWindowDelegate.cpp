/*
 * Exchanges the horizontal and vertical entries of a layout record in place, pair by pair.
 */
#include "labelora/model/RBDocumentWindowDelegate.h"

void RBDocumentWindowDelegate::swapDimensionsInDict(QVariantMap& layout)
{
    const auto exchange = [&layout](const QString& a, const QString& b) {
        // Both values leave the map before either returns, so a key that was missing ends up
        // missing on the other side: labelWidth 4 alone becomes labelHeight 4 alone.
        const QVariant first = layout.take(a);
        const QVariant second = layout.take(b);
        if (first.isValid())
            layout.insert(b, first);
        if (second.isValid())
            layout.insert(a, second);
    };
    exchange(QStringLiteral("labelWidth"), QStringLiteral("labelHeight"));
    exchange(QStringLiteral("numRows"), QStringLiteral("numColumns"));
    exchange(QStringLiteral("topMargin"), QStringLiteral("leftMargin"));
    exchange(QStringLiteral("hLabelSpace"), QStringLiteral("vLabelSpace"));
}
