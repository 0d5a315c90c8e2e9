// The data-model interface framework's table: a gradient table that keeps
// its selection when it is reloaded and lets Delete and Backspace reach its
// owner.
#pragma once

#include "frameworks/QKAppKit/QKGradientTableView.h"

#include <functional>

class LWTableView : public QKGradientTableView {
    Q_OBJECT
public:
    explicit LWTableView(QWidget* parent = nullptr);

    // Run for Delete and Backspace while rows are selected.
    void setDeleteAction(std::function<void(LWTableView&)> action) { _deleteAction = std::move(action); }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void(LWTableView&)> _deleteAction;
};
