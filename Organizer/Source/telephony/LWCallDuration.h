// Call durations as text: "H:MM:SS" (whole seconds, rounded down), and back
// from that form, "M:SS" or plain seconds.
#pragma once

#include <QString>

#include <optional>

QString callDurationText(double seconds);
// None for text of another form or a negative time.
std::optional<double> callDurationFromText(const QString& text);
