/*
 * Checks reading an array from a property list file that is either plain or sealed with a
 * password. The tests write files into a temporary folder, read them back and compare the values
 * with the sample, while a replaced log handler collects the messages. Plain files open with or
 * without a password; a sealed one needs its own. A refusal returns no value, and for a wrong
 * password or an oversized or endless input it must also log exactly one message that holds the
 * path.
 */
#include "frameworks/RUDazizodazi/EncryptedPropertyList.h"

#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The log handler captures this fixture, so TearDown() has to put the previous one back before the
// object goes; a later message would otherwise reach a dead _log.
class EncryptedPropertyList : public ::testing::Test {
protected:
    void SetUp() override
    {
        _previous
            = platform::setLogHandler([this](platform::LogLevel, const QString& text) { _log.append(text); });
    }
    void TearDown() override { platform::setLogHandler(_previous); }

    // The file closes when this returns, so its data is complete on disk before a caller passes
    // the path on.
    QString write(const QString& name, const QByteArray& data)
    {
        const QString path = _folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return path;
    }

    // The values are all strings, numbers included, because the OpenStep form has no number type
    // and could not give them back as numbers.
    const QVariantList _sheets { QVariantMap { { "paperCode", "5160" }, { "labelWidth", "2.625" } },
        QVariantMap { { "paperCode", "L7160" } } };
    QTemporaryDir _folder;
    QStringList _log;
    platform::LogHandler _previous;
};

TEST_F(EncryptedPropertyList, ReadsPlainArraysOfEveryFormWithOrWithoutPassword)
{
    for (const auto format : { platform::PropertyListFormat::XML, platform::PropertyListFormat::Binary,
             platform::PropertyListFormat::OpenStep }) {
        const QString path = write("plain.plist", platform::dataFromPropertyList(_sheets, format));
        // A password given for a plain file is no error and changes nothing in the result.
        for (const QString& password : { QString(), QStringLiteral("any") }) {
            const auto read = arrayWithContentsOfEncryptedFile(path, password);
            ASSERT_TRUE(read.has_value());
            EXPECT_TRUE(platform::propertyListsEqual(*read, _sheets));
        }
    }
    EXPECT_TRUE(_log.isEmpty());
}

TEST_F(EncryptedPropertyList, OpensTheEnvelopeOnlyWithItsPassword)
{
    const QByteArray plain = platform::dataFromPropertyList(_sheets, platform::PropertyListFormat::XML);
    const QByteArray sealed = encipheredPropertyListData(plain, "stock", "0123456789abcdef");
    // A value from the sample must not be readable in the sealed bytes.
    EXPECT_FALSE(sealed.contains("5160"));
    const QString path = write("sealed.plist", sealed);

    const auto read = arrayWithContentsOfEncryptedFile(path, "stock");
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(platform::propertyListsEqual(*read, _sheets));
    EXPECT_TRUE(_log.isEmpty());

    for (const QString& wrong : { QString(), QStringLiteral("stock2") }) {
        // Emptied on each pass so that the count below covers this one refusal.
        _log.clear();
        EXPECT_FALSE(arrayWithContentsOfEncryptedFile(path, wrong).has_value());
        ASSERT_EQ(_log.size(), 1);
        EXPECT_TRUE(_log[0].startsWith("Warning:")) << _log[0].toStdString();
        EXPECT_TRUE(_log[0].contains(path));
    }
}

TEST_F(EncryptedPropertyList, RefusesMissingMalformedCutAndNonArrayFiles)
{
    // The content is a valid OpenStep array with one string, so the last two files fail because of
    // the damage and not because of what they hold.
    const QByteArray sealed = encipheredPropertyListData("(a)", "stock", "0123456789abcdef");
    // The dictionary file is well formed but has the wrong type at the top. The last file keeps
    // its length and differs from a good one in a single bit of the last byte.
    const QString paths[] = {
        _folder.filePath("missing.plist"),
        write("garbage.plist", "<plist><array><string>"),
        write("dict.plist",
            platform::dataFromPropertyList(QVariantMap { { "a", "b" } }, platform::PropertyListFormat::XML)),
        write("cut.plist", sealed.left(30)),
        write("tampered.plist", sealed.left(sealed.size() - 1) + char(sealed.back() ^ 1)),
    };
    for (const QString& path : paths)
        EXPECT_FALSE(arrayWithContentsOfEncryptedFile(path, "stock").has_value()) << path.toStdString();
}

TEST_F(EncryptedPropertyList, DevicesAndHugeFilesAreRefusedAtOnceByName)
{
    // A sparse file of 3 GB and a device that never ends.
    const QString sparse = _folder.filePath("sparse.plist");
    {
        QFile file(sparse);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Resizing sets the length without writing the data. The cast comes before the shift
        // because 3 << 30 does not fit a 32-bit int.
        ASSERT_TRUE(file.resize(qint64(3) << 30));
    }
    QElapsedTimer timer;
    timer.start();
    for (const QString& path : { sparse, QStringLiteral("/dev/zero") }) {
        _log.clear();
        EXPECT_FALSE(arrayWithContentsOfEncryptedFile(path, "stock").has_value()) << path.toStdString();
        ASSERT_EQ(_log.size(), 1) << path.toStdString();
        EXPECT_TRUE(_log[0].contains(path)) << _log[0].toStdString();
    }
    // Reading the device to its end would never finish, so the refusal has to come before the
    // whole content is read. The limit is generous to allow for slow machines.
    EXPECT_LT(timer.elapsed(), 5000);
}

} // namespace
