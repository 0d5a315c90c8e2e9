#include "platform/graphics/PICTReading.h"

#include <QImage>

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// Builds PICT data big-endian.
class Pict {
public:
    Pict& u8(int v)
    {
        data.append(char(v & 0xFF));
        return *this;
    }
    Pict& u16(int v) { return u8(v >> 8).u8(v); }
    Pict& u32(quint32 v) { return u16(int(v >> 16)).u16(int(v & 0xFFFF)); }
    Pict& bytes(std::initializer_list<int> values)
    {
        for (int v : values)
            u8(v);
        return *this;
    }
    Pict& rect(int top, int left, int bottom, int right) { return u16(top).u16(left).u16(bottom).u16(right); }
    // Picture size, frame, version 2 and its header opcode.
    Pict& version2(int width, int height)
    {
        u16(0).rect(0, 0, height, width).u16(0x0011).u16(0x02FF).u16(0x0C00);
        for (int i = 0; i < 24; ++i)
            u8(0);
        return *this;
    }
    // A pixel map's fields after the row bytes.
    Pict& pixMap(int width, int height, int packType, int pixelSize, int cmpCount)
    {
        rect(0, 0, height, width).u16(0).u16(packType).u32(0).u32(0x480000).u32(0x480000);
        return u16(pixelSize == 32 ? 16 : 0).u16(pixelSize).u16(cmpCount).u16(8).u32(0).u32(0).u32(0);
    }
    QByteArray data;
};

QByteArray directBits32()
{
    // 2 x 2, component packing: each row is a count and the packed planes.
    Pict p;
    p.version2(2, 2).u16(0x009A).u32(0xFF).u16(0x8000 | 8).pixMap(2, 2, 4, 32, 3);
    p.rect(0, 0, 2, 2).rect(0, 0, 2, 2).u16(0);
    // Row 0: red then green pixel -> planes R: FF 00, G: 00 FF, B: 00 00 (one literal run of 6).
    p.u8(7).bytes({ 5, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0x00 });
    // Row 1: two blue pixels, as repeat runs.
    p.u8(6).bytes({ 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0xFF });
    p.u16(0x00FF);
    return p.data;
}

TEST(PICTReading, DirectBitsWithComponentPackingGiveTheirPixels)
{
    const QImage image = platform::imageFromPICTData(directBits32());
    ASSERT_EQ(image.size(), QSize(2, 2));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(1, 0), qRgb(0, 255, 0));
    EXPECT_EQ(image.pixel(0, 1), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(1, 1), qRgb(0, 0, 255));
}

TEST(PICTReading, AVersionOneFileWithItsHeaderDrawsItsBitmapIntoTheFrame)
{
    // 512 bytes of file header, then a 4 x 2 frame with a 1-bit BitsRect on its right half.
    Pict p;
    p.data = QByteArray(512, '\0');
    p.u16(0).rect(0, 0, 2, 4).bytes({ 0x11, 0x01 });
    p.u8(0xA0).u16(100); // a short comment, skipped
    p.u8(0x90).u16(2).rect(0, 0, 2, 2).rect(0, 0, 2, 2).rect(0, 2, 2, 4).u16(0);
    p.bytes({ 0b10000000, 0, 0b01000000, 0 });
    p.u8(0xFF);
    const QImage image = platform::imageFromPICTData(p.data);
    ASSERT_EQ(image.size(), QSize(4, 2));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 255, 255)) << "outside the bitmap the frame stays white";
    EXPECT_EQ(image.pixel(2, 0), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(3, 0), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(3, 1), qRgb(0, 0, 0));
}

TEST(PICTReading, PackedEightBitPixelsGoThroughTheColourTable)
{
    Pict p;
    p.version2(8, 1).u16(0x0098).u16(0x8000 | 8).pixMap(8, 1, 0, 8, 1);
    p.u32(0).u16(0).u16(1); // colour table of two entries
    p.u16(0).u16(0xFFFF).u16(0).u16(0); // 0: red
    p.u16(1).u16(0).u16(0).u16(0xFFFF); // 1: blue
    p.rect(0, 0, 1, 8).rect(0, 0, 1, 8).u16(0);
    p.u8(4).bytes({ 0xFD, 0x00, 0xFD, 0x01 }); // four of index 0, four of index 1
    p.u16(0x00FF);
    const QImage image = platform::imageFromPICTData(p.data);
    ASSERT_EQ(image.size(), QSize(8, 1));
    EXPECT_EQ(image.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(3, 0), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(4, 0), qRgb(0, 0, 255));
    EXPECT_EQ(image.pixel(7, 0), qRgb(0, 0, 255));

    const QImage tiff = QImage::fromData(platform::tiffDataFromPICTData(p.data), "TIFF");
    ASSERT_FALSE(tiff.isNull());
    EXPECT_EQ(tiff.pixel(7, 0), qRgb(0, 0, 255));
}

struct BadCase {
    const char* what;
    QByteArray data;
};

class BadPICTTest : public ::testing::TestWithParam<BadCase> { };

TEST_P(BadPICTTest, GivesNoImage)
{
    EXPECT_TRUE(platform::imageFromPICTData(GetParam().data).isNull());
    EXPECT_TRUE(platform::tiffDataFromPICTData(GetParam().data).isEmpty());
}

QByteArray frameOnly(int width, int height)
{
    Pict p;
    p.version2(width, height).u16(0x0001).u16(10).rect(0, 0, height, width).u16(0x00FF);
    return p.data;
}

INSTANTIATE_TEST_SUITE_P(Table, BadPICTTest,
    testing::Values(BadCase { "empty", QByteArray() }, BadCase { "not a picture", QByteArray("GIF89a....") },
        BadCase { "cut short in its pixels", directBits32().left(directBits32().size() - 6) },
        BadCase { "no bitmap at all", frameOnly(4, 4) },
        BadCase { "a frame too large to draw", frameOnly(30000, 30000) },
        BadCase { "a frame of no size", frameOnly(0, 4) }));

} // namespace
