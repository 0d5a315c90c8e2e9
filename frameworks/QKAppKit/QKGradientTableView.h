// A table view whose selected rows are filled with the source-list gradient
// and drawn with white text.
#pragma once

#include "platform/appkit/TableView.h"

class QKGradientTableView : public platform::TableView {
    Q_OBJECT
public:
    explicit QKGradientTableView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
