// The menu bar of a document window: the application's commands (the
// application menu, File, View, Insert, Arrange, Help), each item sending
// its action along the window's responder chain and validated by it before
// its menu shows.
#pragma once

#include <functional>

class QMainWindow;

namespace platform {
class Responder;
}

namespace RBMainMenu {

void install(QMainWindow& window, std::function<platform::Responder*()> firstResponder);

} // namespace RBMainMenu
