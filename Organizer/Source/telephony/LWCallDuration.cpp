// Call duration texts.
#include "Organizer/Source/telephony/LWCallDuration.h"

#include <QStringList>

#include <cmath>

// Zero, negative, infinite and NaN input all give 0:00:00. 3725.9 is floored to 3725 and becomes
// 1:02:05; hours are neither padded nor capped.
QString callDurationText(double seconds)
{
    const qint64 whole = std::isfinite(seconds) && seconds > 0 ? qint64(std::floor(seconds)) : 0;
    return QStringLiteral("%1:%2:%3")
        .arg(whole / 3600)
        .arg(whole / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(whole % 60, 2, 10, QLatin1Char('0'));
}

std::optional<double> callDurationFromText(const QString& text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    if (parts.size() > 3)
        return std::nullopt;
    double total = 0;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        bool ok = false;
        const double value = parts[i].toDouble(&ok);
        // Only the last part may have a fraction; minutes and seconds after a colon stay below 60.
        if (!ok || value < 0 || !std::isfinite(value) || (i + 1 < parts.size() && value != std::floor(value))
            || (i > 0 && value >= 60))
            return std::nullopt;
        total = total * 60 + value;
    }
    return total;
}
