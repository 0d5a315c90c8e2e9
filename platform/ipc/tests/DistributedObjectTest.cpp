/*
 * Runs look-ups, calls and name registration against an echo object served by a separate process.
 * The fixture makes sure of a bus first, so that the child inherits its address, and kills a child
 * that is still running after each test. A test calls serve() to start the child, then reaches it
 * through a proxy. Notices such as a lost server or a name that appears are awaited by running the
 * loop.
 */
#include "platform/foundation/RunLoop.h"
#include "platform/ipc/DistributedObjectProxy.h"
#include "platform/ipc/DistributedObjectServer.h"
#include "platform/ipc/PrivateSessionBus.h"

#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace platform;

namespace {

const QString echoInterface = QStringLiteral("com.varimel.Echo");

const PrivateSessionBus& bus()
{
    static const PrivateSessionBus instance;
    return instance;
}

// Each test gets a fresh fixture and so its own child process, while the bus is shared. The tests
// use different object names, so a name from an earlier test cannot answer a later one.
class DistributedObject : public testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(bus().address().isEmpty()); }
    void TearDown() override
    {
        if (_server.state() != QProcess::NotRunning) {
            _server.kill();
            _server.waitForFinished();
        }
    }
    // The child prints "served" only after it has registered its name, so once this line is read a
    // look-up can find it.
    void serve(const QString& name)
    {
        _server.start(QStringLiteral(SERVED_ECHO), { name });
        ASSERT_TRUE(_server.waitForReadyRead(10000));
        ASSERT_EQ(_server.readAll().trimmed(), "served");
    }
    QProcess _server;
};

TEST_F(DistributedObject, AServedObjectIsCalledByNameAndItsDepartureNoticed)
{
    EXPECT_FALSE(DistributedObjectProxy::lookUp(QStringLiteral("EchoA"), echoInterface));
    serve(QStringLiteral("EchoA"));
    const auto proxy = DistributedObjectProxy::lookUp(QStringLiteral("EchoA"), echoInterface);
    ASSERT_TRUE(proxy);
    EXPECT_EQ(proxy->call(QStringLiteral("echo"), { QStringLiteral("ATDT123;") }).toString(), "ATDT123;");
    Error error;
    EXPECT_FALSE(proxy->call(QStringLiteral("missing"), {}, &error).isValid());
    EXPECT_FALSE(error.isNull());

    // The spy must be in place before "quit" is called, or the signal could be missed.
    QSignalSpy invalidated(proxy.get(), &DistributedObjectProxy::invalidated);
    proxy->call(QStringLiteral("quit"));
    ASSERT_TRUE(_server.waitForFinished(10000));
    // The process has ended by now, but the proxy learns of it through the event loop, which has
    // to run first.
    EXPECT_TRUE(runUntil([&] { return invalidated.count() == 1; }, 10));
    EXPECT_FALSE(proxy->isValid());
    EXPECT_FALSE(proxy->call(QStringLiteral("echo"), { QStringLiteral("x") }).isValid());
}

TEST_F(DistributedObject, AWaitedNameIsFoundWhenItAppearsWithoutBlocking)
{
    QObject context;
    std::unique_ptr<DistributedObjectProxy> found;
    bool done = false;
    DistributedObjectProxy::lookUpWhenServed(QStringLiteral("EchoB"), echoInterface, 20, &context,
        [&](std::unique_ptr<DistributedObjectProxy> proxy) {
            done = true;
            // Moving the proxy out keeps it alive after the callback returns, for the call made
            // below.
            found = std::move(proxy);
        });
    EXPECT_FALSE(done) << "the look-up returns before the name is served";
    serve(QStringLiteral("EchoB"));
    ASSERT_TRUE(runUntil([&] { return done; }, 10));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->call(QStringLiteral("echo"), { QStringLiteral("hi") }).toString(), "hi");
}

TEST_F(DistributedObject, AWaitForANameThatNeverComesEndsEmpty)
{
    QObject context;
    bool done = false;
    bool empty = false;
    DistributedObjectProxy::lookUpWhenServed(QStringLiteral("EchoNever"), echoInterface, 0.2, &context,
        [&](std::unique_ptr<DistributedObjectProxy> proxy) {
            done = true;
            // Giving up also runs the callback, with a null proxy, so done and empty together tell
            // a finished wait from one that never reported.
            empty = !proxy;
        });
    EXPECT_TRUE(runUntil([&] { return done; }, 10));
    EXPECT_TRUE(empty);
}

TEST_F(DistributedObject, ANameHeldByAnotherProcessIsNotTaken)
{
    serve(QStringLiteral("EchoC"));
    DistributedObjectServer second(QStringLiteral("EchoC"), echoInterface, QStringLiteral("<node/>"));
    Error error;
    EXPECT_FALSE(second.registerName(&error));
    EXPECT_EQ(error.domain(), DistributedObjectsErrorDomain);
    // The counterpart: a free name can be registered by this very process and is then found. The
    // bare node description is enough, as no method is called.
    DistributedObjectServer own(QStringLiteral("EchoD"), echoInterface, QStringLiteral("<node/>"));
    EXPECT_TRUE(own.registerName());
    EXPECT_TRUE(DistributedObjectProxy::lookUp(QStringLiteral("EchoD"), echoInterface));
}

} // namespace
