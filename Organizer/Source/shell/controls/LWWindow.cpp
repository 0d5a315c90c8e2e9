#include "Organizer/Source/shell/controls/LWWindow.h"

#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

namespace {

QScrollArea* lwWindowEnclosingScrollArea(QWidget* view)
{
    for (QWidget* up = view->parentWidget(); up; up = up->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(up))
            return scroll;
    return nullptr;
}

} // namespace

LWWindow::LWWindow(QWidget* parent)
    : QWidget(parent)
{
    connect(qApp, &QApplication::focusChanged, this, &LWWindow::focusChanged);
}

// Focus leaves the children while the base class tears them down; by then
// this window no longer hears of it.
LWWindow::~LWWindow()
{
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

bool LWWindow::focusNextPrevChild(bool next)
{
    m_movingWithTab = true;
    const bool moved = QWidget::focusNextPrevChild(next);
    m_movingWithTab = false;
    return moved;
}

void LWWindow::focusChanged(QWidget*, QWidget* now)
{
    if (!now || now->window() != this)
        return;
    QScrollArea* scroll = lwWindowEnclosingScrollArea(now);
    if (!scroll)
        return;
    const QRect visible = now->visibleRegion().boundingRect();
    const bool partlyHidden = visible.height() < now->height();
    if (!visible.isEmpty() && !(m_movingWithTab && partlyHidden))
        return;
    // The outermost scroll view moves, on the next turn of the loop.
    for (QScrollArea* outer = lwWindowEnclosingScrollArea(scroll); outer;
         outer = lwWindowEnclosingScrollArea(outer))
        scroll = outer;
    QTimer::singleShot(0, scroll, [scroll, view = QPointer<QWidget>(now)] {
        if (view)
            scroll->ensureWidgetVisible(view, 0, 0);
    });
}
