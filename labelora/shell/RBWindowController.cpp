#include "labelora/shell/RBWindowController.h"

RBWindowController* RBKeyWindowController = nullptr;
