/*
 * Holds two strings of the same six-part form, differing only in their digit, which
 * RBDrawerController swaps as modes change.
 */
#include "labelora/shell/RBDrawerTabLooks.h"

const QString RBDrawerTabOnLook
    = QStringLiteral("DDividerLeft1N|DMiddle1N|DDividerRight1N|DDividerLeft1H|DMiddle1H|DDividerRight1H");
const QString RBDrawerTabOffLook
    = QStringLiteral("DDividerLeft0N|DMiddle0N|DDividerRight0N|DDividerLeft0H|DMiddle0H|DDividerRight0H");
