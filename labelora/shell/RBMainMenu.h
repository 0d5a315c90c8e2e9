// The menu bar of a document window: the application's commands (File,
// Edit, View, Arrange, Window, Help), each item sending its action along the
// window's responder chain and validated by it before its menu shows.
#pragma once

#include <functional>

class QMainWindow;

namespace platform {
class Responder;
}

namespace RBMainMenu {

void install(QMainWindow& window, std::function<platform::Responder*()> firstResponder);

} // namespace RBMainMenu
