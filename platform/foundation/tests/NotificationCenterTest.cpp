/*
 * Tests which observers a notification reaches, in what order, and what happens when registrations
 * change while one is being delivered. Most tests use a center of their own and let handlers
 * append labels to a list, which is then compared. The last one uses the shared default center
 * through an observer object that unregisters on destruction.
 */
#include "platform/foundation/NotificationCenter.h"

#include <gmock/gmock.h>

using platform::Notification;
using platform::NotificationCenter;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// Posters are told apart by address; the values play no part.
const int posterA = 1;
const int posterB = 2;

struct FilterCase {
    QString name;
    const void* object;
    std::vector<QString> expected; // observers called, in order
};

TEST(NotificationCenter, DeliversByNameAndPosterInOrderOfRegistration)
{
    NotificationCenter center;
    std::vector<QString> calls;
    // The label is copied into the returned handler because the parameter ends with the call. The
    // list is held by reference and must outlive the posts.
    const auto record
        = [&](const QString& who) { return [&calls, who](const Notification&) { calls.push_back(who); }; };
    int observer = 0;
    // An empty name matches any name and a null poster any poster.
    center.addObserver(&observer, "", nullptr, record("any"));
    center.addObserver(&observer, "N", &posterA, record("N from A"));
    center.addObserver(&observer, "N", nullptr, record("N from anyone"));
    center.addObserver(&observer, "", &posterA, record("anything from A"));

    // A null poster in a post is not a wildcard: the last row reaches the one observer that asked
    // for neither a name nor a poster.
    const std::vector<FilterCase> cases = {
        { "N", &posterA, { "any", "N from A", "N from anyone", "anything from A" } },
        { "N", &posterB, { "any", "N from anyone" } },
        { "M", &posterA, { "any", "anything from A" } },
        { "M", nullptr, { "any" } },
    };
    for (const FilterCase& c : cases) {
        calls.clear();
        center.postNotification(c.name, c.object);
        EXPECT_THAT(calls, ElementsAreArray(c.expected)) << c.name.toStdString();
    }
}

TEST(NotificationCenter, PassesNameObjectAndUserInfo)
{
    NotificationCenter center;
    Notification seen;
    int observer = 0;
    center.addObserver(&observer, "N", nullptr, [&](const Notification& n) { seen = n; });
    center.postNotification("N", &posterA, { { "key", 5 } });
    EXPECT_EQ(seen.name, "N");
    EXPECT_EQ(seen.object, &posterA);
    EXPECT_EQ(seen.userInfo.value("key").toInt(), 5);
}

TEST(NotificationCenter, RemovalDuringDeliveryStopsFurtherCalls)
{
    NotificationCenter center;
    int first = 0, second = 0, third = 0;
    std::vector<std::string> calls;
    // Captured strings make a use of a destroyed handler visible to the address sanitizer.
    center.addObserver(&first, "N", nullptr, [&, tag = std::string("first")](const Notification&) {
        // The tag is used before the handler removes its own registration.
        calls.push_back(tag);
        center.removeObserver(&first);
        center.removeObserver(&second);
    });
    center.addObserver(&second, "N", nullptr,
        [&, tag = std::string("second")](const Notification&) { calls.push_back(tag); });
    center.addObserver(
        &third, "N", nullptr, [&, tag = std::string("third")](const Notification&) { calls.push_back(tag); });
    // In the first post the first handler runs and removes itself and the second, so the third
    // follows directly. The second post reaches the third alone, giving first, third, third.
    center.postNotification("N");
    center.postNotification("N");
    EXPECT_THAT(calls, ElementsAre("first", "third", "third"));
}

TEST(NotificationCenter, ObserverAddedDuringDeliveryWaitsForTheNextNotification)
{
    NotificationCenter center;
    int observer = 0, late = 0;
    int lateCalls = 0;
    // The handler replaces itself with a new observer while the post is still running. The
    // newcomer must miss this post and get the next one.
    center.addObserver(&observer, "N", nullptr, [&](const Notification&) {
        center.removeObserver(&observer);
        center.addObserver(&late, "N", nullptr, [&](const Notification&) { ++lateCalls; });
    });
    center.postNotification("N");
    EXPECT_EQ(lateCalls, 0);
    center.postNotification("N");
    EXPECT_EQ(lateCalls, 1);
}

TEST(NotificationCenter, RemovalByNameAndPosterLeavesOtherRegistrations)
{
    struct Case {
        QString name;
        const void* object;
        std::vector<QString> remaining;
    };
    // In a removal, an empty name or null poster again stands for any. Removing "N" for any poster
    // takes both N registrations and leaves M; removing any name for the first poster leaves "N
    // from B".
    const std::vector<Case> cases = {
        { "N", nullptr, { "M from A" } },
        { "", &posterA, { "N from B" } },
        { "N", &posterA, { "N from B", "M from A" } },
    };
    for (const Case& c : cases) {
        NotificationCenter center;
        std::vector<QString> calls;
        int observer = 0, other = 0;
        const auto record = [&](const QString& who) {
            return [&calls, who](const Notification&) { calls.push_back(who); };
        };
        center.addObserver(&observer, "N", &posterA, record("N from A"));
        center.addObserver(&observer, "N", &posterB, record("N from B"));
        center.addObserver(&observer, "M", &posterA, record("M from A"));
        center.addObserver(&other, "N", &posterA, record("other"));
        center.removeObserver(&observer, c.name, c.object);
        // The second observer shares a name and poster with the first. Removing it entirely keeps
        // its label out of the list, so what remains belongs to the first.
        center.removeObserver(&other);
        center.postNotification("N", &posterA);
        center.postNotification("N", &posterB);
        center.postNotification("M", &posterA);
        EXPECT_THAT(calls, ElementsAreArray(c.remaining)) << c.name.toStdString();
    }
}

TEST(NotificationCenter, ScopedObserverStopsWhenDestroyed)
{
    // The counter is declared outside the block, so it outlives the observer whose handler refers
    // to it.
    int calls = 0;
    {
        platform::ScopedObserver observer;
        observer.observe("ScopedObserverTest", nullptr, [&](const Notification&) { ++calls; });
        NotificationCenter::defaultCenter().postNotification("ScopedObserverTest");
    }
    // The observer ended with the block above, so this post must not raise the count.
    NotificationCenter::defaultCenter().postNotification("ScopedObserverTest");
    EXPECT_EQ(calls, 1);
}

} // namespace
