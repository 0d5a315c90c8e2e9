// The blue gradient behind the calendar tab's date bar; its titled button
// (tag -5001) gets white text.
#pragma once

#include "frameworks/QKAppKit/QKSimpleGradientView.h"

class LWDateBarGradientView : public QKSimpleGradientView {
public:
    explicit LWDateBarGradientView(QWidget* parent = nullptr);

    // The tag of the button whose title turns white.
    static constexpr int titleButtonTag = -5001;
    // Sets the gradient, the lines and the title button's colour; call once
    // the bar's buttons are in place.
    void awakeFromNib();
};
