// The preview's text-editor view.
#include "labelora/canvas/RBTextEditorView.h"

#include "labelora/canvas/RBMatchStylePaste.h"

#include <QPainter>
#include <QPen>

// Pastes through the shared match-style helper, with an ordinary paste when that returns false,
// and frames the view after its text is drawn.
void RBTextEditorView::pasteAndMatchStyle()
{
    if (!::pasteAndMatchStyle(*this))
        TextView::paste();
}

bool RBTextEditorView::validateMenuItem(const platform::ValidatedItem& item) const
{
    return validatePasteAndMatchStyleItem(item);
}

void RBTextEditorView::paintEvent(QPaintEvent* event)
{
    TextView::paintEvent(event);
    QPainter painter(this);
    QPen pen(Qt::black);
    pen.setWidth(0);
    painter.setPen(pen);
    // The outline of a drawn rectangle reaches one pixel past its size, so both sides shrink to
    // stay inside.
    painter.drawRect(QRectF(rect()).adjusted(0, 0, -1, -1));
}
