// Painting and clicking the fired-alarm rows.
#include "Chimewell/Source/ui/LWCalendarAlarmTableView.h"

#include "Chimewell/Source/ui/LWStyledText.h"
#include "platform/foundation/StringTable.h"
#include "platform/graphics/ImageResources.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionButton>

#include <algorithm>
#include <cmath>

// Paints the fired alarms straight from a data source and turns clicks into calls back to it; the
// rows have no widgets of their own. One table of column widths gives the geometry for both
// painting and hit-testing, so what is drawn and what is clicked agree. All rows share one height,
// which reloadData fits to the tallest text and stores for the other methods, so the owner has to
// call it after the rows change. A click on show or close reaches the data source at once, while a
// snooze choice arrives later through the shared menu.
const QString LWCalendarAlarmColumn = QStringLiteral("alarm");
const QString LWCalendarRepeatColumn = QStringLiteral("repeat");
const QString LWCalendarCloseColumn = QStringLiteral("close");
const QString LWCalendarShowColumn = QStringLiteral("show");

namespace {

// The identifier is a reference to one of the constants above, so an entry must not be built from
// a temporary string.
struct ColumnWidth {
    const QString& identifier;
    double width; // 0: what the others leave
};

// The order of the entries is the order of the columns from left to right.
const QList<ColumnWidth>& columnWidths()
{
    static const QList<ColumnWidth> columns { { LWCalendarAlarmColumn, 0 }, { LWCalendarRepeatColumn, 36 },
        { LWCalendarShowColumn, 56 }, { LWCalendarCloseColumn, 28 } };
    return columns;
}

} // namespace

LWCalendarAlarmTableView::LWCalendarAlarmTableView(QWidget* parent)
    : QWidget(parent)
{
}

int LWCalendarAlarmTableView::numberOfRows() const
{
    return _dataSource ? _dataSource->numberOfRowsInTableView(this) : 0;
}

// Sums the fixed widths first, then walks the columns. In a view 400 wide the fixed ones take 120,
// so "alarm" spans 0 to 280, "repeat" 280 to 316, "show" 316 to 372 and "close" 372 to 400. An
// unknown column gives an empty rectangle.
QRectF LWCalendarAlarmTableView::frameOfCell(const QString& column, int row) const
{
    double fixed = 0;
    for (const ColumnWidth& c : columnWidths())
        fixed += c.width;
    double x = 0;
    for (const ColumnWidth& c : columnWidths()) {
        const double w = c.width > 0 ? c.width : std::max(0.0, width() - fixed);
        if (c.identifier == column)
            return QRectF(x, row * _rowHeight, w, _rowHeight);
        x += w;
    }
    return {};
}

QString LWCalendarAlarmTableView::columnAt(double x) const
{
    for (const ColumnWidth& c : columnWidths()) {
        const QRectF cell = frameOfCell(c.identifier, 0);
        // The right edge is left out, so a point on a border belongs to one column only: at width
        // 400, x = 280 is "repeat".
        if (x >= cell.left() && x < cell.right())
            return c.identifier;
    }
    return {};
}

double LWCalendarAlarmTableView::fittedRowHeight() const
{
    // At least 32 points, else the tallest text of the "alarm" column plus 6.
    double height = 32;
    // The 8 is the inset of 4 on each side that paintEvent gives the text, and the 6 added below
    // is its 3 above and 3 beneath; they must change together.
    const double textWidth = frameOfCell(LWCalendarAlarmColumn, 0).width() - 8;
    for (int row = 0; row < numberOfRows(); ++row) {
        const QVariant value = _dataSource->tableViewObjectValue(this, LWCalendarAlarmColumn, row);
        if (value.userType() == qMetaTypeId<LWStyledText>())
            height = std::max(height, heightOfStyledText(value.value<LWStyledText>(), textWidth) + 6);
    }
    return std::ceil(height);
}

void LWCalendarAlarmTableView::reloadData()
{
    // A choice made after the rows changed could name another row.
    if (_snoozeMenu && _snoozeMenu->isVisible())
        _snoozeMenu->close();
    _rowHeight = fittedRowHeight();
    const int height = int(_rowHeight * numberOfRows());
    setMinimumHeight(height);
    // This can lead back here through resizeEvent, which stops because the fitted height depends
    // on the width and the texts, not on the view's height.
    resize(width(), height);
    // The painted rows have no widgets: their texts are what assistive tools read.
    QStringList texts;
    for (int row = 0; row < numberOfRows(); ++row) {
        const QVariant value = _dataSource->tableViewObjectValue(this, LWCalendarAlarmColumn, row);
        if (value.userType() == qMetaTypeId<LWStyledText>())
            texts.append(value.value<LWStyledText>().string().simplified());
    }
    setAccessibleName(texts.join(QStringLiteral("; ")));
    update();
}

void LWCalendarAlarmTableView::resizeEvent(QResizeEvent*)
{
    // A narrower text column may need taller rows.
    if (fittedRowHeight() != _rowHeight)
        reloadData();
}

void LWCalendarAlarmTableView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    const QImage repeat = platform::imageNamed(QStringLiteral("AlarmRepeat"));
    // Without a data source the count is 0, so the loop body may use the pointer unchecked.
    for (int row = 0; row < numberOfRows(); ++row) {
        const QRectF text = frameOfCell(LWCalendarAlarmColumn, row).adjusted(4, 3, -4, -3);
        const QVariant value = _dataSource->tableViewObjectValue(this, LWCalendarAlarmColumn, row);
        if (value.userType() == qMetaTypeId<LWStyledText>())
            drawStyledText(painter, value.value<LWStyledText>(), text);
        // The pull-down shows its image at the image's own size, without an arrow or focus ring.
        const QRectF repeatCell = frameOfCell(LWCalendarRepeatColumn, row);
        const QSizeF size = repeat.deviceIndependentSize();
        painter.drawImage(repeatCell.center() - QPointF(size.width() / 2, size.height() / 2), repeat);
        for (const auto& [column, title] : { std::pair { LWCalendarShowColumn, QStringLiteral("Show") },
                 std::pair { LWCalendarCloseColumn, QStringLiteral("\u00d7") } }) {
            QStyleOptionButton button;
            button.initFrom(this);
            // initFrom takes the state of the whole view, so a focused list would otherwise draw a
            // focus mark on each button.
            button.state &= ~QStyle::State_HasFocus;
            button.rect = frameOfCell(column, row).adjusted(2, 4, -2, -4).toRect();
            button.text = platform::localizedString(title, {});
            style()->drawControl(QStyle::CE_PushButton, &button, &painter, this);
        }
        painter.setPen(palette().mid().color());
        // Half a point up puts the line inside the row's last point: at height 32 the first row's
        // line is at 31.5.
        painter.drawLine(
            QPointF(0, (row + 1) * _rowHeight - 0.5), QPointF(width(), (row + 1) * _rowHeight - 0.5));
    }
}

void LWCalendarAlarmTableView::mousePressEvent(QMouseEvent* event)
{
    const QPointF point = event->position();
    const int row = int(point.y() / _rowHeight);
    const QString column = columnAt(point.x());
    if (!_dataSource || event->button() != Qt::LeftButton || row < 0 || row >= numberOfRows()
        || column.isEmpty())
        return;
    // Stored before the data source is called, so that it can ask for the place while it handles
    // the click.
    _currentEventLocation = mapTo(window(), point);
    if (column == LWCalendarRepeatColumn) {
        if (!_snoozeMenu)
            return;
        // The choice arrives later; the rows may have changed by then.
        QMenu* menu = _snoozeMenu;
        // A menu dismissed without a choice leaves its connection behind; it has to go, or the
        // next choice would also be sent for the earlier row.
        QObject::disconnect(menu, &QMenu::triggered, this, nullptr);
        QObject::connect(menu, &QMenu::triggered, this, [this, menu, row](QAction* action) {
            QObject::disconnect(menu, &QMenu::triggered, this, nullptr);
            if (row < numberOfRows())
                _dataSource->tableViewSetObjectValue(this, action->data(), LWCalendarRepeatColumn, row);
        });
        menu->popup(mapToGlobal(frameOfCell(column, row).bottomLeft().toPoint()));
        return;
    }
    // The value 1 only says that a click happened; the column tells which button it was. Clicks on
    // the text do nothing.
    if (column != LWCalendarAlarmColumn)
        _dataSource->tableViewSetObjectValue(this, QVariant(1), column, row);
}
