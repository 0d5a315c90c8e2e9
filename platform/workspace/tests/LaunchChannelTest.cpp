/*
 * Tests the channel through which a second launch passes its paths or addresses to the process
 * already serving. Message decoding is checked directly on bytes. The other tests listen on a
 * named channel and send from a second thread, while the test's own thread runs the loop that
 * delivers the message to the handler. Each test uses its own channel name so that none meets
 * another's socket.
 */
#include "platform/workspace/LaunchChannel.h"

#include "platform/foundation/RunLoop.h"

#include <QFile>

#include <gmock/gmock.h>

#include <future>
#include <thread>

using platform::LaunchChannel;
using testing::ElementsAre;

namespace {

// Builds a message as the decoder expects it: every path is followed by a zero byte, the last one
// too. An empty path therefore shows up as two zero bytes in a row.
QByteArray body(std::initializer_list<QByteArray> paths)
{
    QByteArray bytes;
    for (const QByteArray& path : paths)
        bytes += path + '\0';
    return bytes;
}

TEST(LaunchChannel, MessagesHoldOnlyBoundedAbsolutePaths)
{
    // Paths come back cleaned, so /tmp/x/../Kit.vellumark arrives as /tmp/Kit.vellumark.
    EXPECT_THAT(*LaunchChannel::decodeMessage(body({ "/home/a/Card.quomlb", "/tmp/x/../Kit.vellumark" })),
        ElementsAre("/home/a/Card.quomlb", "/tmp/Kit.vellumark"));
    // An empty message is valid and gives an empty list, which differs from the refusals below.
    EXPECT_TRUE(LaunchChannel::decodeMessage({})->isEmpty());

    QByteArray tooMany;
    // The loop includes the limit itself, which makes exactly one path too many.
    for (int i = 0; i <= LaunchChannel::maximumPathCount; ++i)
        tooMany += "/p" + QByteArray::number(i) + '\0';
    // One bad path refuses the whole message, even after a good one such as /ok. The long path is
    // a slash plus the maximum number of letters, so it is one byte over the limit.
    const struct {
        const char* what;
        QByteArray body;
    } refused[] = {
        { "relative path", body({ "/ok", "Card.quomlb" }) },
        { "empty path", body({ "/ok", "" }) },
        { "no terminator", QByteArray("/ok") },
        { "not UTF-8", body({ "/bad\xff" }) },
        { "path too long", body({ "/" + QByteArray(LaunchChannel::maximumPathLength, 'a') }) },
        { "too many paths", tooMany },
    };
    for (const auto& c : refused)
        EXPECT_FALSE(LaunchChannel::decodeMessage(c.body)) << c.what;
}

TEST(LaunchChannel, AddressesTravelOnlyForTheNamedSchemes)
{
    const QStringList schemes { "daymora", "webcal" };
    // Schemes match in any letter case, and an address keeps its spelling. Paths may be mixed in
    // and are still cleaned: /a/../b.vcf becomes /b.vcf.
    EXPECT_THAT(*LaunchChannel::decodeMessage(body({ "daymora:event?id=1", "/a/../b.vcf", "WebCal://h/c.ics" }), schemes),
        ElementsAre("daymora:event?id=1", "/b.vcf", "WebCal://h/c.ics"));
    // The first case is an address that would pass with the schemes above; with none named, only
    // paths are accepted.
    const struct {
        const char* what;
        QByteArray body;
        QStringList schemes;
    } refused[] = {
        { "no schemes named", body({ "daymora:event" }), {} },
        { "another scheme", body({ "mailto:a@b" }), schemes },
        { "a line break", body({ "webcal://h/\nc.ics" }), schemes },
        { "no scheme name", body({ ":daymora" }), schemes },
        { "address too long", body({ "webcal:" + QByteArray(LaunchChannel::maximumPathLength, 'a') }), schemes },
    };
    for (const auto& c : refused)
        EXPECT_FALSE(LaunchChannel::decodeMessage(c.body, c.schemes)) << c.what;

    LaunchChannel first(QStringLiteral("AddressChannelTest"));
    // The listening side decides which schemes it takes; the sender names none.
    first.setAddressSchemes(schemes);
    ASSERT_TRUE(first.listen());
    std::vector<QStringList> received;
    first.setPathsHandler([&](const QStringList& paths) { received.push_back(paths); });
    // The sender needs an answer, and the answer needs this thread's run loop, so sending from
    // this thread could not complete.
    auto sent = std::async(std::launch::async, [] {
        return LaunchChannel::sendPaths(QStringLiteral("AddressChannelTest"), { "webcal://host/cal.ics" });
    });
    ASSERT_TRUE(platform::runUntil([&] { return !received.empty(); }, 10));
    EXPECT_THAT(received, ElementsAre(QStringList { "webcal://host/cal.ics" }));
    EXPECT_TRUE(sent.get());
}

TEST(LaunchChannel, SecondLaunchHandsItsPathsToTheFirst)
{
    LaunchChannel first(QStringLiteral("ChannelTest"));
    ASSERT_TRUE(first.listen());
    std::vector<QStringList> received;
    first.setPathsHandler([&](const QStringList& paths) { received.push_back(paths); });

    LaunchChannel second(QStringLiteral("ChannelTest"));
    platform::Error error;
    // The first channel is still alive and holds the name, even though both are in the same
    // process.
    EXPECT_FALSE(second.listen(&error)) << "one process serves";
    EXPECT_FALSE(error.localizedDescription().isEmpty());

    auto sent = std::async(std::launch::async,
        [] { return LaunchChannel::sendPaths(QStringLiteral("ChannelTest"), { "/home/a/Party.quomlb" }); });
    ASSERT_TRUE(platform::runUntil([&] { return !received.empty(); }, 10));
    EXPECT_THAT(received, ElementsAre(QStringList { "/home/a/Party.quomlb" }));
    EXPECT_TRUE(sent.get());
}

TEST(LaunchChannel, NobodyServingMeansTheLaunchGoesOnItself)
{
    // The false result tells the caller that nobody took the paths and it has to open them itself.
    EXPECT_FALSE(LaunchChannel::sendPaths(QStringLiteral("NobodyServes"), { "/a" }));
}

TEST(LaunchChannel, SocketLeftByAnEndedProcessIsReplaced)
{
    const QString path = LaunchChannel::socketPath(QStringLiteral("Stale"));
    {
        // A plain file at the socket's path plays the leftover. Nobody answers behind it, so
        // listening must clear it away and not take the name as in use.
        QFile stale(path);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    }
    LaunchChannel channel(QStringLiteral("Stale"));
    EXPECT_TRUE(channel.listen());
}

TEST(LaunchChannel, MalformedRequestIsDroppedAndTheSenderNotAnswered)
{
    LaunchChannel first(QStringLiteral("Malformed"));
    ASSERT_TRUE(first.listen());
    int calls = 0;
    first.setPathsHandler([&](const QStringList&) { ++calls; });
    auto sent = std::async(std::launch::async,
        [] { return LaunchChannel::sendPaths(QStringLiteral("Malformed"), { "relative/path" }); });
    // Waiting on the future directly would block the loop that has to read the request. Short
    // turns of the loop alternate with a look at whether the sender is done.
    while (sent.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        platform::runUntil(0.01);
    // The sender learns of the refusal by a false result, and the handler is never called.
    EXPECT_FALSE(sent.get());
    EXPECT_EQ(calls, 0);
}

} // namespace
