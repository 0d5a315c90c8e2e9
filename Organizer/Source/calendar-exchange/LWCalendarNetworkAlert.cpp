/*
 * Looks up the application's texts and fills their placeholders, and shows the alert for a failed
 * transfer, followed by a second alert with a diagnostics report if the user asks for one.
 */
#include "Organizer/Source/calendar-exchange/LWCalendarNetworkAlert.h"

#include "platform/appkit/Alert.h"
#include "platform/foundation/StringTable.h"
#include "platform/net/NetworkDiagnostics.h"

QString LWCalendarNetworkAlert::text(const QString& key, const QStringList& arguments)
{
    const QString format = platform::localizedString(key, QString());
    // Without arguments the text is returned untouched, placeholders included.
    return arguments.isEmpty() ? format : platform::fillPlaceholders(format, arguments);
}

void LWCalendarNetworkAlert::run(const QString& title, const QString& message, const QUrl& failingURL)
{
    platform::Alert alert;
    alert.setMessageText(title);
    alert.setInformativeText(message);
    alert.addButtonWithTitle(text(QStringLiteral("OK")));
    alert.addButtonWithTitle(text(QStringLiteral("Network Diagnostics\u2026")));
    // The report is made only after the second button; any other answer ends here.
    if (alert.runModal() != platform::AlertSecondButtonReturn)
        return;
    platform::Alert report;
    report.setAlertStyle(platform::AlertStyle::Informational);
    report.setMessageText(text(QStringLiteral("Network Diagnostics")));
    report.setInformativeText(platform::NetworkDiagnostics::reportForURL(failingURL));
    report.addButtonWithTitle(text(QStringLiteral("OK")));
    report.runModal();
}
