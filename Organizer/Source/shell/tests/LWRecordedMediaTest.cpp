// Recordings linked into the user's folders under unique names.
#include "Organizer/Source/shell/LWRecordedMedia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks the title, note window type and folder that a media type selects, and the linking of
// finished recordings into that folder. The helper makes a small source file; its QFile closes on
// return, so the bytes are on disk before linkRecording takes the file by path. The linking test
// uses the real link folder rather than a temporary one, so it clears that folder before and
// after.
QString recordedFile(const QTemporaryDir& folder, const QString& name, const QByteArray& bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

TEST(LWRecordedMedia, TitlesAndNoteTypesFollowTheMediaType)
{
    struct Case {
        qint64 mediaType;
        const char* title;
        qint64 windowType;
    };
    for (const Case c :
        { Case { 1, "Recording", 5 }, Case { 2, "Recording", 7 }, Case { 3, "Picture", 4 } }) {
        EXPECT_EQ(LWRecordedMedia::titleForMediaType(c.mediaType), QString::fromLatin1(c.title));
        EXPECT_EQ(LWRecordedMedia::noteWindowTypeForMediaType(c.mediaType), c.windowType);
    }
    EXPECT_TRUE(LWRecordedMedia::linkFolderForMediaType(3).endsWith("/Varimel"));
    EXPECT_NE(LWRecordedMedia::linkFolderForMediaType(3), LWRecordedMedia::linkFolderForMediaType(2));
}

TEST(LWRecordedMedia, LinkedRecordingsGetUniqueNamesAndReplaceNothing)
{
    QTemporaryDir recorded;
    // A "Recording.mov" left from an earlier run would shift the numbering, and the names expected
    // below would not match.
    QDir(LWRecordedMedia::linkFolderForMediaType(1)).removeRecursively();
    const auto first = LWRecordedMedia::linkRecording(recordedFile(recorded, "take1.mov", "first"), 1);
    const auto second = LWRecordedMedia::linkRecording(recordedFile(recorded, "take2.mov", "second"), 1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(QFileInfo(*first).fileName(), QStringLiteral("Recording.mov"));
    EXPECT_EQ(QFileInfo(*second).fileName(), QStringLiteral("Recording 2.mov"));
    // The first file must still hold its own bytes after the second link, which proves that the
    // clash led to a new name and not to an overwrite.
    QFile kept(*first);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("first"));
    EXPECT_FALSE(QFileInfo::exists(recorded.filePath("take1.mov"))) << "moved, not copied";
    QDir(LWRecordedMedia::linkFolderForMediaType(1)).removeRecursively();
}

} // namespace
