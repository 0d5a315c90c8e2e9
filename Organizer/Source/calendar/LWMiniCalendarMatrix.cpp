/*
 * Stacks copies of one prototype cell in a column and paints them over a background that follows
 * the active state of the window. Painting and mouse tracking both take their rectangles from
 * cellFrameAtRow, so a click lands on the cell drawn there. A new prototype shows only after the
 * next renewRows, which throws the old cells away. The buttons get their images only in
 * lwWindowChangedSomehow, so it has to run after they are set.
 */
#include "Organizer/Source/calendar/LWMiniCalendarMatrix.h"

#include "Organizer/Source/calendar/LWWindowStatusObserver.h"
#include "frameworks/QKAppKit/QKCompImageButton.h"
#include "platform/graphics/ImageResources.h"

#include <QMouseEvent>
#include <QPainter>

LWMiniCalendarMatrix::LWMiniCalendarMatrix(QWidget* parent)
    : QWidget(parent)
{
    auto* observer = new LWWindowStatusObserver(this);
    connect(observer, &LWWindowStatusObserver::windowStatusChanged, this,
        &LWMiniCalendarMatrix::lwWindowChangedSomehow);
    // Takes the first look without waiting for a signal; the three buttons are still null here and
    // are skipped.
    lwWindowChangedSomehow();
}

void LWMiniCalendarMatrix::setPrototype(const LWMiniCalendarCell& prototype)
{
    _prototype = prototype;
}

void LWMiniCalendarMatrix::renewRows(int count)
{
    // The old cells go with their dates and actions, and references got from cellAtRow are no
    // longer valid.
    _cells.clear();
    for (int i = 0; i < count; ++i) {
        _cells.push_back(_prototype);
        _cells.back().setControlView(this);
    }
    updateGeometry();
    update();
}

void LWMiniCalendarMatrix::setDrawsWeekInYearNumbers(bool draws)
{
    _prototype.setDrawsWeekInYearNumbers(draws);
    for (LWMiniCalendarCell& cell : _cells)
        cell.setDrawsWeekInYearNumbers(draws);
    update();
}

QRectF LWMiniCalendarMatrix::cellFrameAtRow(int row) const
{
    const QSizeF size = LWMiniCalendarCell::cellSize();
    // Below a width of 120 the frame stays 120 wide, so the cell is cut off at the right and not
    // squeezed. Row 2 starts at y = 2 * 152 = 304.
    return QRectF(0, row * size.height(), std::max<double>(width(), size.width()), size.height());
}

QSize LWMiniCalendarMatrix::sizeHint() const
{
    const QSizeF size = LWMiniCalendarCell::cellSize();
    // An empty matrix still asks for the height of one cell, 152; three cells ask for 456.
    return QSize(int(size.width()), int(size.height() * std::max<size_t>(1, _cells.size())));
}

void LWMiniCalendarMatrix::lwWindowChangedSomehow()
{
    _active = LWWindowStatusObserver::isActiveLook(this);
    const QString look = _active ? QStringLiteral("Blue") : QStringLiteral("Grey");
    _backgroundColor = _active ? QColor::fromRgbF(231 / 255.f, 237 / 255.f, 246 / 255.f)
                               : QColor::fromRgbF(0.92f, 0.92f, 0.92f);
    // The two literals are joined before arg runs, so the % ending the first and the 1 starting
    // the second form one marker. A single arg call fills all six.
    const QString components = QStringLiteral("%1SmButtonMiddle|%1SmButtonMiddle|%1SmButtonRight|%"
                                              "1SmButtonMiddle1|%1SmButtonMiddle1|%1SmButtonRight")
                                   .arg(look);
    const std::pair<QKCompImageButton*, QString> buttons[] = {
        { _lwBackButton, look + QStringLiteral("LeftArrow") },
        { _lwTodayButton, look + QStringLiteral("Diamond") },
        { _lwForwardButton, look + QStringLiteral("RightArrow") },
    };
    for (const auto& [button, image] : buttons) {
        if (!button)
            continue;
        button->setIcon(QIcon(QPixmap::fromImage(platform::imageNamed(image))));
        button->setProperty("imageName", image);
        button->setComponentImageString(components);
    }
    update();
}

void LWMiniCalendarMatrix::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), _backgroundColor);
    for (int row = 0; row < numberOfRows(); ++row)
        _cells[size_t(row)].drawWithFrame(painter, cellFrameAtRow(row), this);
}

void LWMiniCalendarMatrix::track(const QPointF& point)
{
    // QRectF::contains counts the edges, so y = 152 lies in rows 0 and 1. Returning at the first
    // hit keeps one click from changing two cells.
    for (int row = 0; row < numberOfRows(); ++row)
        if (cellFrameAtRow(row).contains(point)) {
            _cells[size_t(row)].trackMouse(point, cellFrameAtRow(row), this);
            return;
        }
}

void LWMiniCalendarMatrix::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        track(event->position());
}

void LWMiniCalendarMatrix::mouseMoveEvent(QMouseEvent* event)
{
    // A move event has no button() of its own, so the held buttons are asked.
    if (event->buttons() & Qt::LeftButton)
        track(event->position());
}
