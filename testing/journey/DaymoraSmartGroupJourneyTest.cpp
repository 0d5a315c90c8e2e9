// Smart groups as a user makes them: File's "New Smart Group…" opens the
// editor on the contacts tab, a name and one condition are typed, OK adds the
// group to the outline, and choosing it shows only the people it matches.
#include "testing/journey/JourneyFixture.h"

#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace journey {
namespace {

class DaymoraSmartGroupJourney : public JourneyFixture {
protected:
    void TearDown() override
    {
        JourneyFixture::TearDown();
        quitProcesses(QStringLiteral("Chimewell"));
    }

    // People of the local library, saved before Daymora starts.
    static void savePeople(const QStringList& firstNames)
    {
        const QString folder = QFileInfo(QKLibraryManager::localLibraryPath()).absolutePath();
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QKLibrary library(QKLibraryManager::localLibraryPath(), QStringLiteral("Local"), QKContactsModelMask);
        ASSERT_TRUE(library.connectWithError(nullptr));
        for (const QString& first : firstNames) {
            auto person = std::make_shared<QKPerson>();
            person->setValue(first, QKFirstNameProperty);
            person->setValue(QStringLiteral("Journey"), QKLastNameProperty);
            ASSERT_TRUE(library.addRecord(person));
        }
        ASSERT_TRUE(library.save());
    }
};

TEST_F(DaymoraSmartGroupJourney, ANewSmartGroupShowsThePeopleItsConditionMatches)
{
    savePeople({ QStringLiteral("Annabel"), QStringLiteral("Bertram") });
    launchProgram(QStringLiteral(DAYMORA_STAGED_EXECUTABLE), QStringLiteral("smart-group"));
    needObject(QStringLiteral("OrganizerWindow"), 60000);
    needRow(QStringLiteral("PersonTable"), QStringLiteral("Annabel Journey"));

    click(needText(QStringLiteral("File"), QStringLiteral("action")));
    click(needText(QString::fromUtf8("New Smart Group\u2026"), QStringLiteral("action")));
    click(needObject(QStringLiteral("groupName")));
    type(QStringLiteral("Only Annabel"));
    // The first condition: first name contains the typed text.
    click(needObject(QStringLiteral("value")));
    type(QStringLiteral("Anna"));
    shot(QStringLiteral("smart-group-editor"));
    click(needText(QStringLiteral("OK"), QStringLiteral("widget")));

    click(needRow(QStringLiteral("GroupOutline"), QStringLiteral("Only Annabel")));
    needRow(QStringLiteral("PersonTable"), QStringLiteral("Annabel Journey"));
    need(QStringLiteral("a person table without Bertram"),
        [](const WidgetMap& map) -> std::optional<WidgetEntry> {
            if (map.row(QStringLiteral("PersonTable"), QStringLiteral("Bertram Journey")))
                return std::nullopt;
            return map.row(QStringLiteral("PersonTable"), QStringLiteral("Annabel Journey"));
        });
    shot(QStringLiteral("smart-group-chosen"));
    key(QStringLiteral("ctrl+q"));
    expectCleanExit(app());
}

} // namespace
} // namespace journey
