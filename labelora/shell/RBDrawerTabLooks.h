// The component images of a drawer's tab buttons: the on look of the tab
// shown, the off look of the others.
#pragma once

#include <QString>

extern const QString RBDrawerTabOnLook;
extern const QString RBDrawerTabOffLook;
