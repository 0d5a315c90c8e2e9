// Labelora as an installed desktop entry, started by a recording runner, and
// every alert answered and noted.
#pragma once

#include "Organizer/Source/shell/LWWorkOrder.h"
#include "platform/appkit/Alert.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/workspace/DesktopLauncher.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

// Its constructor puts hooks into process-wide slots and its destructor puts the former ones back,
// so it must live as long as the window under test. The hooks hold this; the QFile member rules
// out copying, so that pointer keeps its target.
class LabeloraProbe {
public:
    LabeloraProbe()
    {
        const QString applications = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
        QDir().mkpath(applications);
        entry.setFileName(QDir(applications).filePath(QStringLiteral("labelora.desktop")));
        entry.open(QIODevice::WriteOnly);
        // The command is true, which does nothing and succeeds, should the entry ever really be
        // run.
        entry.write("[Desktop Entry]\nType=Application\nName=Labelora\nExec=true %F\n");
        entry.close();
        platform::UserDefaults::standardUserDefaults().setBool(true, QStringLiteral("AskedAboutQUOMJV"));
        previousRunner = platform::DesktopLauncher::setRunnerForTesting(
            [this](const QString& program, const QStringList& arguments) {
                started.append(arguments);
                return succeeds;
            });
        previousResponder = platform::Alert::setResponderForTesting([this](platform::Alert& alert) {
            alerts.append(alert.messageText() + QLatin1Char('|') + alert.informativeText());
            // Answers at once with the first button, so no alert waits for a user.
            return qint64(platform::AlertFirstButtonReturn);
        });
    }
    ~LabeloraProbe()
    {
        platform::Alert::setResponderForTesting(previousResponder);
        platform::DesktopLauncher::setRunnerForTesting(previousRunner);
        entry.remove();
    }

    // Gives an empty map when the order file cannot be opened, the same as for an empty order.
    QVariantMap lastOrder() const
    {
        QFile file(LWWorkOrder::workOrderPath());
        return file.open(QIODevice::ReadOnly) ? platform::propertyListFromData(file.readAll()).toMap()
                                              : QVariantMap();
    }

    QFile entry;
    // One argument list for each start, oldest first; the tests take the first argument as the
    // order's path.
    QList<QStringList> started;
    QStringList alerts;
    // What the runner reports back; set it to false to play a failed start.
    bool succeeds = true;
    platform::DesktopLauncher::Runner previousRunner;
    platform::Alert::Responder previousResponder;
};
