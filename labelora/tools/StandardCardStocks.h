// The application's own card stocks: the standard envelopes and the US Letter
// and A4 pages of the page projects.
#pragma once

#include "CardStockSheets.h"

#include <QList>

QList<CardStockSheet> standardCardStockSheets();
