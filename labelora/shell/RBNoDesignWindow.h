// The window Labelora shows while no design is open (after the new-design
// wizard of the only design was cancelled): the application's menus, whose
// commands go to the application controller, and buttons for a new design
// and for opening one. Closing it ends the program like any last window.
#pragma once

#include <QMainWindow>

namespace platform {
class Responder;
}

class RBNoDesignWindow : public QMainWindow {
public:
    explicit RBNoDesignWindow(platform::Responder* controller);
};
