// What every journey needs: a fresh private home with the test user's address
// book, a virtual display, the staged program, real input, screenshots in the
// journey's output folder, and the check that standard error stayed clean.
#pragma once

#include "testing/journey/AppUnderTest.h"
#include "testing/journey/ContactCards.h"
#include "testing/journey/VirtualDisplay.h"
#include "testing/journey/XInput.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace journey {

class JourneyFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts a launch of Labelora, named for its files.
    AppUnderTest& launch(const QString& run, const QStringList& arguments = {});
    // Starts a launch of another staged program; the one before it is killed.
    AppUnderTest& launchProgram(
        const QString& executable, const QString& run, const QStringList& arguments = {});
    // A launch beside the current one that is to end by itself at once.
    std::unique_ptr<AppUnderTest> launchBeside(
        const QString& executable, const QString& run, const QStringList& arguments = {});
    // Saves the screen as NN-name.png in the output folder.
    void shot(const QString& name);
    // Waits for a window with the title of any program (one without a probe too).
    bool waitForScreenWindow(const QString& title, int milliseconds = 30000) const;
    // Saves the probe's listing beside the screenshots.
    void saveMap(const QString& name);
    void saveMapOf(const AppUnderTest& app, const QString& name);

    // Waits for an entry; fails the test (with a screenshot) when it does not come.
    WidgetEntry need(const QString& what,
        const std::function<std::optional<WidgetEntry>(const WidgetMap&)>& find, int milliseconds = 15000);
    // The same for another program that runs beside the launch.
    WidgetEntry needIn(const AppUnderTest& app, const QString& what,
        const std::function<std::optional<WidgetEntry>(const WidgetMap&)>& find, int milliseconds = 15000);
    WidgetEntry needText(const QString& text, const QString& kind = {}, int milliseconds = 15000);
    WidgetEntry needObject(const QString& objectName, int milliseconds = 15000);
    WidgetEntry needWindow(const QString& title, int milliseconds = 15000);
    WidgetEntry needRow(const QString& viewName, const QString& text, int milliseconds = 15000);

    void click(const WidgetEntry& entry) { _input->click(entry.center()); }
    void doubleClick(const WidgetEntry& entry) { _input->doubleClick(entry.center()); }
    void key(const QString& keys) { _input->key(keys); }
    void type(const QString& text) { _input->type(text); }
    XInput& input() { return *_input; }

    // The launch ended by itself within the time with status 0, and printed
    // nothing of Qt or a sanitizer.
    void expectCleanExit(AppUnderTest& app, int milliseconds = 30000);
    void expectCleanStandardError(const AppUnderTest& app);

    // Processes of this user with the name that run with this journey's home
    // (ofThisHome) or with another; programs the journey's programs started
    // are found so.
    QList<qint64> processesNamed(const QString& name, bool ofThisHome = true) const;
    // Waits until that many run with this journey's home.
    bool waitForProcesses(const QString& name, int count, int milliseconds = 20000) const;
    // Asks those of this home to quit and waits until they did.
    void quitProcesses(const QString& name) const;

    QString home() const;
    QString documentsFolder() const;
    const QString& displayName() const;
    QString outputFolder() const { return _output; }
    const AddressBookCards& cards() const { return _cards; }
    AppUnderTest& app() { return *_app; }

private:
    std::unique_ptr<VirtualDisplay> _display;
    std::unique_ptr<XInput> _input;
    std::unique_ptr<AppUnderTest> _app;
    AddressBookCards _cards;
    QString _output;
    int _shots = 0;
};

} // namespace journey
