// Tagging a contact as a user does it: the card's Tags block takes a typed tag
// with Return, refuses the same tag in other case, and the tag is stored with
// the person and in the keyword list once the selection moves on.
#include "testing/journey/JourneyFixture.h"

#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/foundation/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace journey {
namespace {

class DaymoraTagsJourney : public JourneyFixture {
protected:
    void TearDown() override
    {
        JourneyFixture::TearDown();
        quitProcesses(QStringLiteral("Chimewell"));
    }

    // Two people of the local library, ahead of the address book's people; the first has a tag.
    static QString saveLocalPeople()
    {
        const QString folder = QFileInfo(QKLibraryManager::localLibraryPath()).absolutePath();
        EXPECT_TRUE(QDir().mkpath(folder));
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QKLibrary library(QKLibraryManager::localLibraryPath(), QStringLiteral("Local"), QKContactsModelMask);
        EXPECT_TRUE(library.connectWithError(nullptr));
        auto tagged = std::make_shared<QKPerson>();
        tagged->setValue(QStringLiteral("Aada"), QKFirstNameProperty);
        tagged->setValue(QStringLiteral("Aaberg"), QKLastNameProperty);
        tagged->addTag(QStringLiteral("Golf"));
        auto other = std::make_shared<QKPerson>();
        other->setValue(QStringLiteral("Aaron"), QKFirstNameProperty);
        other->setValue(QStringLiteral("Aalto"), QKLastNameProperty);
        EXPECT_TRUE(library.addRecord(tagged) && library.addRecord(other));
        EXPECT_TRUE(library.save());
        return tagged->uniqueId();
    }

    // The user put the Tags block first in the card's layout; the other blocks follow.
    static void putTagsFirst()
    {
        platform::UserDefaults defaults(QStringLiteral("com.varimel.Daymora"));
        defaults.setObject(
            QVariantList { QVariantMap { { QStringLiteral("ID"), 9 }, { QStringLiteral("Active"), true },
                { QStringLiteral("Expanded"), true }, { QStringLiteral("AlwaysShow"), true } } },
            QStringLiteral("BlockDefaults"));
        ASSERT_TRUE(defaults.synchronize());
    }

    WidgetEntry personRow(const QString& first)
    {
        return need(QStringLiteral("the row of ") + first, [first](const WidgetMap& m) {
            return m.find([&](const WidgetEntry& e) {
                return e.kind.endsWith(QLatin1String("row")) && e.objectName == QLatin1String("PersonTable")
                    && e.text.contains(first);
            });
        });
    }
};

TEST_F(DaymoraTagsJourney, ATypedTagIsShownRefusedTwiceAndStoredWhenTheSelectionMoves)
{
    const QString id = saveLocalPeople();
    putTagsFirst();
    launchProgram(QStringLiteral(DAYMORA_STAGED_EXECUTABLE), QStringLiteral("daymora"));
    needObject(QStringLiteral("OrganizerWindow"), 60000);
    click(personRow(QStringLiteral("Aada")));
    needText(QStringLiteral("Golf"));

    click(needObject(QStringLiteral("addTag")));
    type(QStringLiteral("Chess"));
    key(QStringLiteral("Return"));
    needText(QStringLiteral("Chess"));
    shot(QStringLiteral("tag-added"));

    // The same tag in other case stays in the field, unadded.
    type(QStringLiteral("golf"));
    key(QStringLiteral("Return"));
    need(QStringLiteral("the refused text in the field"), [](const WidgetMap& m) {
        return m.find([](const WidgetEntry& e) {
            return e.objectName == QLatin1String("addTag") && e.text == QLatin1String("golf");
        });
    });
    shot(QStringLiteral("duplicate-refused"));

    click(personRow(QStringLiteral("Aaron")));
    need(QStringLiteral("Aaron's card without tags"), [](const WidgetMap& m) -> std::optional<WidgetEntry> {
        if (m.find([](const WidgetEntry& e) { return e.text == QLatin1String("Chess"); }))
            return std::nullopt;
        return m.byObjectName(QStringLiteral("addTag"));
    });

    QKLibrary library(QKLibraryManager::localLibraryPath(), QStringLiteral("Local"), QKContactsModelMask);
    ASSERT_TRUE(library.connectWithError(nullptr));
    auto stored = qkRecordCast<QKPerson>(library.recordWithUniqueId(id));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->tags(), QStringList({ "Golf", "Chess" }));
    EXPECT_TRUE(library.keywords().contains(QStringLiteral("Chess")));
}

} // namespace
} // namespace journey
