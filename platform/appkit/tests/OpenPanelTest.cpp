/*
 * Runs the open and save panels on a temporary folder in which a package is really a directory,
 * and checks that the panels treat it as one file. Choices are made by calling the panel, by
 * typing a name and pressing Return, or by emitting the signal for an entered directory. The open
 * panel finishes only on a later turn of the run loop, so tests check that nothing has ended yet
 * and then run the loop.
 */
#include "platform/appkit/OpenPanel.h"
#include "platform/appkit/SavePanel.h"

#include "platform/appkit/Alert.h"
#include "platform/foundation/RunLoop.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;

namespace {

class FilePanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The package gets a folder inside, so it is a directory that could be entered like any
        // other.
        ASSERT_TRUE(QDir().mkpath(_dir.filePath("Card.quomlb/QuickLook")));
        ASSERT_TRUE(QDir().mkpath(_dir.filePath("Plain folder")));
        QFile file(_dir.filePath("Old.quomh"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        _panel.setDirectory(_dir.path());
    }

    // Types the name into the panel's name field and presses Return, as a user does.
    static void typeNameAndReturn(QFileDialog& panel, const QString& name)
    {
        // Found by the object name that Qt's own dialog gives its name field, so this works only
        // while the panel uses that dialog and not a native one.
        auto* field = panel.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(field);
        field->setText(name);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(field, &press);
    }

    QTemporaryDir _dir;
    OpenPanel _panel { nullptr, "Open", { "quomlb", "quomh" } };
};

TEST_F(FilePanelTest, APackageIsChosenAsAFileOnceTheEventIsOver)
{
    EXPECT_TRUE(_panel.isPackage(_dir.filePath("Card.quomlb")));
    EXPECT_FALSE(_panel.isPackage(_dir.filePath("Plain folder")));
    EXPECT_FALSE(_panel.isPackage(_dir.filePath("Old.quomh")));
    _panel.selectFile(_dir.filePath("Card.quomlb"));
    _panel.accept();
    _panel.accept(); // a second confirmation of the same choice ends nothing twice
    // Both calls to accept() have returned by now and the dialog is still open; the result comes
    // with the loop below.
    EXPECT_NE(_panel.result(), QDialog::Accepted) << "never inside the dialog's own event";
    ASSERT_TRUE(runUntil([this] { return _panel.result() == QDialog::Accepted; }, 5));
    EXPECT_EQ(_panel.chosenPaths(), QStringList({ _dir.filePath("Card.quomlb") }));
}

TEST_F(FilePanelTest, OpeningAPackagePicksItInsteadOfEnteringIt)
{
    _panel.setDirectory(_dir.filePath("Card.quomlb"));
    // The signal is emitted by hand, in place of the double click that would enter the folder.
    emit _panel.directoryEntered(_dir.filePath("Card.quomlb"));
    ASSERT_TRUE(runUntil([this] { return _panel.result() == QDialog::Accepted; }, 5));
    EXPECT_EQ(_panel.chosenPaths(), QStringList({ _dir.filePath("Card.quomlb") }));
    // The panel has to go back to the folder that holds the package, and not stay inside it.
    EXPECT_EQ(QDir(_panel.directory()).absolutePath(), QDir(_dir.path()).absolutePath());
}

TEST_F(FilePanelTest, APlainFolderIsNoChoice)
{
    _panel.selectFile(_dir.filePath("Plain folder"));
    _panel.accept();
    // Gives a wrongly deferred acceptance the time to arrive before the checks.
    runUntil(0.02);
    EXPECT_TRUE(_panel.chosenPaths().isEmpty());
    EXPECT_NE(_panel.result(), QDialog::Accepted);
}

// The handler that takes the choice closes the window the panel belongs to,
// as the new-design wizard does when it opens the chosen design.
TEST_F(FilePanelTest, TheChoiceArrivesAfterThePanelEndedAndMayCloseItsWindow)
{
    for (const bool doubleClick : { false, true }) {
        auto* window = new QWidget;
        // The panel is a child of the window and dies with it; the guarded pointer turns null
        // then, which the last check relies on.
        QPointer<OpenPanel> panel = new OpenPanel(window, "Open", { "quomlb" });
        panel->setDirectory(_dir.path());
        QStringList chosen;
        int calls = 0;
        panel->begin(nullptr, [&](const QStringList& paths) {
            ++calls;
            chosen = paths;
            // Deletes the panel as well, while its own callback is running, so the panel must not
            // touch itself after the call.
            delete window;
        });
        if (doubleClick) {
            panel->setDirectory(_dir.filePath("Card.quomlb"));
            emit panel->directoryEntered(_dir.filePath("Card.quomlb"));
        } else {
            typeNameAndReturn(*panel, QStringLiteral("Card.quomlb"));
        }
        EXPECT_EQ(calls, 0);
        ASSERT_TRUE(runUntil([&] { return calls > 0; }, 5)) << doubleClick;
        // Runs the loop a little longer, so that a second call of the handler would be counted.
        runUntil(0.02);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(chosen, QStringList({ _dir.filePath("Card.quomlb") }));
        EXPECT_TRUE(panel.isNull());
    }
}

class SavePanelTest : public FilePanelTest {
protected:
    void SetUp() override
    {
        FilePanelTest::SetUp();
        _save.setDirectory(_dir.path());
        // Answers each alert at once and records its message, so no test stops at a question. The
        // earlier responder is kept and put back in TearDown, because this one refers to the
        // fixture.
        _previous = Alert::setResponderForTesting([this](Alert& alert) {
            asked.append(alert.messageText());
            return answer;
        });
    }
    void TearDown() override { Alert::setResponderForTesting(_previous); }

    QString saved()
    {
        runUntil([this] { return _save.result() == QDialog::Accepted; }, 2);
        // Gives an empty string if nothing was chosen, so a panel that never finished fails the
        // comparison.
        return _save.chosenPaths().value(0);
    }

    SavePanel _save { nullptr, "Save", { "quomlb", "quomh" } };
    QStringList asked;
    qint64 answer = AlertFirstButtonReturn;

private:
    Alert::Responder _previous;
};

TEST_F(SavePanelTest, ANameWithoutTheExtensionGetsIt)
{
    EXPECT_EQ(SavePanel::pathWithExtension("/d/address5160", { "quomlb" }), "/d/address5160.quomlb");
    // The extension is compared without regard to case, and the name keeps the spelling it was
    // given.
    EXPECT_EQ(SavePanel::pathWithExtension("/d/a.QUOMLB", { "quomlb" }), "/d/a.QUOMLB");
    // The digits after the dot aren't one of the allowed extensions, so they stay part of the name
    // and the real one is added.
    EXPECT_EQ(SavePanel::pathWithExtension("/d/a.5160", { "quomlb" }), "/d/a.5160.quomlb");
    typeNameAndReturn(_save, QStringLiteral("address5160"));
    EXPECT_EQ(saved(), _dir.filePath("address5160.quomlb"));
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(SavePanelTest, AnExistingPackageIsReplacedOnlyWhenTheUserAgrees)
{
    answer = AlertSecondButtonReturn;
    // The name becomes Card.quomlb before the panel looks for an existing file, and so it meets
    // the package made in SetUp.
    typeNameAndReturn(_save, QStringLiteral("Card"));
    runUntil(0.02);
    EXPECT_EQ(asked.size(), 1);
    // A refusal leaves the panel open, and the same panel is used again for the second attempt.
    EXPECT_NE(_save.result(), QDialog::Accepted);
    answer = AlertFirstButtonReturn;
    typeNameAndReturn(_save, QStringLiteral("Card.quomlb"));
    EXPECT_EQ(saved(), _dir.filePath("Card.quomlb"));
}

TEST_F(SavePanelTest, OpeningAPackageTakesItsNameInsteadOfEnteringIt)
{
    _save.setDirectory(_dir.filePath("Card.quomlb"));
    emit _save.directoryEntered(_dir.filePath("Card.quomlb"));
    runUntil(0.05);
    EXPECT_EQ(QDir(_save.directory()).absolutePath(), QDir(_dir.path()).absolutePath());
    // Unlike the open panel, entering a package here ends nothing, since saving over it is for the
    // user to decide.
    EXPECT_NE(_save.result(), QDialog::Accepted) << "the user still confirms";
}

} // namespace
