// Calls back whenever a widget changes its size, for as long as the widget
// and the context live.
#pragma once

#include <functional>

class QObject;
class QWidget;

namespace platform {

void observeResize(QWidget* widget, QObject* context, std::function<void()> resized);

} // namespace platform
