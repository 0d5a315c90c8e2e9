// Names of the in-process notifications that Labelora's model posts.
#pragma once

#include <QString>

// Posted by a graphic after each change of a property; object: the graphic.
extern const QString RBGraphicDidChange; // "RBGraphicDidChange"
// Posted by a graphic when an interactive move or resize ends; object: the graphic.
extern const QString RBStopBoundsManipulationNotification; // "RBStopBoundsManipulationNotification"
// Posted by a graphic after a change of its effect stack that the inspector shows; object: the graphic.
extern const QString RBUpdateUtilityWindowsForSelection; // "RBUpdateUtilityWindowsForSelection"
