/*
 * Exercises the small custom-drawn controls of the HUD inspector on their own, without the
 * inspector around them. A typical test builds a control on the stack, gives it a fixed size,
 * drives it through setters or synthetic mouse events, and then checks its state, its geometry or
 * single pixels of an offscreen rendering. Expected pictures come by name from hudImage(), and the
 * fixture points the shared image resources at the resource folder before a test body runs. The
 * resize test also writes to the standard user defaults and removes its keys afterwards.
 */
#include "labelora/inspector/HUDCheckbox.h"
#include "labelora/inspector/HUDImages.h"
#include "labelora/inspector/HUDRadioButton.h"
#include "labelora/inspector/HUDResizeBox.h"
#include "labelora/inspector/HUDSegmentedControl.h"
#include "labelora/inspector/HUDSlider.h"
#include "labelora/inspector/HUDStepper.h"
#include "labelora/inspector/HUDTextField.h"
#include "labelora/inspector/HUDTextPopUpButton.h"
#include "labelora/inspector/RBCompImageButton.h"
#include "labelora/inspector/RBImageButton.h"

#include "frameworks/RUDazizodazi/AttributedStringTruncation.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ImageResources.h"
#include "testing/MouseGestures.h"

#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class HUDControlsTest : public ::testing::Test {
protected:
    HUDControlsTest()
    {
        // GoogleTest builds a new fixture for every test, so the folder is set each time and no
        // test depends on another having run first.
        platform::ImageResources::sharedResources().setResourceFolder(
            QDir::cleanPath(QStringLiteral(SUITE_TEST_DATA_DIR "/../../../resources")));
    }
    // Paints the widget offscreen at its current size, so callers resize first. The image is
    // cleared because a new QImage holds undefined pixels, and passing DrawChildren without
    // DrawWindowBackground keeps the window background out. A pixel with alpha 0 therefore means
    // the control painted nothing there.
    static QImage rendered(QWidget& widget)
    {
        QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }
};

TEST_F(HUDControlsTest, CheckboxAndRadioImagesFollowTheState)
{
    const struct {
        int state;
        bool hilited;
        const char* image;
    } checkboxes[] = { { 0, false, "HUDCheckbox0N" }, { 1, true, "HUDCheckbox1H" }, { -1, false, "HUDCheckboxMN" },
        { -1, true, "HUDCheckboxMH" }, { 2, false, nullptr } };
    // A null name stands for no image: state 2 is neither off, on nor mixed and must give a null
    // QImage.
    for (const auto& c : checkboxes) {
        const QImage expected = c.image ? hudImage(QString::fromLatin1(c.image)) : QImage();
        EXPECT_EQ(HUDCheckbox::checkboxImageSelected(c.state, c.hilited), expected) << c.state;
    }
    // Two null images compare equal, so the loop above would also pass if no picture had loaded.
    // This check rules that out for the mixed state.
    EXPECT_FALSE(HUDCheckbox::checkboxImageSelected(-1, false).isNull());
    EXPECT_TRUE(HUDRadioButton::buttonImageSelected(-1, false).isNull()) << "a mixed radio button shows no image";
    EXPECT_EQ(HUDRadioButton::buttonImageSelected(1, false), hudImage(QStringLiteral("HUDRadioButton1N")));

    // A mixed check box draws its mixed image.
    HUDCheckbox box;
    box.setTristate(true);
    box.setCheckState(Qt::PartiallyChecked);
    box.resize(18, 18);
    // Pixel (9, 9) is the middle of the 18 by 18 box, where the mixed dash is light and the empty
    // box is dark.
    EXPECT_GT(rendered(box).pixelColor(9, 9).lightness(), 180) << "the dash of the mixed state";
    box.setCheckState(Qt::Unchecked);
    EXPECT_LT(rendered(box).pixelColor(9, 9).lightness(), 100);
}

TEST_F(HUDControlsTest, StepperShowsTheHalfUnderThePointerWhilePressed)
{
    HUDStepper stepper;
    stepper.resize(13, 22);
    stepper.setMaxValue(10);
    // Before a press the pointer's place does not matter: over the top half the stepper still
    // shows its plain image.
    EXPECT_EQ(stepper.imageForPointer(QPointF(6, 5)), HUDStepper::stepperImageWithTopHilite(false, false));
    QTest::mousePress(&stepper, Qt::LeftButton, {}, QPoint(6, 5));
    EXPECT_EQ(stepper.doubleValue(), 1);
    // The height of 22 puts the mid-line at 11, so y = 11 still counts as the top half and y = 12
    // is the first point of the bottom one. The image follows the point passed in, not the place
    // of the press.
    EXPECT_EQ(stepper.imageForPointer(QPointF(6, 11)), hudImage(QStringLiteral("HUDStepperT"))) << "the mid-line is the top";
    EXPECT_EQ(stepper.imageForPointer(QPointF(6, 12)), hudImage(QStringLiteral("HUDStepperB")));
    QTest::mouseRelease(&stepper, Qt::LeftButton, {}, QPoint(6, 5));
    EXPECT_EQ(stepper.imageForPointer(QPointF(6, 5)), hudImage(QStringLiteral("HUDStepper0")));
    EXPECT_EQ(HUDStepper::stepperImageWithTopHilite(true, true), hudImage(QStringLiteral("HUDStepperT")));
}

TEST_F(HUDControlsTest, SegmentsShareTheWidthInWholePoints)
{
    QImage left, right, center;
    // Segment 0 of 3 has a left cap and a divider on its right; the last segment has the right cap
    // instead.
    HUDSegmentedCell::getButtonImage(&left, &right, &center, 0, 3, false);
    EXPECT_FALSE(left.isNull());
    EXPECT_EQ(right, hudImage(QStringLiteral("HUDSegmentedControlDivider")));
    HUDSegmentedCell::getButtonImage(&left, &right, &center, 1, 3, true);
    // The variable still holds the cap of segment 0, so this also shows that the call clears an
    // image the segment does not have.
    EXPECT_TRUE(left.isNull());
    EXPECT_EQ(right, hudImage(QStringLiteral("HUDSegmentedControlDivider"))) << "the divider has no highlighted form";
    EXPECT_EQ(center, hudImage(QStringLiteral("HUDPopUpButtonCenter1")));
    HUDSegmentedCell::getButtonImage(&left, &right, &center, 2, 3, false);
    EXPECT_EQ(right, hudImage(QStringLiteral("HUDSegmentedControlRight0")));

    // 100 points in three: segments of 33; segment 1 selected shows its centre highlighted only.
    HUDSegmentedControl control;
    control.resize(100, 19);
    control.setSegmentCount(3);
    control.setSelectedSegment(1);
    const QImage image = rendered(control);
    // 100 / 3 is 33 in whole points, so the segments cover 0 to 32, 33 to 65 and 66 to 98. The
    // samples at 16, 49 and 82 lie near their middles, away from the dividers, and column 99 stays
    // unpainted.
    const QColor normal = image.pixelColor(16, 9);
    const QColor selected = image.pixelColor(33 + 16, 9);
    EXPECT_EQ(image.pixelColor(66 + 16, 9), normal);
    EXPECT_GT(selected.lightness(), normal.lightness());
    EXPECT_EQ(image.pixelColor(99, 9).alpha(), 0) << "the last segment ends at 99";
}

TEST_F(HUDControlsTest, TitlesAreCutWithAnEllipsisToTheirWidth)
{
    const QFont font;
    const QString title = QStringLiteral("A rather long title for a small pop-up");
    const QString cut = truncateWithEllipsisToWidth(title, font, 60);
    EXPECT_TRUE(cut.endsWith(QChar(0x2026)));
    // The ellipsis counts towards the 60. The default font differs between machines, so the test
    // checks the limit and not the exact text.
    EXPECT_LE(QFontMetricsF(font).horizontalAdvance(cut), 60);
    EXPECT_EQ(truncateWithEllipsisToWidth(QStringLiteral("Fits"), font, 200), QStringLiteral("Fits"));
}

TEST_F(HUDControlsTest, TextPopUpSizesItselfAroundItsCentre)
{
    QWidget host;
    HUDTextPopUpButton button(false, &host);
    button.setGeometry(100, 0, 200, 20);
    // No title: nothing at all, not even the arrow.
    EXPECT_EQ(rendered(button), [&] {
        QImage empty(button.size(), QImage::Format_ARGB32_Premultiplied);
        empty.fill(Qt::transparent);
        return empty;
    }());
    // Painting is what resizes this button, so the geometry is checked after a rendering; without
    // a title it has to stay as it was.
    EXPECT_EQ(button.geometry(), QRect(100, 0, 200, 20));

    button.addItemWithTitle(QStringLiteral("Left"), 1);
    // The picture is dropped; the call is made for the resize that painting brings about. The
    // centre may move by 1 because widths are whole points.
    rendered(button);
    const int width = button.width();
    EXPECT_LT(width, 200);
    EXPECT_NEAR(button.geometry().center().x(), QRect(100, 0, 200, 20).center().x(), 1);
    // Already as wide as its content: it stays.
    const QRect fitted = button.geometry();
    rendered(button);
    // A second painting must change nothing, or the button would creep with every repaint.
    EXPECT_EQ(button.geometry(), fitted);
}

TEST_F(HUDControlsTest, FocusingClickOfATextFieldOnlySelectsItsText)
{
    QWidget window;
    HUDTextField field(&window);
    field.setGeometry(0, 0, 120, 20);
    field.setText(QStringLiteral("12.5"));
    window.show();
    window.activateWindow();
    // A widget gets keyboard focus only in an active window, so going on without one would tell
    // nothing about the field.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    field.setFocus();
    ASSERT_TRUE(field.selectAllText());
    QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(5, 10));
    EXPECT_EQ(field.selectedText(), QStringLiteral("12.5")) << "the first click leaves the text selected";
    QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(100, 10));
    EXPECT_TRUE(field.selectedText().isEmpty()) << "the second places the insertion point";
}

TEST_F(HUDControlsTest, SliderKnobTravelsAcrossTheBarAndStartsLeftOnAnEmptyRange)
{
    HUDSlider slider;
    slider.resize(106, 20);
    slider.setRange(0, 100);
    slider.setValue(50);
    // Half of the range gives 50, so the knob travels 100 of the 106 points of width.
    EXPECT_DOUBLE_EQ(slider.knobX(), 50);
    // With equal ends, the share of the range would be 0 divided by 0; the knob is expected at 0
    // instead.
    slider.setRange(5, 5);
    EXPECT_DOUBLE_EQ(slider.knobX(), 0);
    // Nothing is compared here: the call runs the painting code once with the empty range.
    rendered(slider);
}

TEST_F(HUDControlsTest, ResizeGripStopsAtTheMinimumAndKeepsTheSize)
{
    QWidget window;
    window.setGeometry(200, 200, 600, 300);
    HUDResizeBox grip(&window);
    grip.move(584, 284);
    window.show();
    const QPoint press(8, 8);
    testing_support::sendMouse(&grip, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton, {});
    // In a move event no button changes, so the left button appears only among those held down;
    // the release below is the reverse.
    testing_support::sendMouse(&grip, QEvent::MouseMove, QPointF(press) - QPointF(50, 40), Qt::NoButton, Qt::LeftButton, {});
    EXPECT_EQ(window.geometry(), QRect(200, 200, 550, 260)) << "left and top edges stay";
    // 400 less each way would make the window 200 by -100, so both sides stop at their minimum,
    // 495 by 148.
    testing_support::sendMouse(&grip, QEvent::MouseMove, QPointF(press) - QPointF(400, 400), Qt::NoButton, Qt::LeftButton, {});
    EXPECT_EQ(window.geometry(), QRect(200, 200, 495, 148));
    testing_support::sendMouse(&grip, QEvent::MouseButtonRelease, QPointF(press) - QPointF(400, 400), Qt::LeftButton, Qt::NoButton, {});
    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    EXPECT_EQ(defaults.doubleForKey(QStringLiteral("RBFontPreviewWindowWidth")), 495);
    EXPECT_EQ(defaults.doubleForKey(QStringLiteral("RBFontPreviewWindowHeight")), 148);
    // The defaults outlive the test, so the stored size is removed to keep it from reaching
    // windows opened later.
    defaults.removeObjectForKey(QStringLiteral("RBFontPreviewWindowWidth"));
    defaults.removeObjectForKey(QStringLiteral("RBFontPreviewWindowHeight"));
}

TEST_F(HUDControlsTest, ImageButtonDarkensAPrivateCopyWhereItIsOpaque)
{
    const QImage shared = hudImage(QStringLiteral("HUDCloseButton"));
    // QImage shares its pixels between copies; copy() detaches them, so a change written into the
    // shared picture would show in the comparison below.
    const QImage before = shared.copy();
    RBImageButton button;
    button.setComponentImageString(QStringLiteral("HUDCloseButton"));
    const QImage pressed = button.pressedImage();
    ASSERT_FALSE(pressed.isNull());
    EXPECT_EQ(hudImage(QStringLiteral("HUDCloseButton")), before) << "the shared image is untouched";
    const QImage normal = button.image().convertToFormat(QImage::Format_ARGB32);
    const QImage dark = pressed.convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(dark.pixelColor(0, 0).alpha(), 0) << "transparent corners stay transparent";
    EXPECT_EQ(dark.pixelColor(7, 7).alpha(), normal.pixelColor(7, 7).alpha());
    EXPECT_LT(dark.pixelColor(7, 7).lightness(), normal.pixelColor(7, 7).lightness());
    // Any other count than one or two names leaves no background.
    button.setComponentImageString(QStringLiteral("A|B|C"));
    EXPECT_TRUE(button.image().isNull());
    EXPECT_TRUE(button.pressedImage().isNull());

    // Disabled, the background is drawn at half opacity.
    button.setComponentImageString(QStringLiteral("HUDCloseButton"));
    button.resize(14, 14);
    const int alpha = rendered(button).pixelColor(7, 7).alpha();
    button.setEnabled(false);
    // The enabled alpha is measured first and then halved: 255 would give 127, with 2 allowed for
    // rounding.
    EXPECT_NEAR(rendered(button).pixelColor(7, 7).alpha(), alpha / 2, 2);
}

TEST_F(HUDControlsTest, CompImageButtonTagsMoveTitleAndIcon)
{
    const struct {
        int tag;
        bool titleAndIcon;
        int title;
        int icon;
    } cases[] = { { 23, true, 3, 2 }, { 123, true, 3, -1 }, { 1005, false, 5, 5 }, { -7, false, -7, -7 }, { 0, true, 0, 0 } };
    // With title and icon together, tag 23 moves the title by its units, 3, and the icon by its
    // tens, 2, while 123 keeps the title at 3 and puts the icon at -1. Otherwise both get the same
    // offset: 5 for 1005 and -7 for -7.
    for (const auto& c : cases) {
        int title = 0;
        int icon = 0;
        RBCompImageButton::offsetsForTag(c.tag, c.titleAndIcon, &title, &icon);
        EXPECT_EQ(title, c.title) << c.tag;
        EXPECT_EQ(icon, c.icon) << c.tag;
    }
    // Five or seven names leave the button as it was.
    RBCompImageButton button;
    const QString six = QStringLiteral("HUDPopUpButtonLeft0|HUDPopUpButtonCenter0|HUDSegmentedControlRight0|"
                                       "HUDPopUpButtonLeft1|HUDPopUpButtonCenter1|HUDSegmentedControlRight1");
    button.setComponentImageString(six);
    button.setComponentImageString(QStringLiteral("A|B|C|D|E"));
    button.setComponentImageString(QStringLiteral("A|B|C|D|E|F|G"));
    // The valid six names are set first so that there is something to keep. RBImageButton differs
    // here: a wrong count leaves it without an image.
    EXPECT_EQ(button.componentImageString(), six);
}

} // namespace
