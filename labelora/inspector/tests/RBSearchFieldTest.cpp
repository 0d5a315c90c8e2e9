/*
 * Checks a search field from both sides: when it reports its text, and which images it shows and
 * paints. Typing is reported after a pause and clearing at once, so the first test has to run the
 * event loop between its steps. The drawing tests point the shared resources at the image folder
 * before they create a field, then compare image names, geometry and single pixels. Those pixel
 * positions equal points only on a screen with a device pixel ratio of 1.
 */
#include "labelora/inspector/RBSearchField.h"

#include "labelora/inspector/RBImageButton.h"

#include "platform/foundation/RunLoop.h"
#include "platform/graphics/ImageResources.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

TEST(RBSearchFieldTest, TypingReportsOnceAfterThePauseAndClearingAtOnce)
{
    RBSearchField field(QRect(0, 0, 160, 32));
    QStringList reported;
    field.setSearchHandler([&](const QString& text) { reported << text; });
    EXPECT_EQ(field.placeholderText(), QStringLiteral("Search"));
    QTest::keyClicks(&field, QStringLiteral("abc"));
    // Nothing may arrive during the typing itself; the loop below then runs until the first report
    // or for at most 2 seconds. One entry with all three letters shows that the keys were
    // gathered.
    EXPECT_TRUE(reported.isEmpty());
    platform::runUntil([&] { return !reported.isEmpty(); }, 2.0);
    EXPECT_EQ(reported, QStringList({ QStringLiteral("abc") }));

    // The clear button reports the empty text at once, and no pending report follows.
    QTest::keyClicks(&field, QStringLiteral("d"));
    // Clicked while the report for "d" is still waiting, so the clear must both report and cancel
    // it.
    field.clearButton()->click();
    EXPECT_EQ(reported, QStringList({ QStringLiteral("abc"), QString() }));
    EXPECT_FALSE(field.searchPending());
    // Keeps the loop running for a while so that a leftover delayed report would have the chance
    // to arrive and be counted.
    platform::runUntil(0.7);
    EXPECT_EQ(reported.size(), 2);
    // Clearing an empty field does nothing.
    field.deleteSearchTextAction();
    EXPECT_EQ(reported.size(), 2);
    EXPECT_TRUE(field.searchStr().isEmpty());
}

TEST(RBSearchFieldTest, PiecesFollowFocusAndTextAndDrawTheBox)
{
    platform::ImageResources::sharedResources().setResourceFolder(
        QDir::cleanPath(QStringLiteral(SUITE_TEST_DATA_DIR "/../../../resources")));
    // Declared before its child widgets, which are therefore destroyed first and leave the
    // window's child list; otherwise the window would try to delete objects on the stack.
    QWidget window;
    window.resize(200, 40);
    RBSearchField field(QRect(0, 0, 160, 32), &window);
    QLineEdit other(&window);
    other.setGeometry(0, 32, 100, 8);
    window.show();
    window.activateWindow();
    // Keyboard focus takes effect only in an active window, and the image names depend on it, so
    // the test stops here if activation fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // A second field takes the focus away, so that the search field starts in its unfocused look.
    other.setFocus();
    const auto names = [&] { return field.imageNames(); };
    EXPECT_EQ(names(), QStringList({ "SearchFieldLeftN", "SearchFieldTopN", "SearchFieldBottomN",
                           "SearchFieldRightN|SearchFieldRightN" }));
    // The button fills the right end of the field: 134 + 26 = 160, at the full height of 32.
    EXPECT_EQ(field.clearButton()->geometry(), QRect(134, 0, 26, 32));
    const QImage idle = field.grab().toImage();
    field.makeFirstResponder();
    EXPECT_EQ(names().first(), QStringLiteral("SearchFieldLeftH"));
    EXPECT_EQ(names().last(), QStringLiteral("SearchFieldRightH|SearchFieldRightH"));
    QTest::keyClicks(&field, QStringLiteral("x"));
    // With text in the field the right piece changes to the names with X, and their last letter
    // follows the focus: H here, N once the other field has it.
    EXPECT_EQ(field.clearButton()->componentImageString(), QStringLiteral("SearchFieldRightXNH|SearchFieldRightXHH"));
    // Grabbed before the focus moves away below, as the blue edge and the disc are only there with
    // focus and text.
    const QImage focused = field.grab().toImage();
    other.setFocus();
    EXPECT_EQ(field.clearButton()->componentImageString(), QStringLiteral("SearchFieldRightXNN|SearchFieldRightXHN"));
    EXPECT_EQ(names().at(1), QStringLiteral("SearchFieldTopN"));

    // The edge line at y 5, the white body inside it, nothing above it.
    EXPECT_EQ(idle.pixelColor(80, 5), QColor(0x9a, 0x9a, 0x9a));
    EXPECT_EQ(idle.pixelColor(80, 26), QColor(0x9a, 0x9a, 0x9a));
    EXPECT_EQ(idle.pixelColor(80, 16), QColor(Qt::white));
    EXPECT_EQ(idle.pixelColor(80, 1).alpha(), 0);
    EXPECT_EQ(idle.pixelColor(3, 6).alpha(), 0) << "rounded left end";
    EXPECT_EQ(idle.pixelColor(11, 15), QColor(Qt::white)) << "inside the magnifier";
    EXPECT_EQ(idle.pixelColor(146, 11), QColor(Qt::white)) << "no cross without text";
    EXPECT_EQ(focused.pixelColor(80, 5), QColor(0x3d, 0x7f, 0xd9));
    EXPECT_EQ(focused.pixelColor(146, 11), QColor(0x8c, 0x8c, 0x8c)) << "the cross's disc";
}

TEST(RBSearchFieldTest, KeepsTheHeightItsPiecesAreDrawnFor)
{
    platform::ImageResources::sharedResources().setResourceFolder(
        QDir::cleanPath(QStringLiteral(SUITE_TEST_DATA_DIR "/../../../resources")));
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    // Asks for a height of 22 on purpose; the field must end up at its own fixed height whatever
    // the rectangle or the layout offers.
    auto* field = new RBSearchField(QRect(0, 0, 200, 22), &window);
    layout->addWidget(field);
    // The stretch takes up the spare room of the 300-point window.
    layout->addStretch();
    window.resize(220, 300);
    window.show();
    // Lets the layout apply its geometry before the heights are read.
    QApplication::processEvents();
    EXPECT_EQ(field->height(), RBSearchField::fieldHeight);
    EXPECT_EQ(field->clearButton()->height(), RBSearchField::fieldHeight);
    // Both edge lines drawn whole, 5 points inside the top and the bottom, the body white between.
    const QImage shot = field->grab().toImage();
    EXPECT_EQ(shot.pixelColor(80, 5).alpha(), 255);
    // The top line is row 5, with five rows above it. Its mirror image is row fieldHeight - 1 - 5,
    // hence the 6.
    EXPECT_EQ(shot.pixelColor(80, RBSearchField::fieldHeight - 6), shot.pixelColor(80, 5));
    EXPECT_EQ(shot.pixelColor(80, RBSearchField::fieldHeight / 2), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(80, 1).alpha(), 0);
}

} // namespace
