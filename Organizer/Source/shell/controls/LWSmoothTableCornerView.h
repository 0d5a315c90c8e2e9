// The corner view matching the contact list's header, drawn with "TableMiddle".
#pragma once

#include "frameworks/QKAppKit/QKImageTableCornerView.h"

class LWSmoothTableCornerView : public QKImageTableCornerView {
    Q_OBJECT
public:
    explicit LWSmoothTableCornerView(QWidget* parent = nullptr);
};
