// The document window's split view: a background colour of its own and, when
// asked, a divider drawn by itself with a dimple in its middle.
#pragma once

#include "platform/appkit/SplitView.h"

#include <QColor>

class RBSplitView : public platform::SplitView {
public:
    explicit RBSplitView(bool vertical = true, QWidget* parent = nullptr);

    void setUseArtificialDivider(bool use);
    bool useArtificialDivider() const { return _useArtificialDivider; }
    void setBackgroundColor(const QColor& color);
    QColor backgroundColor() const { return _backgroundColor; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool _useArtificialDivider = false;
    QColor _backgroundColor;
};
