#include "labelora/shell/RBLayoutSheetController.h"

std::vector<RBLayoutSheetController*> RBOpenLayoutSheets;
