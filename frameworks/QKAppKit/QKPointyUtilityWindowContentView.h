// The content view of a pointy utility window under the name its editor
// windows use.
#pragma once

#include "frameworks/QKAppKit/QKPointyUtilityWindow.h"

using QKPointyUtilityWindowContentView = QKPointyUtilityContentView;
