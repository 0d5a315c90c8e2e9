// Painting the agenda's rows.
#include "Chimewell/Source/ui/LWDAWCTableView.h"

#include "Chimewell/Source/ui/LWDesktopActivityContentView.h"
#include "Chimewell/Source/ui/LWStyledText.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

// Draws the agenda's rows, asking the data source at each paint for their number, heights, kinds
// and values and storing none of them. rectOfRow stacks the rows, frameOfCell cuts one into
// columns, and drawValue picks the way of drawing from the type of the value. The data source is
// held by a plain pointer and has to stay alive while the view paints. Mouse events pass through
// to whatever lies beneath.
LWDAWCTableView::LWDAWCTableView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LWDAWCTableView::setCellFont(const QFont& font)
{
    _cellFont = font;
    update();
}

void LWDAWCTableView::setCellTextColor(const QColor& color)
{
    _cellTextColor = color;
    update();
}

// Adds up the heights above the row on each call, as rows may differ in height. With rows of 17
// and the spacing of 2, row 2 starts at 38. It needs a data source and a valid row.
QRectF LWDAWCTableView::rectOfRow(int row) const
{
    double y = 0;
    for (int i = 0; i < row; ++i)
        y += _dataSource->tableViewHeightOfRow(this, i) + verticalIntercellSpacing();
    return QRectF(0, y, width(), _dataSource->tableViewHeightOfRow(this, row));
}

QRectF LWDAWCTableView::frameOfCell(const QString& column, int row) const
{
    const QRectF rowRect = rectOfRow(row);
    double x = 0;
    for (qsizetype i = 0; i < _columns.size(); ++i) {
        // A width set for the last column is ignored: with 28, 72 and 0 in a view 464 wide, it
        // gets 364.
        const double w = i + 1 == _columns.size() ? std::max(0.0, width() - x) : _columns[i].width;
        if (_columns[i].identifier == column)
            return QRectF(x, rowRect.top(), w, rowRect.height());
        x += w;
    }
    return {};
}

void LWDAWCTableView::paintEvent(QPaintEvent*)
{
    if (!_dataSource)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QColor background = desktopActivityBackgroundBehind(this);
    const int rows = _dataSource->numberOfRowsInTableView(this);
    for (int row = 0; row < rows; ++row) {
        const QRectF rowRect = rectOfRow(row);
        // The tops only grow, so no later row can be visible; a row that starts above the edge is
        // still drawn and cut.
        if (rowRect.top() >= height())
            break;
        // Replace what lies beneath, so the translucent background is not painted twice.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(rowRect, background);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (_dataSource->tableViewIsFullWidthRow(this, row)) {
            drawValue(
                painter, _dataSource->tableViewObjectValue(this, {}, row), rowRect.adjusted(2, 0, -2, 0));
            continue;
        }
        for (const Column& column : _columns) {
            const QRectF cell = frameOfCell(column.identifier, row).adjusted(2, 0, -2, 0);
            drawValue(painter, _dataSource->tableViewObjectValue(this, column.identifier, row), cell);
        }
    }
}

void LWDAWCTableView::drawValue(QPainter& painter, const QVariant& value, const QRectF& rect) const
{
    if (value.userType() == qMetaTypeId<LWStyledText>()) {
        const LWStyledText text = value.value<LWStyledText>();
        // The huge width keeps the text from wrapping while it is measured, and the height then
        // centres it in the row.
        const double h = heightOfStyledText(text, 1e9);
        drawStyledText(
            painter, text, QRectF(rect.left(), rect.top() + (rect.height() - h) / 2, rect.width(), h));
    } else if (value.userType() == QMetaType::QString) {
        // Plain strings become styled text in the cell font and colour, so both kinds take the
        // same drawing path.
        LWStyledText text;
        text.append(value.toString(), _cellFont, _cellTextColor);
        const double h = QFontMetricsF(_cellFont).height();
        drawStyledText(
            painter, text, QRectF(rect.left(), rect.top() + (rect.height() - h) / 2, rect.width(), h));
    } else if (value.userType() == QMetaType::QImage) {
        const QImage image = value.value<QImage>();
        const QSizeF size = image.deviceIndependentSize();
        painter.drawImage(QPointF(rect.left(), rect.top() + (rect.height() - size.height()) / 2), image);
    }
}
