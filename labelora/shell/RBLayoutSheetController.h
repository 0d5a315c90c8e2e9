// The new-design wizard, as far as the application controller calls it:
// closing it before the program quits or relaunches.
#pragma once

#include <vector>

class RBLayoutSheetController {
public:
    virtual ~RBLayoutSheetController() = default;
    virtual void closeDocumentAction() { }
};

// Every wizard that is open, in the order opened.
extern std::vector<RBLayoutSheetController*> RBOpenLayoutSheets;
