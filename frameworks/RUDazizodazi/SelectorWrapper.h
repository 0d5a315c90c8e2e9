// A handler kept as a value, called with one argument; its answer is read as
// an object or as a boolean.
#pragma once

#include <QVariant>

#include <functional>
#include <type_traits>
#include <utility>

template <typename Argument = QVariant>
class QKSelectorWrapper {
public:
    QKSelectorWrapper() = default;
    // Any callable taking the argument; a void one answers nothing.
    template <typename Handler>
        requires std::invocable<Handler&, const Argument&>
    QKSelectorWrapper(Handler handler)
        : _handler([handler = std::move(handler)](const Argument& argument) mutable -> QVariant {
              if constexpr (std::is_void_v<std::invoke_result_t<Handler&, const Argument&>>) {
                  std::invoke(handler, argument);
                  return {};
              } else {
                  return QVariant::fromValue(std::invoke(handler, argument));
              }
          })
    {
    }

    bool isNull() const { return !_handler; }
    // The handler's answer; nothing for an empty wrapper.
    QVariant perform(const Argument& argument) const { return _handler ? _handler(argument) : QVariant(); }

private:
    std::function<QVariant(const Argument&)> _handler;
};

// Calls the handler and reads its answer as a boolean (QVariant::toBool);
// false for an empty wrapper or a handler that answers nothing.
template <typename Argument>
bool performSelectorAndReturnBool(const QKSelectorWrapper<Argument>& selector,
                                  const std::type_identity_t<Argument>& argument)
{
    return selector.perform(argument).toBool();
}
