// What a painter paints on: whether its drawing goes to a printer.
#pragma once

class QPainter;

// Printers and PDF writers count as printing.
bool isBeingPrinted(const QPainter* painter);
