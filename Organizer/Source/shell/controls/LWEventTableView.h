// A table that reports a double click on empty space and drops its
// selection when it loses the keyboard focus.
#pragma once

#include "frameworks/QKAppKit/QKGradientTableView.h"

class LWEventTableView;

// A delegate that wants to hear about double clicks without a selection.
class LWEventTableViewDelegate {
public:
    virtual ~LWEventTableViewDelegate() = default;
    virtual void tableViewDoubleClickedWithNoSelection(LWEventTableView* table) = 0;
};

class LWEventTableView : public QKGradientTableView {
    Q_OBJECT
public:
    explicit LWEventTableView(QWidget* parent = nullptr);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
