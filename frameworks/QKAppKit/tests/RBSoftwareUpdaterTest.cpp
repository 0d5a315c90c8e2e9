/*
 * Checks the major-version rule along the way a controller would use it: a fake updater reports a
 * version to a recording delegate, and the recorded string is compared with the own version. A
 * second test checks that the shipped updater reports no update and has no service.
 */
#include "frameworks/QKAppKit/RBSoftwareUpdater.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct Delegate : RBSoftwareUpdaterDelegate {
    void updaterDidFindValidUpdate(RBSoftwareUpdater*, const QString& version) override { found.append(version); }
    void updaterDidNotFindUpdate(RBSoftwareUpdater*) override { ++notFound; }
    QStringList found;
    int notFound = 0;
};

// Reports the version it is given, as a real service would.
class FakeUpdater : public RBSoftwareUpdater {
public:
    explicit FakeUpdater(QString version)
        : _version(std::move(version))
    {
    }
    void checkForUpdateInformation() override
    {
        // An empty version stands for no update. The delegate is used without a null check, so
        // setDelegate() must come before this call.
        if (_version.isEmpty())
            delegate()->updaterDidNotFindUpdate(this);
        else
            delegate()->updaterDidFindValidUpdate(this, _version);
    }
    void checkForUpdates() override { }
    void checkForUpdatesInBackground() override { }

private:
    QString _version;
};

} // namespace

TEST(SoftwareUpdater, OnlyAGreaterFirstComponentIsANewMajorVersion)
{
    // Components compare as numbers, so 10 is above 9 although it sorts first as text. Spaces
    // around the number are ignored, and "beta" counts as 0.
    const struct {
        const char* own;
        const char* update;
        bool major;
    } cases[] = {
        { "9.2", "10.0.1", true },
        { "9.2", "9.3", false },
        { "9.2", "9", false },
        { "10", "9.9.9", false },
        { "9.2", " 11 ", true },
        { "9.2", "beta", false },
        { "", "1.0", true },
    };
    for (const auto& c : cases) {
        Delegate delegate;
        FakeUpdater updater(QString::fromLatin1(c.update));
        updater.setDelegate(&delegate);
        updater.checkForUpdateInformation();
        // Each case has its own delegate, so exactly one version is expected; the assertion also
        // stops the test before first() could run on an empty list.
        ASSERT_EQ(delegate.found.size(), 1);
        EXPECT_EQ(RBSoftwareUpdater::isNewMajorVersion(QString::fromLatin1(c.own), delegate.found.first()), c.major)
            << c.own << " -> " << c.update;
    }
}

TEST(SoftwareUpdater, TheShippedUpdaterFindsNothingAndHasNoService)
{
    const auto shipped = RBSoftwareUpdater::makeShippedUpdater();
    Delegate delegate;
    shipped->setDelegate(&delegate);
    shipped->checkForUpdateInformation();
    // The shipped updater answers within the call, so the count can be read right away.
    EXPECT_EQ(delegate.notFound, 1);
    EXPECT_TRUE(delegate.found.isEmpty());
    EXPECT_FALSE(shipped->hasUpdateService());
}
