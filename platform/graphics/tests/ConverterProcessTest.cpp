// Converter programs that fail, crash, hang or flood are errors for that
// picture only; the next conversion works.
#include "platform/graphics/ConverterProcess.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageConverters.h"

#include "testing/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Keeps small shell scripts in a temporary folder that goes away with the test, to stand in for
// real converter programs.
class ConverterProcessTest : public ::testing::Test {
protected:
    // An executable script of the body.
    QString fakeConverter(const QString& name, const QByteArray& body)
    {
        const QString path = _folder.filePath(name);
        testing_support::writeBytes(path, "#!/bin/sh\n" + body + "\n");
        // A newly written file is not executable, and the script could not be started without this
        // permission.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    // The program choice outlives a single test, so it is reset here even when a test stops early.
    void TearDown() override { setConverterProgramsForTesting({}, {}); }

    QTemporaryDir _folder;
};

TEST_F(ConverterProcessTest, PassesDataThroughThePipes)
{
    // tr ends at the end of its input, so this also shows that run closes the pipe after writing
    // the data.
    const ConverterProcess process(fakeConverter("upper", "tr a-z A-Z"), {});
    EXPECT_EQ(process.run("some data"), QByteArray("SOME DATA"));
}

TEST_F(ConverterProcessTest, ArgumentsReachTheProgramUnchangedByAShell)
{
    // The script prints its arguments with a bar after each. A shell in between would split the
    // first at its space, expand $HOME and run x.
    const ConverterProcess process(fakeConverter("echo", "printf '%s|' \"$@\""), { "a b", "$HOME", "`x`;y" });
    EXPECT_EQ(process.run({}), QByteArray("a b|$HOME|`x`;y|"));
}

struct FailureCase {
    const char* name;
    const char* body;
    ConverterErrorCode code;
};

class ConverterFailureTest : public ConverterProcessTest,
                             public ::testing::WithParamInterface<FailureCase> { };

TEST_P(ConverterFailureTest, IsAnErrorWithoutData)
{
    ConverterLimits limits;
    // One second keeps the hanging case short, and the limit of 1 MiB is soon passed by the
    // endless output of yes.
    limits.seconds = 1;
    limits.outputBytes = 1 << 20;
    const ConverterProcess process(fakeConverter(GetParam().name, GetParam().body), {}, limits);
    Error error;
    EXPECT_FALSE(process.run("input", &error));
    EXPECT_EQ(error.domain(), ConverterErrorDomain);
    EXPECT_EQ(error.code(), GetParam().code);
}

// The first two programs read their input to the end, so the result rests on how they finish. Exit
// status 0 without output still counts as a failure. exec replaces the shell, so stopping the
// process stops sleep or yes itself.
INSTANTIATE_TEST_SUITE_P(Programs, ConverterFailureTest,
    ::testing::Values(FailureCase { "fails", "cat >/dev/null; exit 3", ConverterFailed },
        FailureCase { "silent", "cat >/dev/null", ConverterFailed },
        FailureCase { "crashes", "kill -SEGV $$", ConverterCrashed },
        FailureCase { "hangs", "exec sleep 30", ConverterTimedOut },
        FailureCase { "floods", "exec yes", ConverterOutputTooLarge }));

TEST_F(ConverterProcessTest, MemoryIsLimited)
{
    // The array takes 100 MiB, or 104857600 bytes. It fits under the first limit of 1 GiB and not
    // under the second of 80 MiB.
    const QString program
        = fakeConverter("greedy", "exec python3 -c 'b = bytearray(100 << 20); print(len(b))'");
    EXPECT_EQ(
        ConverterProcess(program, {}, { 120, qint64(1) << 30, 1 << 20 }).run({}), QByteArray("104857600\n"));
    Error error;
    EXPECT_FALSE(ConverterProcess(program, {}, { 120, qint64(80) << 20, 1 << 20 }).run({}, &error));
    // The code is left open, as a program short of memory may exit with an error or crash.
    EXPECT_EQ(error.domain(), ConverterErrorDomain);
}

TEST_F(ConverterProcessTest, AMissingProgramIsAnError)
{
    Error error;
    EXPECT_FALSE(ConverterProcess("no-such-converter-program", {}).run({}, &error));
    EXPECT_EQ(error.code(), ConverterNotFound);
}

TEST_F(ConverterProcessTest, AFailingConverterCostsOnlyThatPicture)
{
    ConverterLimits limits;
    limits.seconds = 1;
    // The first program serves the EPS data and the second the 8BPS data, so the two failures
    // below have different codes.
    setConverterProgramsForTesting(
        fakeConverter("gs", "exec sleep 30"), fakeConverter("convert", "exit 1"), limits);
    Error error;
    EXPECT_FALSE(Image::imageWithData("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n", &error));
    EXPECT_EQ(error.code(), ConverterTimedOut);
    EXPECT_FALSE(Image::imageWithData("8BPS\0\1 and the rest", &error));
    EXPECT_EQ(error.code(), ConverterFailed);
    QImage bitmap(4, 4, QImage::Format_RGB32);
    bitmap.fill(Qt::red);
    EXPECT_TRUE(Image::imageWithBitmap(bitmap));
    // With the fakes gone, the next EPS picture goes to the usual converter, which must be
    // installed for this test to pass.
    setConverterProgramsForTesting({}, {});
    EXPECT_TRUE(Image::imageWithData("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\nshowpage\n"));
}

} // namespace
