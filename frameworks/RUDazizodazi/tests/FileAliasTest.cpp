/*
 * Checks that alias data taken from a local file leads back to that file, still finds it after a
 * rename, and gives an empty address once it is gone. Each test makes a real file in its own
 * temporary folder, takes the alias while the file exists, then changes the disk before resolving.
 */
#include "frameworks/RUDazizodazi/FileAlias.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString makeFile(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    return path;
}

} // namespace

TEST(FileAlias, ResolvesTheFileItWasMadeOf)
{
    QTemporaryDir dir;
    const QString path = makeFile(dir.filePath(QStringLiteral("picture.png")));
    const QByteArray alias = aliasDataWithFileURL(QUrl::fromLocalFile(path));
    ASSERT_FALSE(alias.isEmpty());
    EXPECT_EQ(fileURLByResolvingAliasData(alias), QUrl::fromLocalFile(path));
}

TEST(FileAlias, FollowsARenameInTheSameFolder)
{
    QTemporaryDir dir;
    const QString path = makeFile(dir.filePath(QStringLiteral("a.png")));
    const QByteArray alias = aliasDataWithFileURL(QUrl::fromLocalFile(path));
    // The alias was taken under the name a.png, so a lookup by the old path alone would find
    // nothing here.
    ASSERT_TRUE(QFile::rename(path, dir.filePath(QStringLiteral("b.png"))));
    EXPECT_EQ(fileURLByResolvingAliasData(alias), QUrl::fromLocalFile(dir.filePath(QStringLiteral("b.png"))));
}

TEST(FileAlias, AGoneFileOrBadDataResolvesToNone)
{
    QTemporaryDir dir;
    const QString path = makeFile(dir.filePath(QStringLiteral("gone.png")));
    const QByteArray alias = aliasDataWithFileURL(QUrl::fromLocalFile(path));
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_TRUE(fileURLByResolvingAliasData(alias).isEmpty());
    EXPECT_TRUE(fileURLByResolvingAliasData("not an alias").isEmpty());
    EXPECT_TRUE(fileURLByResolvingAliasData({}).isEmpty());
    // A web address names no local file, so the result is empty data.
    EXPECT_TRUE(aliasDataWithFileURL(QUrl(QStringLiteral("https://example.org/a.png"))).isEmpty());
}
