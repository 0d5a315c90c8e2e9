// From Labelora to Daymora: the Help menu's Daymora item starts the organizer
// through its desktop entry in the user's applications folder.
#include "testing/journey/JourneyFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace journey {
namespace {

class LabeloraToDaymora : public JourneyFixture {
protected:
    void TearDown() override
    {
        JourneyFixture::TearDown();
        // What Labelora started ends with the journey.
        quitProcesses(QStringLiteral("Daymora"));
        quitProcesses(QStringLiteral("Chimewell"));
    }
};

TEST_F(LabeloraToDaymora, HelpMenuStartsDaymoraThroughItsDesktopEntry)
{
    // As the package installs it, but in the user's own applications folder.
    const QString applications = QDir(home()).filePath(QStringLiteral(".local/share/applications"));
    ASSERT_TRUE(QDir().mkpath(applications));
    ASSERT_TRUE(QFile::copy(QStringLiteral(SUITE_STAGED_FOLDER "/share/applications/daymora.desktop"),
        QDir(applications).filePath(QStringLiteral("daymora.desktop"))));

    launch(QStringLiteral("labelora"));
    needWindow(QStringLiteral("New Design"), 60000);
    click(need(QStringLiteral("the wizard's Cancel"), [](const WidgetMap& m) {
        return m.in(QStringLiteral("New Design")).byText(QStringLiteral("Cancel"));
    }));
    EXPECT_TRUE(
        app().waitUntilGone([](const WidgetMap& m) { return m.window(QStringLiteral("New Design")); }));
    click(needText(QStringLiteral("Help"), QStringLiteral("action")));
    const WidgetEntry daymora = need(QStringLiteral("the Help menu's Daymora"), [](const WidgetMap& m) {
        return m.find([](const WidgetEntry& e) {
            return e.kind == QLatin1String("action") && e.text == QLatin1String("Daymora")
                && e.className == QLatin1String("QAction");
        });
    });
    shot(QStringLiteral("help-menu"));
    click(daymora);

    ASSERT_TRUE(waitForProcesses(QStringLiteral("Daymora"), 1, 60000)) << "Daymora does not start";
    const qint64 daymoraProcess = processesNamed(QStringLiteral("Daymora")).constFirst();
    EXPECT_EQ(QFileInfo(QStringLiteral("/proc/%1/exe").arg(daymoraProcess)).canonicalFilePath(),
        QFileInfo(QStringLiteral(DAYMORA_STAGED_EXECUTABLE)).canonicalFilePath())
        << "the entry starts another Daymora than the staged one";
    // No alert of a failed launch in Labelora.
    EXPECT_FALSE(app().map()->byText(QStringLiteral("Unable to launch Daymora.")));
    // The organizer's window comes up beside Labelora's.
    EXPECT_TRUE(waitForScreenWindow(QStringLiteral("Daymora"), 60000)) << "no Daymora window on the screen";
    shot(QStringLiteral("daymora-started"));
    expectCleanStandardError(app());
}

} // namespace
} // namespace journey
