/*
 * Asks the paint device first and falls back on the paint engine, whose type gives a PDF target
 * away.
 */
#include "frameworks/RUDazizodazi/PaintingState.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

bool isBeingPrinted(const QPainter* painter)
{
    if (!painter || !painter->device())
        return false;
    if (painter->device()->devType() == QInternal::Printer)
        return true;
    return painter->paintEngine() && painter->paintEngine()->type() == QPaintEngine::Pdf;
}
