// Whether the screen blends translucent windows over what lies behind them.
// Under X11 that takes a compositing manager; without one a translucent
// window's clear and half-clear pixels show black, so such windows paint an
// opaque backdrop of their own.
#pragma once

#include <optional>

namespace platform {

class ScreenCompositing {
public:
    // True unless the X server runs without a compositing manager.
    static bool translucentWindowsBlend();
    // Tests set what the answer is; nullopt asks the screen again.
    static void setAnswerForTesting(std::optional<bool> answer);
};

} // namespace platform
