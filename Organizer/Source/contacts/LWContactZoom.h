// The card zoom of the contacts tab: the slider value v (below 12) snaps to
// 6 near it and gives the factor z = 252 / (d^2 + d^3) with d = 12 - v.
#pragma once

class LWContactZoom {
public:
    static constexpr double neutralValue = 6.0;
    // 6.0 for values strictly between 5.8 and 6.2, else the value.
    static double snappedValue(double value);
    static double zoomFactor(double value);
};
