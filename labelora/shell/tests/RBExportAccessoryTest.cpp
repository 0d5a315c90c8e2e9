/*
 * Sets an export accessory's label type and format and checks which controls stay visible and what
 * choice they add up to. The first test builds a new accessory for each label type. The second
 * steps one accessory through four formats, so controls hidden for one have to come back for
 * another.
 */
#include "labelora/shell/RBExportAccessory.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QSlider>

#include <gtest/gtest.h>

TEST(RBExportAccessory, EnvelopesLetterheadsAndDiscsExportTheirPrintedPagesOnly)
{
    struct Case {
        qint64 labelType;
        bool pagesOnly;
    };
    for (const Case c : { Case { 5, true }, Case { 6, true }, Case { 7, true }, Case { 8, true }, Case { 17, true },
             Case { 18, true }, Case { 1, false }, Case { 0, false }, Case { 9, false } }) {
        RBExportAccessory accessory;
        accessory.configureForLabelType(c.labelType);
        EXPECT_EQ(accessory.sizeView()->isHidden(), c.pagesOnly) << c.labelType;
        // Hiding the size view takes its 27 points off the height: 109 - 27 = 82.
        EXPECT_EQ(accessory.height(), c.pagesOnly ? 82 : 109) << c.labelType;
        EXPECT_EQ(accessory.sizeColumn(), 1);
        EXPECT_TRUE(accessory.sizeMatrix()->button(0)->isEnabled());
    }
}

TEST(RBExportAccessory, EachFormatShowsItsControls)
{
    RBExportAccessory accessory;
    struct Case {
        int item;
        const char* extension;
        bool resolution, compression, jpeg, label;
        const char* labelText;
    };
    const Case cases[] = {
        { 0, "pdf", false, false, false, false, nullptr },
        { 1, "tif", true, true, false, true, "Compression:" },
        { 2, "jpg", true, false, true, true, "Quality:" },
        { 3, "png", true, false, false, false, nullptr },
    };
    for (const Case& c : cases) {
        accessory.formatPopup()->setCurrentIndex(c.item);
        // Setting the index from code does not send the popup's activated signal, so the action is
        // called by hand.
        accessory.exportPanelAccessoryAction();
        EXPECT_EQ(accessory.requiredFileType(), c.extension);
        // isHidden() works although the accessory is not on screen; isVisible() would be false for
        // each control.
        EXPECT_EQ(!accessory.resolutionPopup()->isHidden(), c.resolution) << c.extension;
        EXPECT_EQ(!accessory.compressionPopup()->isHidden(), c.compression) << c.extension;
        EXPECT_EQ(!accessory.jpegView()->isHidden(), c.jpeg) << c.extension;
        EXPECT_EQ(!accessory.compressionLabel()->isHidden(), c.label) << c.extension;
        if (c.labelText)
            EXPECT_EQ(accessory.compressionLabel()->text(), c.labelText);
    }
    accessory.formatPopup()->setCurrentIndex(2);
    accessory.jpegSlider()->setValue(40);
    accessory.resolutionPopup()->setCurrentIndex(accessory.resolutionPopup()->findData(600));
    // The choice is read straight from the controls, without another action call. The slider
    // counts in hundredths: 40 gives 0.4.
    const RBExportChoice choice = accessory.choice();
    EXPECT_EQ(choice.format, RBExportChoice::JPEG);
    EXPECT_DOUBLE_EQ(choice.jpegQuality, 0.4);
    EXPECT_EQ(choice.dotsPerInch, 600);
    accessory.formatPopup()->setCurrentIndex(1);
    EXPECT_EQ(accessory.choice().compression, platform::TIFFCompression::LZW);
}
