/*
 * Defines each notification name once, with its own identifier as text, for posters and observers
 * to share.
 */
#include "labelora/model/LabeloraNotifications.h"

const QString RBGraphicDidChange = QStringLiteral("RBGraphicDidChange");
const QString RBStopBoundsManipulationNotification = QStringLiteral("RBStopBoundsManipulationNotification");
const QString RBUpdateUtilityWindowsForSelection = QStringLiteral("RBUpdateUtilityWindowsForSelection");
