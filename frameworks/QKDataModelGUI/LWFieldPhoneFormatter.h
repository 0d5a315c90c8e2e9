// The phone formatter of a text field: the card's formats and switch, and the
// colour the field shows formatted numbers in.
#pragma once

#include "frameworks/QKDataModelGUI/LWPhoneFormatter.h"

#include <QColor>

struct LWCardSettings;

class LWFieldPhoneFormatter : public LWPhoneFormatter {
public:
    LWFieldPhoneFormatter() = default;
    explicit LWFieldPhoneFormatter(const LWCardSettings& settings);

    QColor fontColor() const { return _fontColor; }
    void setFontColor(const QColor& color) { _fontColor = color; }

private:
    QColor _fontColor;
};
