// A colour in CIE L*a*b* (D50 white) with its opacity, and the colour
// differences measured there.
#pragma once

#include "platform/foundation/Color.h"

#include <optional>

struct VellumarkLabColor {
    double L = 0;
    double a = 0;
    double b = 0;
    double alpha = 1;

    // The colour's calibrated RGB components read as sRGB, adapted to D50;
    // nothing for a colour without an RGB form.
    static std::optional<VellumarkLabColor> fromColor(const platform::ColorRef& color);
};
