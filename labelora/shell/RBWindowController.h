// The document window's controller, as far as the application controller
// calls it: the kit imports handed to its graphics drawer.
#pragma once

#include "labelora/model/RBDocumentWindowDelegate.h"

#include <QString>

class RBWindowController : public RBDocumentWindowDelegate {
public:
    // Opens the graphics drawer, where the kit browser lives.
    virtual void openGraphicsDrawer() { }
    // Passes the kit to the kit browser of the graphics drawer.
    virtual void importVellumark(const QString& path, qint64 currentIndex, qint64 numFiles) { }
};

// The document window controller whose window last became key; cleared when
// any document window closes.
extern RBWindowController* RBKeyWindowController;
