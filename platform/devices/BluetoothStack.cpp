// The shared Bluetooth stack.
#include "platform/devices/BluetoothStack.h"

#include "platform/devices/QtBluetoothStack.h"

namespace platform {

namespace {

// A static inside a function is built on first use, so the slot is ready even when it is called
// during another file's static initialization.
std::unique_ptr<BluetoothStack>& chosen()
{
    static std::unique_ptr<BluetoothStack> stack;
    return stack;
}

} // namespace

BluetoothStack& BluetoothStack::shared()
{
    if (!chosen())
        chosen() = std::make_unique<QtBluetoothStack>();
    return *chosen();
}

// The caller owns the returned stack, and references from shared() last only as long as it does.
std::unique_ptr<BluetoothStack> BluetoothStack::setShared(std::unique_ptr<BluetoothStack> stack)
{
    std::unique_ptr<BluetoothStack> previous = std::move(chosen());
    chosen() = std::move(stack);
    return previous;
}

BluetoothStack::~BluetoothStack() = default;

} // namespace platform
