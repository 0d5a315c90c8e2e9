// The value of a number typed into a text field: its leading number in the C
// locale, what follows ignored ("150 dpi" reads 150), 0 when there is none.
#pragma once

#include <QString>

double RBLeadingDouble(const QString& text);
qint64 RBLeadingInteger(const QString& text);
