// The organizer's outline view: it knows while it reloads, Return ends an edit
// without going on to the next row, and its background follows the window's
// key state.
#pragma once

#include "frameworks/QKAppKit/QKGradientOutlineView.h"

class LWOutlineView : public QKGradientOutlineView {
    Q_OBJECT
public:
    explicit LWOutlineView(QWidget* parent = nullptr);

    void reloadData() override;
    // Only while the base reload runs.
    bool isReloading() const { return _LWIsReloading; }
    void textDidEndEditing(int textMovement) override;
    QRect frameOfOutlineCellAtRow(int row) const override;
    // Key window of the active application: light blue; otherwise light grey.
    void lwWindowChangedSomehow();

    static QColor keyBackgroundColor();
    static QColor inactiveBackgroundColor();

protected:
    bool event(QEvent* event) override;

private:
    bool _LWIsReloading = false;
};
