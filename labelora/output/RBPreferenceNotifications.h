// Notifications the preference panes post for the document windows and the
// preview (the other panes' notifications are declared by their observers).
#pragma once

#include <QString>

extern const QString RBDisplayOrderChanged; // "RBDisplayOrderChanged"
extern const QString RBSortOrderChanged; // "RBSortOrderChanged"
extern const QString RBRefreshRenderingViewNotification; // "RBRefreshRenderingViewNotification"
// User info "Table Font Size": the new size.
extern const QString RBTableFontSizeChanged; // "RBTableFontSizeChanged"
