/*
 * Turns slider values into card zoom; 6 gives 252 / (36 + 216) = 1.
 */
#include "Organizer/Source/contacts/LWContactZoom.h"

double LWContactZoom::snappedValue(double value)
{
    return value > 5.8 && value < 6.2 ? neutralValue : value;
}

double LWContactZoom::zoomFactor(double value)
{
    const double d = 12.0 - value;
    return 252.0 / (d * d + d * d * d);
}
