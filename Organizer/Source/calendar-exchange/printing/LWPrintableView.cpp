/*
 * Keeps the widget off the screen while it can still be laid out and rendered, rounds its frame to
 * whole units, and hands out the renderer that asks for its pages.
 */
#include "Organizer/Source/calendar-exchange/printing/LWPrintableView.h"

#include "Organizer/Source/calendar-exchange/printing/LWPrintViewRenderer.h"

LWPrintableView::LWPrintableView(const QRectF& frame, QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DontShowOnScreen);
    setGeometry(frame.toRect());
}

void LWPrintableView::setFrame(const QRectF& frame)
{
    setGeometry(frame.toRect());
}

std::shared_ptr<platform::PageRenderer> LWPrintableView::pageRenderer()
{
    return std::make_shared<LWPrintViewRenderer>(this);
}
