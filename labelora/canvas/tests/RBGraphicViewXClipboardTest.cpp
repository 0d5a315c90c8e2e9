// The clipboard with another program: the test runs itself again under a
// virtual X server (xvfb-run, the xcb platform) and talks to xclip there.
#include "labelora/canvas/RBGraphicView.h"
#include "labelora/canvas/tests/RBGraphicViewTestSupport.h"

#include "labelora/model/RBGraphicsPasteboardData.h"
#include "labelora/model/RBImage.h"
#include "labelora/model/RBPlainShapes.h"

#include "testing/TestFiles.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Checks the clipboard in both directions against a second X client. The single test has two
// roles: without this variable it starts its own executable under xvfb-run with the variable set,
// and the child that finds it set runs checkWithXclip(). There xclip() reads what the canvas
// copied, and xclipSets() makes xclip the clipboard's owner before the canvas pastes. An X
// selection is served by its owner on request, so this process has to keep handling events while
// xclip waits for an answer.
const char* const kInsideXvfb = "SUITE_XCLIPBOARD_INSIDE_XVFB";
constexpr int kXclipTimeoutMs = 10000;
constexpr int kChildTimeoutMs = 120000;

// Runs xclip with the event loop turning, so that our clipboard answers it;
// killed after the timeout. Answers its standard output, nullopt on failure.
std::optional<QByteArray> xclip(const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    // A program that cannot be started reports errorOccurred and no finished, so both must end the
    // loop.
    QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    // The loop is the timer's context, so a timer still pending when this function returns dies
    // with it.
    QTimer::singleShot(kXclipTimeoutMs, &loop, &QEventLoop::quit);
    process.start(QStringLiteral("xclip"),
        QStringList { QStringLiteral("-selection"), QStringLiteral("clipboard") } + arguments);
    if (!input.isEmpty() && process.waitForStarted(kXclipTimeoutMs)) {
        process.write(input);
        // Closing the channel gives xclip its end of file; without it xclip would go on waiting
        // for more input.
        process.closeWriteChannel();
    }
    // The process may have ended while it was being started. Its signal would then have come
    // before exec() and be lost, and the loop would turn until the timeout.
    if (process.state() != QProcess::NotRunning)
        loop.exec();
    // Still running after the loop means that the timeout ended it.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(1000);
        return std::nullopt;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return process.readAllStandardOutput();
}

// xclip -i stays behind to serve the selection; it is set once xclip offers
// the type and our clipboard has heard of the new owner (which can come later
// on a busy machine).
bool xclipSets(const QString& type, const QByteArray& data)
{
    if (!xclip({ QStringLiteral("-t"), type, QStringLiteral("-i") }, data))
        return false;
    const auto ours = [&type] {
        const QMimeData* offered = QGuiApplication::clipboard()->mimeData();
        // Until Qt has heard of the new owner it still answers with our own earlier copy, which
        // must not pass for xclip's data.
        if (!offered || QGuiApplication::clipboard()->ownsClipboard())
            return false;
        // UTF8_STRING is an X target and not a MIME type, so Qt shows it as text. Ruling out URLs
        // and images keeps the previous selection from being taken for the new one.
        return type == QLatin1String("UTF8_STRING")
            ? offered->hasText() && !offered->hasUrls() && !offered->hasImage()
            : offered->formats().contains(type);
    };
    for (int i = 0; i < 100; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // TARGETS asks the owner for the types it offers. ours() is evaluated only once the wanted
        // type is among them.
        if (xclip({ QStringLiteral("-t"), QStringLiteral("TARGETS"), QStringLiteral("-o") })
                .value_or("")
                .contains(type.toLatin1())
            && ours())
            return true;
    }
    return false;
}

class Scene : public canvas_test::CanvasScene<> {
public:
    Scene()
        : canvas_test::CanvasScene<>(400)
    {
        // The folder is a static setting, so it is pointed at a temporary directory that goes away
        // with the scene.
        RBDocument::setAutoRecoverFolder(folder.path() + QLatin1Char('/'));
    }
    RBLayer layer() const { return document.graphicsOnPage(0)->at(0); }
    QTemporaryDir folder;
};

void checkWithXclip()
{
    Scene scene;
    // On another platform plugin the clipboard would not be the X server's, and xclip would see
    // nothing of it.
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));

    // Our copy, as xclip reads it.
    auto box = canvas_test::addRectangle(scene.document, QRectF(10, 10, 40, 30));
    scene.view.selectGraphic(box);
    scene.view.copy();
    const QByteArray targets
        = xclip({ QStringLiteral("-t"), QStringLiteral("TARGETS"), QStringLiteral("-o") }).value_or("");
    EXPECT_TRUE(targets.contains("image/png")) << targets.constData();
    EXPECT_TRUE(targets.contains("image/tiff")) << targets.constData();
    EXPECT_TRUE(targets.contains("application/x-quom-print-line")) << targets.constData();
    const QImage png = QImage::fromData(
        xclip({ QStringLiteral("-t"), QStringLiteral("image/png"), QStringLiteral("-o") }).value_or(""),
        "PNG");
    const QRectF drawing = RBDocument::drawingBoundsForGraphics({ box });
    // One pixel for each unit of the drawing bounds, rounded up so that a fraction is not cut off:
    // a width of 40.5 would need 41 pixels.
    EXPECT_EQ(png.size(), QSize(int(std::ceil(drawing.width())), int(std::ceil(drawing.height()))));
    EXPECT_FALSE(QImage::fromData(
        xclip({ QStringLiteral("-t"), QStringLiteral("image/tiff"), QStringLiteral("-o") }).value_or(""),
        "TIFF")
                     .isNull());
    EXPECT_FALSE(
        xclip({ QStringLiteral("-t"), QStringLiteral("application/x-quom-print-line"), QStringLiteral("-o") })
            .value_or("")
            .isEmpty());

    // xclip's PNG pastes as an image.
    QImage picture(24, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(xclipSets(QStringLiteral("image/png"), testing_support::encodedImage(picture, "PNG")));
    qsizetype count = scene.layer().size();
    scene.view.paste();
    ASSERT_EQ(scene.layer().size(), count + 1);
    // The count alone proves little, since pasting our own rectangle would also add one graphic.
    // The type shows that xclip's picture arrived.
    EXPECT_NE(dynamic_cast<RBImage*>(scene.layer().front().get()), nullptr);

    // A local picture's file URL pastes as an image of that file.
    const QString path = scene.folder.filePath(QStringLiteral("local.png"));
    ASSERT_TRUE(picture.save(path, "PNG"));
    // The text/uri-list format ends each line with CR LF and takes the URL in its encoded form.
    ASSERT_TRUE(xclipSets(QStringLiteral("text/uri-list"), QUrl::fromLocalFile(path).toEncoded() + "\r\n"));
    count = scene.layer().size();
    scene.view.paste();
    ASSERT_EQ(scene.layer().size(), count + 1);
    EXPECT_EQ(scene.layer().front()->imageFilePathOfType(0), path);

    // Plain text pastes as nothing.
    ASSERT_TRUE(xclipSets(QStringLiteral("UTF8_STRING"), "just words"));
    count = scene.layer().size();
    scene.view.paste();
    EXPECT_EQ(scene.layer().size(), count);
}

TEST(XClipboard, OtherProgramsReadOurCopyAndWePasteTheirPicturesButNotTheirText)
{
    // This branch also keeps the child from starting a child of its own.
    if (qEnvironmentVariableIsSet(kInsideXvfb)) {
        checkWithXclip();
        return;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("xauth")).isEmpty())
        GTEST_SKIP() << "needs xvfb-run, xauth and xclip";

    QProcess child;
    // The child's environment is replaced as a whole, so it starts from the current one to keep
    // PATH and the rest.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kInsideXvfb), QStringLiteral("1"));
    environment.insert(QStringLiteral("SUITE_TEST_QPA_PLATFORM"), QStringLiteral("xcb"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // With -a xvfb-run looks for a free server number, so parallel runs do not collide. The filter
    // spells out this test's name and has to change with it.
    child.start(QStringLiteral("xvfb-run"),
        { QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 800x600x24"),
            QCoreApplication::applicationFilePath(),
            QStringLiteral("--gtest_filter=XClipboard."
                           "OtherProgramsReadOurCopyAndWePasteTheirPicturesButNotTheirText") });
    ASSERT_TRUE(child.waitForStarted(kXclipTimeoutMs));
    if (!child.waitForFinished(kChildTimeoutMs)) {
        child.kill();
        child.waitForFinished(1000);
        FAIL() << "the run under xvfb-run did not end: " << child.readAll().constData();
    }
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.constData();
    // The exit code is 0 as well when the filter matches nothing or the test is skipped, so the
    // summary must show one test passed.
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.constData();
}

} // namespace
