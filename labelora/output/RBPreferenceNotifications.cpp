/*
 * Defines the notification names, each with its own identifier as its text, so posters and
 * observers share one constant.
 */
#include "labelora/output/RBPreferenceNotifications.h"

const QString RBDisplayOrderChanged = QStringLiteral("RBDisplayOrderChanged");
const QString RBSortOrderChanged = QStringLiteral("RBSortOrderChanged");
const QString RBRefreshRenderingViewNotification = QStringLiteral("RBRefreshRenderingViewNotification");
const QString RBTableFontSizeChanged = QStringLiteral("RBTableFontSizeChanged");
