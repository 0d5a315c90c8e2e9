/*
 * Checks when a search field runs its action: once after typing pauses, at once on Return or the
 * clear button, and not for text set by code. Keys are sent to the widget as events, and waitFor
 * keeps events running so that the field's delay can pass.
 */
#include "platform/appkit/SearchField.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>

#include <gmock/gmock.h>

using platform::SearchField;

namespace {

void type(QWidget& widget, const QString& text)
{
    for (const QChar c : text) {
        // The key code stays 0 because the field takes the character from the event's text.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&widget, &press);
    }
}

void returnKey(QWidget& widget)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
}

// Returns early once done is true; the default never is, so the full time passes. A timeout is not
// reported, so callers check the result themselves.
void waitFor(
    int milliseconds, const std::function<bool()>& done = [] { return false; })
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds && !done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(SearchField, TheActionRunsOnceAfterTypingStopsAndAtOnceOnReturn)
{
    SearchField field;
    QStringList searched;
    field.setAction([&searched](SearchField& sender) { searched.append(sender.text()); });
    type(field, "leaf");
    EXPECT_TRUE(searched.isEmpty()) << "not while typing";
    waitFor(2000, [&] { return !searched.isEmpty(); });
    ASSERT_EQ(searched.size(), 1);
    EXPECT_EQ(searched.first(), "leaf");
    returnKey(field);
    EXPECT_EQ(searched.size(), 2);
    field.setText("set by code");
    // Waits past the delay, so a search wrongly started by setText would have shown up.
    waitFor(SearchField::actionDelayMilliseconds + 100);
    EXPECT_EQ(searched.size(), 2) << "text set by code searches nothing";
}

TEST(SearchField, AnEmptiedFieldAndAWholeStringFieldWaitForReturn)
{
    SearchField field;
    QStringList searched;
    field.setAction([&searched](SearchField& sender) { searched.append(sender.text()); });
    type(field, "a");
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    // The typed letter has started the delay, and emptying the field must keep that pending search
    // from running.
    QApplication::sendEvent(&field, &backspace);
    waitFor(SearchField::actionDelayMilliseconds + 200);
    EXPECT_TRUE(searched.isEmpty()) << "deleting down to nothing searches nothing";

    field.setSendsWholeSearchString(true);
    type(field, "ab");
    waitFor(SearchField::actionDelayMilliseconds + 200);
    EXPECT_TRUE(searched.isEmpty());
    returnKey(field);
    EXPECT_EQ(searched, QStringList { QStringLiteral("ab") });
}

TEST(SearchField, TheClearButtonEmptiesTheFieldAndActsAtOnce)
{
    SearchField field;
    // Typing alone starts no search in this mode, so both recorded entries come from Return and
    // the button.
    field.setSendsWholeSearchString(true);
    QStringList searched;
    field.setAction([&searched](SearchField& sender) { searched.append(sender.text()); });
    type(field, "ab");
    returnKey(field);
    QToolButton* clear = nullptr;
    // The clear button is found by the object name Qt gives its action internally, so a Qt that
    // names it differently fails at the assertion below.
    for (auto* button : field.findChildren<QToolButton*>())
        if (button->defaultAction() && button->defaultAction()->objectName() == "_q_qlineeditclearaction")
            clear = button;
    ASSERT_TRUE(clear);
    clear->click();
    waitFor(100, [&] { return searched.size() == 2; });
    EXPECT_TRUE(field.text().isEmpty());
    EXPECT_EQ(searched, QStringList({ "ab", "" }));
}

TEST(SearchField, TheMenuIsTheCallersAndCanBeTakenAway)
{
    SearchField field;
    auto menu = std::make_unique<QMenu>();
    field.setSearchMenu(menu.get());
    EXPECT_EQ(field.searchMenu(), menu.get());
    field.setSearchMenu(nullptr);
    EXPECT_EQ(field.searchMenu(), nullptr);
    field.setSearchMenu(menu.get());
    // The test still owns the menu, and the field must notice its destruction instead of returning
    // a dangling pointer.
    menu.reset();
    EXPECT_EQ(field.searchMenu(), nullptr) << "a menu that goes is not kept";
}

} // namespace
