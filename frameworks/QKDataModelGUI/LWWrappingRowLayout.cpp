// A wrapping row of fields.
#include "frameworks/QKDataModelGUI/LWWrappingRowLayout.h"

#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

LWWrappingRowLayout::LWWrappingRowLayout(QWidget* parent)
    : QLayout(parent)
{
}

LWWrappingRowLayout::~LWWrappingRowLayout()
{
    // The layout owns its items, and QLayout does not delete them for a subclass.
    qDeleteAll(_items);
}

void LWWrappingRowLayout::setMinimumCharacters(int characters)
{
    // At least one, so that minimumItemWidth() does not multiply by a negative count.
    _minimumCharacters = std::max(1, characters);
    invalidate();
}

void LWWrappingRowLayout::addItem(QLayoutItem* item)
{
    _items.append(item);
    invalidate();
}

QLayoutItem* LWWrappingRowLayout::itemAt(int index) const
{
    return index >= 0 && index < _items.size() ? _items.at(index) : nullptr;
}

QLayoutItem* LWWrappingRowLayout::takeAt(int index)
{
    if (index < 0 || index >= _items.size())
        return nullptr;
    // The item now belongs to the caller and is no longer deleted by the destructor.
    QLayoutItem* item = _items.takeAt(index);
    invalidate();
    return item;
}

QList<QLayoutItem*> LWWrappingRowLayout::shownItems() const
{
    QList<QLayoutItem*> shown;
    for (QLayoutItem* item : _items) {
        // An item whose widget is hidden reports itself empty, so it gets no cell and leaves no
        // gap.
        if (!item->isEmpty())
            shown.append(item);
    }
    return shown;
}

// The width the widest of these items needs. A widget's minimum hint is taken to hold one
// character, and the others are added at the average width: with a hint of 20, an average of 6 and
// 8 characters, 20 + 7 * 6 = 62. The result is at least 1, which keeps the division in
// itemsPerRow() from dividing by zero.
int LWWrappingRowLayout::minimumItemWidth(const QList<QLayoutItem*>& items) const
{
    // Room for the characters in the field's own font, so that it follows zoom.
    int width = 1;
    for (QLayoutItem* item : items) {
        int itemWidth = item->minimumSize().width();
        if (QWidget* widget = item->widget())
            itemWidth = std::max(itemWidth,
                widget->minimumSizeHint().width()
                    + widget->fontMetrics().averageCharWidth() * (_minimumCharacters - 1));
        width = std::max(width, itemWidth);
    }
    return width;
}

int LWWrappingRowLayout::rowHeight(const QList<QLayoutItem*>& items) const
{
    int height = 0;
    for (QLayoutItem* item : items)
        height = std::max(height, item->sizeHint().height());
    return height;
}

int LWWrappingRowLayout::itemsPerRow(int width) const
{
    const QList<QLayoutItem*> items = shownItems();
    if (items.isEmpty())
        return 0;
    // A negative spacing counts as none, here and wherever the layout measures or places.
    const int gap = std::max(0, spacing());
    const QMargins margins = contentsMargins();
    const int inner = width - margins.left() - margins.right();
    // The last field needs no gap after it, so one gap is added to the width before dividing. With
    // 320 inside, a gap of 10 and fields of 100, 330 / 110 = 3 fit. At least one is placed,
    // however narrow the row.
    const int fit = std::max(1, (inner + gap) / (minimumItemWidth(items) + gap));
    const int n = int(items.size());
    // Rows as full as one another: five fields on two rows go three and two.
    const int rows = (n + std::min(fit, n) - 1) / std::min(fit, n);
    // Nine fields with room for four need (9 + 3) / 4 = 3 rows, and (9 + 2) / 3 = 3 go on each,
    // not four, four and one.
    return (n + rows - 1) / rows;
}

// The items must be those of shownItems(), since itemsPerRow() counts that same list for itself.
int LWWrappingRowLayout::rowsAt(int width, const QList<QLayoutItem*>& items) const
{
    const int perRow = itemsPerRow(width);
    return perRow > 0 ? (int(items.size()) + perRow - 1) / perRow : 0;
}

int LWWrappingRowLayout::heightForWidth(int width) const
{
    const QList<QLayoutItem*> items = shownItems();
    const int rows = rowsAt(width, items);
    const QMargins margins = contentsMargins();
    if (rows == 0)
        return margins.top() + margins.bottom();
    // Rows share one height, and gaps lie only between them: two rows of 24 with a gap of 6 take
    // 54 and the margins.
    return margins.top() + margins.bottom() + rows * rowHeight(items) + (rows - 1) * std::max(0, spacing());
}

QSize LWWrappingRowLayout::minimumSize() const
{
    const QList<QLayoutItem*> items = shownItems();
    const QMargins margins = contentsMargins();
    if (items.isEmpty())
        return { margins.left() + margins.right(), margins.top() + margins.bottom() };
    // One field on one row; the height of further rows is asked for through heightForWidth().
    return { minimumItemWidth(items) + margins.left() + margins.right(),
        rowHeight(items) + margins.top() + margins.bottom() };
}

QSize LWWrappingRowLayout::sizeHint() const
{
    const QList<QLayoutItem*> items = shownItems();
    const QMargins margins = contentsMargins();
    int width = 0;
    // The preferred width puts all fields side by side, each measured alone and not as wide as the
    // widest.
    for (QLayoutItem* item : items)
        width += std::max(item->sizeHint().width(), minimumItemWidth({ item }));
    width += std::max(0, int(items.size()) - 1) * std::max(0, spacing());
    return { width + margins.left() + margins.right(), rowHeight(items) + margins.top() + margins.bottom() };
}

void LWWrappingRowLayout::setGeometry(const QRect& rect)
{
    // The base class keeps the rectangle that geometry() answers.
    QLayout::setGeometry(rect);
    const QList<QLayoutItem*> items = shownItems();
    const int perRow = itemsPerRow(rect.width());
    if (perRow == 0)
        return;
    const QRect inner = rect.marginsRemoved(contentsMargins());
    const int gap = std::max(0, spacing());
    const int height = rowHeight(items);
    // With 322 inside, three columns and a gap of 10, (322 - 20) / 3 gives 100, and the last
    // column, starting at 220, gets 102.
    const int columnWidth = std::max(1, (inner.width() - (perRow - 1) * gap) / perRow);
    for (int index = 0; index < items.size(); ++index) {
        const int row = index / perRow;
        const int column = index % perRow;
        // The last column takes what rounding left over.
        const int x = inner.left() + column * (columnWidth + gap);
        // QRect::right() is the last pixel inside, hence the 1. A short last row keeps the column
        // widths of the rows above.
        const int width = column == perRow - 1 ? inner.right() + 1 - x : columnWidth;
        items.at(index)->setGeometry(QRect(x, inner.top() + row * (height + gap), width, height));
    }
}
