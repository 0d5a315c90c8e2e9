/*
 * Keeps one replaceable callback in a function-local static, built on first use, which beep()
 * calls when it is set.
 */
#include "platform/appkit/Beep.h"

#include <utility>

namespace platform {

namespace {

BeepHandler& beepHandler()
{
    static BeepHandler handler;
    return handler;
}

} // namespace

void beep()
{
    if (beepHandler())
        beepHandler()();
}

BeepHandler setBeepHandler(BeepHandler handler)
{
    return std::exchange(beepHandler(), std::move(handler));
}

} // namespace platform
