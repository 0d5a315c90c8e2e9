/*
 * Checks that picture file extensions are recognised in any case and that the list of types is in
 * lower case.
 */
#include "platform/graphics/ImageFileTypes.h"

#include <gtest/gtest.h>

namespace {

TEST(ImageFileTypesTest, ExtensionsOfReadablePicturesInAnyCase)
{
    for (const char* extension :
        { "png", "PNG", "jpg", "Jpeg", "tif", "TIFF", "gif", "bmp", "pdf", "EPS", "psd" })
        EXPECT_TRUE(platform::isImageFileType(QString::fromLatin1(extension))) << extension;
    // The whole string has to match: "png.txt" merely begins with a known extension.
    for (const char* extension : { "", "txt", "pict", "doc", "png.txt" })
        EXPECT_FALSE(platform::isImageFileType(QString::fromLatin1(extension))) << extension;
    for (const QString& type : platform::imageFileTypes())
        EXPECT_EQ(type, type.toLower());
}

} // namespace
