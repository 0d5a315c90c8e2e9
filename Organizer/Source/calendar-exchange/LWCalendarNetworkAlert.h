// The alert of a failed network transfer: OK, or "Network Diagnostics…",
// which checks the failing address and shows what it found.
#pragma once

#include <QString>
#include <QUrl>

class LWCalendarNetworkAlert {
public:
    static void run(const QString& title, const QString& message, const QUrl& failingURL);
    // The application's text for the English key, with each "%@" filled in turn.
    static QString text(const QString& key, const QStringList& arguments = {});
};
