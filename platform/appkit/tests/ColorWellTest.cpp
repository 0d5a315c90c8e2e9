// The colour well: the shared panel with opacity works for the well clicked
// last, a picked colour keeps its alpha and runs the action once, and the
// swatch shows the colour.
#include "platform/appkit/ColorWell.h"

#include <QColorDialog>
#include <QCoreApplication>
#include <QImage>

#include <gtest/gtest.h>

using platform::Color;
using platform::ColorWell;

namespace {

TEST(ColorWell, ThePanelWorksForTheWellClickedLastAndKeepsOpacity)
{
    ColorWell first;
    ColorWell second;
    first.setColor(Color::redColor());
    second.setColor(Color::greenColor());
    int firstActions = 0;
    int secondActions = 0;
    // Each well counts its own actions, so a change that reaches the wrong well shows up as well
    // as one that is lost.
    first.setAction([&] { ++firstActions; });
    second.setAction([&] { ++secondActions; });
    first.resize(44, 24);
    second.resize(44, 24);

    first.click();
    QColorDialog* panel = ColorWell::sharedColorPanel();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(panel->testOption(QColorDialog::ShowAlphaChannel));
    EXPECT_EQ(panel->currentColor(), QColor(Qt::red));
    // Lets any change that is still waiting come through before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(firstActions, 0) << "showing the well's colour is no change";

    panel->setCurrentColor(QColor(0, 0, 255, 128));
    EXPECT_EQ(firstActions, 0) << "applied once the change is through";
    QCoreApplication::processEvents();
    EXPECT_EQ(firstActions, 1);
    // The alpha of 128 out of 255 comes back as a fraction, about 0.502.
    EXPECT_NEAR(first.color()->alphaComponent(), 128 / 255.0, 1e-6);
    EXPECT_EQ(first.color()->toQColor(), QColor(0, 0, 255, 128));

    second.click();
    EXPECT_TRUE(second.isActive());
    EXPECT_FALSE(first.isActive());
    panel->setCurrentColor(QColor(Qt::yellow));
    QCoreApplication::processEvents();
    // The first well has lost the panel: its count and its half-transparent blue stay as they were
    // while the second takes the yellow.
    EXPECT_EQ(firstActions, 1);
    EXPECT_EQ(secondActions, 1);
    EXPECT_EQ(second.color()->toQColor(), QColor(Qt::yellow));
    EXPECT_EQ(first.color()->toQColor(), QColor(0, 0, 255, 128));
    // The panel is shared and outlives this test, so it is put away for the next one.
    panel->hide();
}

TEST(ColorWell, AWellThatGoesAwayLeavesThePanelIdle)
{
    auto well = std::make_unique<ColorWell>();
    well->activate();
    // The well goes while it is still the active one. The colour change that follows has no well
    // to work for, and getting through it without a crash is the whole check.
    well.reset();
    ColorWell::sharedColorPanel()->setCurrentColor(QColor(Qt::cyan));
    QCoreApplication::processEvents();
    ColorWell::sharedColorPanel()->hide();
    SUCCEED();
}

TEST(ColorWell, TheSwatchShowsTheColour)
{
    ColorWell well;
    well.resize(44, 24);
    well.setColor(Color::blueColor());
    const QImage shot = well.grab().toImage();
    // The middle is taken from the size of the image, not from 44 x 24, so it also holds where a
    // screen has more than one pixel per point.
    EXPECT_EQ(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(Qt::blue));
}

} // namespace
