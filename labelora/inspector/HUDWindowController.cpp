// The application-wide inspector references.
#include "labelora/inspector/HUDWindowController.h"

HUDWindowController* RBSmartInspectorController = nullptr;
QList<HUDWindowController*> RBStandaloneInspectors;

QList<HUDWindowController*> RBAllInspectors()
{
    QList<HUDWindowController*> inspectors;
    if (RBSmartInspectorController)
        inspectors.append(RBSmartInspectorController);
    inspectors.append(RBStandaloneInspectors);
    return inspectors;
}
