// The menu bar of a document window: the application's commands (the
// application menu, File with the recent designs, Edit, View, Insert,
// Arrange, Help), each item sending
// its action along the window's responder chain and validated by it before
// its menu shows.
#pragma once

#include <functional>

class QMainWindow;

namespace platform {
class Responder;
}

namespace RBMainMenu {

// The property of a recent-design item that holds its path.
extern const char* const RBRecentDocumentPathProperty;

void install(QMainWindow& window, std::function<platform::Responder*()> firstResponder);

} // namespace RBMainMenu
