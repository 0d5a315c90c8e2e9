// A matrix whose single selected cell cannot be switched off: a click on the
// only selected cell, or Space while it has the keyboard focus, is ignored and
// sends no action.
#pragma once

#include "platform/appkit/RadioMatrix.h"

class LWSelectionEnforcedMatrix : public platform::RadioMatrix {
public:
    explicit LWSelectionEnforcedMatrix(const QStringList& titles, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
