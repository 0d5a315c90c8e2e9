// Numbers as the inspector's fields show them: six decimals, then trailing
// zeros and a trailing decimal point taken off.
#pragma once

#include "labelora/inspector/HUDWindowController.h"

#include <QString>

inline QString hudNumberString(double value)
{
    return HUDWindowController::stripTrailingZerosFromString(QString::number(value, 'f', 6));
}
