/*
 * Lets a single cell fill the whole widget and passes painting and mouse events on to it. The
 * constructor switches the cell's state on, so a selection can show before the first click. Press
 * and drag both end in trackMouse, with the same frame that paintEvent draws in, and a disabled
 * view ignores them.
 */
#include "Organizer/Source/calendar/LWMiniCalendarView.h"

#include "Organizer/Source/calendar/LWWindowStatusObserver.h"

#include <QMouseEvent>
#include <QPainter>

LWMiniCalendarView::LWMiniCalendarView(QWidget* parent)
    : QWidget(parent)
{
    _cell.setControlView(this);
    _cell.setState(true);
    _cell.setBezeled(true);
    // The height is always the cell's.
    setFixedHeight(int(LWMiniCalendarCell::cellSize().height()));
    resize(int(LWMiniCalendarCell::cellSize().width()), height());
    auto* observer = new LWWindowStatusObserver(this);
    connect(observer, &LWWindowStatusObserver::windowStatusChanged, this, qOverload<>(&QWidget::update));
}

void LWMiniCalendarView::setEnabled(bool enabled)
{
    QWidget::setEnabled(enabled);
    // The mouse handlers ask the widget and the cell keeps a flag of its own, so both are set.
    _cell.setEnabled(enabled);
    update();
}

void LWMiniCalendarView::setDrawsBackground(bool draws)
{
    _lwmcvDrawsBackground = draws;
    update();
}

void LWMiniCalendarView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (_lwmcvDrawsBackground)
        painter.fillRect(rect(), _lwmcvBackgroundColor);
    _cell.drawWithFrame(painter, QRectF(0, 0, width(), height()), this);
}

void LWMiniCalendarView::mousePressEvent(QMouseEvent* event)
{
    if (!isEnabled() || event->button() != Qt::LeftButton)
        return;
    _cell.trackMouse(event->position(), QRectF(0, 0, width(), height()), this);
}

void LWMiniCalendarView::mouseMoveEvent(QMouseEvent* event)
{
    if (!isEnabled() || !(event->buttons() & Qt::LeftButton))
        return;
    _cell.trackMouse(event->position(), QRectF(0, 0, width(), height()), this);
}
