// A table whose selected rows look like their unselected neighbours.
#pragma once

#include "frameworks/QKDataModelGUI/LWTableView.h"

class LWInvisibleSelectionTableView : public LWTableView {
    Q_OBJECT
public:
    explicit LWInvisibleSelectionTableView(QWidget* parent = nullptr);
};
