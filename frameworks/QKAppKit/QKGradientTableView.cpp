#include "frameworks/QKAppKit/QKGradientTableView.h"

#include "frameworks/QKAppKit/QKGradientOutlineView.h"

#include <QHeaderView>
#include <QPainter>

QKGradientTableView::QKGradientTableView(QWidget* parent)
    : platform::TableView(parent)
{
    // The gradient shows through the transparent selection.
    QPalette shade = palette();
    shade.setColor(QPalette::Highlight, Qt::transparent);
    shade.setColor(QPalette::HighlightedText, Qt::white);
    setPalette(shade);
}

void QKGradientTableView::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(viewport());
        for (int row : selectedRowIndexes()) {
            const int top = rowViewportPosition(row);
            const QRectF rect(0, top, viewport()->width(), QTableView::rowHeight(row));
            if (rect.bottom() >= 0 && rect.top() <= viewport()->height())
                painter.fillRect(rect, QKGradientOutlineView::selectionGradient(rect, hasFocus()));
        }
    }
    platform::TableView::paintEvent(event);
}
