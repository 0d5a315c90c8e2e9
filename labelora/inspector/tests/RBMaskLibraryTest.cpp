/*
 * Checks reading a mask library file: the order of the masks, the behaviour on a missing or
 * damaged file, and the content of the library that ships with the program. The first two tests
 * build their file with a temporary store and compare its bytes before and after, because reading
 * must leave the file alone. The last one opens the real library and looks at the pixels of each
 * mask in it.
 */
#include "labelora/inspector/RBMaskLibrary.h"

#include "labelora/inspector/tests/HUDMaskStoreFixture.h"

#include "testing/TestFiles.h"

#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(RBMaskLibrary, FetchesTheMasksInIndexOrderWithoutWritingTheFile)
{
    mask_test::MaskStore store;
    // The indices are written out of order so that the sorted names below cannot come from the
    // storage order.
    store.write(4, { 7, 2, 9, 0 });
    const QByteArray before = testing_support::readBytes(store.path());
    RBMaskLibrary library(store.path());
    platform::Error error;
    const auto masks = library.fetchMasks(&error);
    ASSERT_TRUE(masks) << error.localizedDescription().toStdString();
    QStringList names;
    for (const RBMaskLibrary::MaskRef& mask : *masks)
        names << RBMaskLibrary::name(mask);
    EXPECT_EQ(names, QStringList({ "Mask 0", "Mask 2", "Mask 7", "Mask 9" }));
    // After sorting, position 1 holds the mask with index 2, not the second one written.
    EXPECT_EQ(RBMaskLibrary::defaultSoftness(masks->at(1)), mask_test::MaskStore::softnessOf(2));
    EXPECT_FALSE(QImage::fromData(RBMaskLibrary::imageData(masks->at(0))).isNull());
    EXPECT_EQ(RBMaskLibrary::compareMaskIndex(masks->at(3), masks->at(0)), 1);
    // Equal indices compare as -1 and not 0, so the result cannot be used to test for equality.
    EXPECT_EQ(RBMaskLibrary::compareMaskIndex(masks->at(0), masks->at(0)), -1);
    EXPECT_EQ(testing_support::readBytes(store.path()), before);
    // SQLite keeps its write-ahead log under this suffix; such a file beside the library would
    // mean that it was opened for more than reading.
    EXPECT_FALSE(QFileInfo::exists(store.path() + QStringLiteral("-wal")));
}

TEST(RBMaskLibrary, AMissingOrBrokenFileFailsOnceAndIsNeverMade)
{
    mask_test::MaskStore store;
    // The missing case has to run first, since both rounds share one store and writeGarbage()
    // creates the file.
    for (const bool broken : { false, true }) {
        if (broken)
            store.writeGarbage();
        const QByteArray before = broken ? testing_support::readBytes(store.path()) : QByteArray();
        RBMaskLibrary library(store.path());
        platform::Error first;
        EXPECT_FALSE(library.fetchMasks(&first)) << broken;
        EXPECT_NE(first.code(), 0) << broken;
        platform::Error second;
        EXPECT_FALSE(library.fetchMasks(&second)) << broken;
        // The second fetch still fails but leaves the error empty: the failure is reported once
        // for each library object, so a caller must go by the result and not by the code.
        EXPECT_EQ(second.code(), 0) << broken;
        // The file exists afterwards only in the round that wrote it, so opening a missing library
        // creates nothing.
        EXPECT_EQ(QFileInfo::exists(store.path()), broken);
        if (broken)
            EXPECT_EQ(testing_support::readBytes(store.path()), before);
    }
}

TEST(RBMaskLibrary, TheShippedLibraryHoldsAtLeastFortyEightReadableMasks)
{
    RBMaskLibrary library(QStringLiteral(LABELORA_MASKS_LIBRARY));
    platform::Error error;
    const auto masks = library.fetchMasks(&error);
    ASSERT_TRUE(masks) << error.localizedDescription().toStdString();
    ASSERT_GE(masks->size(), 48);
    QSet<QString> names;
    for (const RBMaskLibrary::MaskRef& mask : *masks) {
        names.insert(RBMaskLibrary::name(mask));
        const QImage picture = QImage::fromData(RBMaskLibrary::imageData(mask));
        // Fatal on purpose, because the pixel reads below need a valid image.
        ASSERT_FALSE(picture.isNull()) << RBMaskLibrary::name(mask).toStdString();
        EXPECT_FALSE(QImage::fromData(RBMaskLibrary::thumbnail(mask)).isNull());
        // White shows the picture, black hides it: a mask has some of each.
        const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
        // The top left corner must be dark, so that the mask hides the picture there.
        EXPECT_LT(qGray(grey.pixel(0, 0)), 128) << RBMaskLibrary::name(mask).toStdString();
        // Every fourth pixel in both directions is sampled, so one sample stands for 16 pixels. At
        // 400 by 400 there are 10000 samples, and more than 1000 of them must be light to pass the
        // tenth of the area asked for below.
        qint64 shown = 0;
        for (int y = 0; y < grey.height(); y += 4)
            for (int x = 0; x < grey.width(); x += 4)
                shown += qGray(grey.pixel(x, y)) > 128 ? 1 : 0;
        EXPECT_GT(shown * 16, qint64(grey.width()) * grey.height() / 10)
            << RBMaskLibrary::name(mask).toStdString();
    }
    // The set drops duplicates, so equal sizes mean that no two masks share a name.
    EXPECT_EQ(names.size(), masks->size());
}

} // namespace
