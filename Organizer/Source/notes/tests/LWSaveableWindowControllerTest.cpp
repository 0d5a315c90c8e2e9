// The save sheet of an edited window and the quit review over every edited window.
#include "Organizer/Source/notes/LWSaveableWindowController.h"
#include "platform/appkit/Alert.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

// Exercises the save sheet and the quit review with windows that store nothing and alerts that are
// answered from a list. DocumentWindow starts visible and edited, counts its saves and can be told
// to fail, while SheetAnswers takes over the process-wide alert responder for the length of a test
// and records what was asked. Answers take effect through the event loop, so a test that expects a
// sheet starts the close or the quit, calls settle() and then compares windows, counts and texts.
class DocumentWindow : public LWSaveableWindowController {
public:
    explicit DocumentWindow(QString name, bool storeFails = false)
        : _name(std::move(name))
        , _storeFails(storeFails)
    {
        // Qt shows the modified marker at "[*]" and warns when a window without this placeholder
        // is set modified, so the title comes first.
        setWindowTitle(_name + QStringLiteral("[*]"));
        setWindowModified(true);
        show();
    }
    bool saveDocument() override
    {
        // Counted before the outcome is known, so a failed attempt counts as well.
        ++saves;
        if (!_storeFails)
            setWindowModified(false);
        return !_storeFails;
    }
    QString localizedSaveChangesConfirmationString() const override
    {
        return QStringLiteral("Save ") + _name + "?";
    }

    int saves = 0;

private:
    QString _name;
    bool _storeFails;
};

// Answers each alert with the next code and keeps the titles asked.
struct SheetAnswers {
    // The responder captures this object, so it must outlive the windows that may raise alerts.
    // The tests therefore declare it before their windows, which are then destroyed first.
    explicit SheetAnswers(QList<qint64> answers)
        : _answers(std::move(answers))
    {
        _previous = platform::Alert::setResponderForTesting([this](platform::Alert& alert) {
            titles.append(alert.messageText());
            texts.append(alert.informativeText());
            buttons.append(alert.buttons().join('|'));
            // An exhausted list answers with the first button. The failed-store test relies on
            // this: its one answer goes to the save sheet, and the error alert after it gets the
            // default.
            return _answers.isEmpty() ? qint64(platform::AlertFirstButtonReturn) : _answers.takeFirst();
        });
    }
    ~SheetAnswers() { platform::Alert::setResponderForTesting(_previous); }

    QStringList titles;
    QStringList texts;
    QStringList buttons;

private:
    QList<qint64> _answers;
    platform::Alert::Responder _previous;
};

// Handling one event may queue the next, as when an answer closes a window and the walk moves on,
// so a single pass would not be enough.
void settle()
{
    for (int pass = 0; pass < 20; ++pass)
        QCoreApplication::processEvents();
}

// These follow the button order "Save|Don't Save|Cancel", which the sheet test checks.
constexpr qint64 saveAnswer = platform::AlertFirstButtonReturn;
constexpr qint64 dontSaveAnswer = platform::AlertSecondButtonReturn;
constexpr qint64 cancelAnswer = platform::AlertThirdButtonReturn;

} // namespace

TEST(SaveableWindow, AnUneditedWindowClosesAtOnce)
{
    SheetAnswers answers({});
    DocumentWindow window("A");
    window.setWindowModified(false);
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(answers.titles.isEmpty());
    EXPECT_FALSE(window.canSave());
}

TEST(SaveableWindow, TheSheetAsksWithItsTextsAndActsOnEachAnswer)
{
    const struct {
        qint64 answer;
        bool closed;
        int saves;
        bool edited;
    } cases[] = {
        { saveAnswer, true, 1, false },
        { dontSaveAnswer, true, 0, false },
        { cancelAnswer, false, 0, true },
    };
    for (const auto& c : cases) {
        SheetAnswers answers({ c.answer });
        DocumentWindow window("Report");
        // An edited window refuses the first close whatever the answer will be; the rows that end
        // closed get there during settle().
        EXPECT_FALSE(window.close()) << "the sheet decides later";
        settle();
        EXPECT_EQ(!window.isVisible(), c.closed) << c.answer;
        EXPECT_EQ(window.saves, c.saves) << c.answer;
        // Don't Save also clears the edited mark, though nothing was saved.
        EXPECT_EQ(window.isWindowModified(), c.edited) << c.answer;
        ASSERT_EQ(answers.titles.size(), 1);
        EXPECT_EQ(answers.titles[0], "Save Report?");
        EXPECT_EQ(answers.texts[0], "If you don\u2019t save, your changes will be lost.");
        EXPECT_EQ(answers.buttons[0], "Save|Don't Save|Cancel");
    }
}

TEST(SaveableWindow, DontSaveActsOnlyAfterTheSheetHasLeft)
{
    SheetAnswers answers({ dontSaveAnswer });
    DocumentWindow window("Late");
    window.close();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.isWindowModified());
    settle();
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.isWindowModified());
}

TEST(SaveableWindow, AFailedStoreShowsItsSheetKeepsTheWindowAndCancelsTheQuit)
{
    SheetAnswers answers({ saveAnswer });
    DocumentWindow other("Other");
    // Created last and so asked first, which leaves "Other" as the window that must not be asked
    // after the failure.
    DocumentWindow failing("Broken", true);
    // Stays empty until the callback runs, which tells a missing reply from a reply of false.
    std::optional<bool> reply;
    LWSaveableWindowController::reviewChangesAndQuit([&](bool terminate) { reply = terminate; });
    settle();
    ASSERT_TRUE(reply.has_value());
    EXPECT_FALSE(*reply);
    EXPECT_TRUE(failing.isVisible());
    EXPECT_TRUE(failing.isWindowModified());
    ASSERT_EQ(answers.titles.size(), 2) << "the remaining window is not asked";
    EXPECT_EQ(answers.titles[0], "Save Broken?");
    EXPECT_EQ(answers.titles[1], "The document \u201CBroken\u201D could not be saved.");
    EXPECT_EQ(answers.buttons[1], "OK") << "the default button alone";
    EXPECT_EQ(other.saves, 0);
}

TEST(SaveableWindow, TheQuitWalkAsksFromTheLastWindowAndCancelAnswersNo)
{
    // Third is dropped and Second cancels. If First were asked as well, its title would show up in
    // the list compared below.
    SheetAnswers answers({ dontSaveAnswer, cancelAnswer });
    DocumentWindow first("First");
    DocumentWindow second("Second");
    DocumentWindow third("Third");
    std::optional<bool> reply;
    LWSaveableWindowController::reviewChangesAndQuit([&](bool terminate) { reply = terminate; });
    settle();
    ASSERT_TRUE(reply.has_value());
    EXPECT_FALSE(*reply);
    EXPECT_EQ(answers.titles, (QStringList { "Save Third?", "Save Second?" }));
    EXPECT_FALSE(third.isVisible()) << "a window asked earlier stays closed";
    EXPECT_TRUE(second.isVisible());
    EXPECT_TRUE(first.isVisible());
    EXPECT_TRUE(first.isWindowModified());
}

TEST(SaveableWindow, TheQuitWalkAnswersYesOnceEveryWindowIsSavedOrDropped)
{
    SheetAnswers answers({ saveAnswer, dontSaveAnswer });
    DocumentWindow first("First");
    DocumentWindow clean("Clean");
    // An unedited window between the two edited ones must be passed over: it is neither asked nor
    // closed.
    clean.setWindowModified(false);
    DocumentWindow second("Second");
    std::optional<bool> reply;
    LWSaveableWindowController::reviewChangesAndQuit([&](bool terminate) { reply = terminate; });
    settle();
    ASSERT_TRUE(reply.has_value());
    EXPECT_TRUE(*reply);
    EXPECT_EQ(answers.titles, (QStringList { "Save Second?", "Save First?" }));
    EXPECT_EQ(second.saves, 1);
    EXPECT_EQ(first.saves, 0);
    EXPECT_TRUE(clean.isVisible());
}

TEST(SaveableWindow, TheWalkCalledWithNoAnswersNoWithoutAsking)
{
    SheetAnswers answers({});
    DocumentWindow window("Kept");
    std::optional<bool> reply;
    // Stores the reply without starting a walk, so the direct call with false below is what
    // answers it.
    LWSaveableWindowController::setPendingQuitReply([&](bool terminate) { reply = terminate; });
    LWSaveableWindowController::reviewChangesAndQuitEnumeration(false);
    settle();
    ASSERT_TRUE(reply.has_value());
    EXPECT_FALSE(*reply);
    EXPECT_TRUE(answers.titles.isEmpty());
    EXPECT_TRUE(window.isWindowModified());
}
