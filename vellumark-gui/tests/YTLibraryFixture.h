// A fresh kit library per test: an empty library folder, kit packages drawn by
// the sample generator, and alerts answered and recorded instead of shown.
#pragma once

#include "vellumark-gui/YTLibraryPath.h"
#include "vellumark-gui/YTVellumarkController.h"
#include "vellumark-gui/samples/YTSampleKits.h"

#include "Vellumark/source/Framework/VellumarkConstants.h"
#include "Vellumark/source/Framework/VellumarkImage.h"

#include "platform/appkit/Alert.h"
#include "platform/foundation/StandardFolders.h"
#include "platform/foundation/UserDefaults.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Texts show as texts in test failures.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// One alert as it was answered. The last field tells whether the alert offered its suppression
// checkbox, not whether the box was ticked; the tick comes from tickSuppression.
struct YTRecordedAlert {
    QString message;
    QString informative;
    bool suppression;
};

class YTLibraryTest : public ::testing::Test {
protected:
    // Folders and defaults are cleared before the controller is built, so that it starts from an
    // empty library and unset preferences. The responder is in place by then too, so an alert
    // raised during construction is already answered. A derived fixture has to call this before it
    // touches the controller.
    void SetUp() override
    {
        QDir(platform::applicationSupportFolder(QStringLiteral("Varimel"))).removeRecursively();
        QDir(sourceFolder()).removeRecursively();
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash"))
            .removeRecursively();
        QDir().mkpath(sourceFolder());
        auto& defaults = platform::UserDefaults::standardUserDefaults();
        for (const QString& key : { LastImportString, DisableDeleteConfirmation, MatchPrimaryColor })
            defaults.removeObjectForKey(key);
        // The tick is set before the texts are recorded, and the caller then sees the first button
        // pressed. The lambda holds this, so it must not stay installed longer than the fixture
        // lives; TearDown puts the previous responder back.
        _previousResponder = platform::Alert::setResponderForTesting([this](platform::Alert& alert) {
            alert.setSuppressionButtonState(tickSuppression);
            alerts.append({ alert.messageText(), alert.informativeText(), alert.showsSuppressionButton() });
            return qint64(platform::AlertFirstButtonReturn);
        });
        controller = std::make_unique<YTVellumarkController>();
    }

    void TearDown() override
    {
        // The controller goes first, while the responder and the alerts list still exist. Left to
        // the destructors, it would go after alerts, because members are destroyed in reverse
        // order.
        controller.reset();
        platform::Alert::setResponderForTesting(_previousResponder);
    }

    static QString sourceFolder()
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QStringLiteral("/kit-sources");
    }
    static QString kitsFolder() { return YTLibraryPath + QStringLiteral("/Kits"); }

    // A small generated kit package named name.vellumark in the source folder.
    QString makeKit(const QString& name, const std::optional<QString>& uuid = std::nullopt,
        const QString& designer = QStringLiteral("Ann Lee"), int images = 3, quint32 seed = 7)
    {
        YTSampleKitSpec spec = generatedKitSpec(name, designer, images, seed);
        // Replaces whatever identifier the generated spec holds, so a call without a uuid writes a
        // spec whose uuid is unset.
        spec.uuid = uuid;
        return writeSpec(spec);
    }

    // The file is named after the kit unless fileName is given, so two specs with the same name
    // need different file names to exist side by side. A failed write fails the test but does not
    // stop it, and the path is returned all the same.
    QString writeSpec(const YTSampleKitSpec& spec, const QString& fileName = {})
    {
        const QString path = sourceFolder() + QLatin1Char('/') + (fileName.isEmpty() ? spec.name : fileName)
            + QStringLiteral(".vellumark");
        platform::Error error;
        EXPECT_TRUE(writeSampleKit(spec, path, &error)) << error.localizedDescription().toStdString();
        return path;
    }

    // Kits imported one by one, without notices.
    void importKits(const QStringList& paths)
    {
        // Each call gets its position and the total, so two paths are imported as 0 of 2 and 1 of
        // 2.
        for (qsizetype i = 0; i < paths.size(); ++i)
            controller->importVellumark(paths.at(i), i, paths.size(), false);
    }

    QStringList kitNames()
    {
        QStringList names;
        for (const auto& kit : controller->allKits())
            names.append(kit->string(QStringLiteral("name")));
        return names;
    }

    // Hidden entries and plain files count as well, so anything left lying in Kits shows up in a
    // comparison.
    QStringList kitFolders() const
    {
        return QDir(kitsFolder())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    // Every file below Kits with its size, and every record with its values.
    QStringList librarySnapshot()
    {
        QStringList snapshot;
        QDirIterator files(kitsFolder(),
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
            QDirIterator::Subdirectories);
        while (files.hasNext()) {
            files.next();
            snapshot.append(files.filePath() + QLatin1Char(' ') + QString::number(files.fileInfo().size()));
        }
        // The iterator promises no order, so the paths are sorted to make two snapshots
        // comparable. Records are appended afterwards and keep the order of the fetch.
        snapshot.sort();
        // The records are read through a context of their own on the store at libraryPath, not
        // through the controller's context.
        platform::ObjectContext reader(platform::PersistentStore::open(
            controller->managedObjectModel(), controller->libraryPath(), nullptr));
        for (const QString& entity : { QStringLiteral("Kit"), QStringLiteral("Object") }) {
            // A failed fetch counts as no records, so it shows only as missing lines in the
            // snapshot.
            for (const auto& record : reader.executeFetchRequest({ entity, std::nullopt, {} })
                                          .value_or(platform::StoredObjectList())) {
                QStringList values;
                for (const auto& attribute : record->entity().attributes()) {
                    // UID is left out for Object records and kept for Kit, so two snapshots can be
                    // equal even if the UIDs of their pictures differ.
                    if (attribute.name != QStringLiteral("UID") || entity == QStringLiteral("Kit"))
                        values.append(record->string(attribute.name));
                }
                snapshot.append(entity + QLatin1Char(':') + values.join(QLatin1Char(',')));
            }
        }
        return snapshot;
    }

    std::unique_ptr<YTVellumarkController> controller;
    // Grows over the whole test in the order the alerts came up.
    QList<YTRecordedAlert> alerts;
    // Read anew at each alert, so a test can change it between two steps.
    bool tickSuppression = false;

private:
    platform::Alert::Responder _previousResponder;
};
