// How much room a text message leaves, counted as the codec sends it: in
// septets of the 7-bit alphabet (an extension character counts two) when the
// text fits it, else in UCS2 units; one message holds 160 septets or 70 units,
// the parts of a longer one 153 or 67 each, and at most 255 parts are sent.
#pragma once

#include <QString>

struct LWSMSCount {
    int units = 0; // septets or UCS2 units of the text
    int messages = 0; // parts needed; 0 for an empty text or one too long
    int left = 0; // units still free in the last part
    int tooLongBy = 0; // units beyond the 255th part

    static LWSMSCount forText(const QString& text);
    // The sheet's sentence for the count.
    QString statusText() const;
};
