#include "Organizer/Source/shell/controls/LWInvisibleSelectionTableView.h"

LWInvisibleSelectionTableView::LWInvisibleSelectionTableView(QWidget* parent)
    : LWTableView(parent)
{
    // Selected rows take the row colours and text of unselected ones.
    QPalette plain = palette();
    plain.setColor(QPalette::Highlight, Qt::transparent);
    plain.setColor(QPalette::HighlightedText, plain.color(QPalette::Text));
    setPalette(plain);
}
