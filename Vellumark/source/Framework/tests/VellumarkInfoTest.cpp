/*
 * Checks a kit record: what a new one writes, how reading a dictionary replaces its values, and
 * how the saved template and copies behave. props() yields a map only when the kit has a name, so
 * tests that compare maps set one first. The identifier follows three rules: reading keeps the
 * current one only if the dictionary has none, loading a template keeps the record's own, and
 * copying carries it over. The template lives in the standard user defaults, which the tests
 * share, so the fixture removes it around each test.
 */
#include "Vellumark/source/Framework/VellumarkInfo.h"
#include "Vellumark/source/Framework/VellumarkConstants.h"

#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

namespace {

class VellumarkInfoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Removes a template left behind by an earlier run, which would otherwise be loaded by the
        // test that expects none.
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(DefaultKitInfo);
    }
    void TearDown() override
    {
        // TearDown() also runs after a failed ASSERT, so a test that stops halfway does not leave
        // its template behind.
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(DefaultKitInfo);
    }
};

TEST_F(VellumarkInfoTest, NewRecordWithOnlyANameWritesTheDefaults)
{
    VellumarkInfo info;
    info.setName(QStringLiteral("Autumn"));
    const std::optional<QVariantMap> props = info.props();
    ASSERT_TRUE(props);

    EXPECT_EQ(props->value(QStringLiteral("UUID")).toString(), info.UUID());
    EXPECT_FALSE(info.UUID().isEmpty());
    // The stored values are compared with literal text, so changing the value behind a constant
    // makes the test fail.
    EXPECT_EQ(props->value(VKKitType).toString(), QStringLiteral("VKCompleteKitType"));
    EXPECT_EQ(props->value(VKKitSize).toString(), QStringLiteral("VK12x12KitSize"));
    EXPECT_EQ(props->value(VKName).toString(), QStringLiteral("Autumn"));
    EXPECT_FALSE(props->contains(VKDescription));
    EXPECT_FALSE(props->contains(VKTags));
    // An absent key would also give an empty map here, so this does not tell an empty designer
    // from a missing one.
    EXPECT_TRUE(props->value(VKDesigner).toMap().isEmpty());
    EXPECT_TRUE(props->value(VKOwner).toMap().isEmpty());
    const QVariantMap license = props->value(VKLicense).toMap();
    EXPECT_EQ(license.value(VKLicenseType).toString(), QStringLiteral("VKCommercialLicense"));
    EXPECT_EQ(license.value(VKLicenseManufacturerSuggestedRetailPrice).toDouble(), 0.0);
    EXPECT_TRUE(license.contains(VKLicenseManufacturerSuggestedRetailPrice));
    EXPECT_EQ(license.value(VKLicenseRetailPriceCurrency).toString(), QStringLiteral("USD"));
    EXPECT_EQ(license.size(), 3);
    // For the same reason the key is checked before the list: an empty release history is written,
    // unlike empty tags.
    ASSERT_TRUE(props->contains(VKReleaseHistory));
    EXPECT_TRUE(props->value(VKReleaseHistory).toList().isEmpty());
}

TEST_F(VellumarkInfoTest, KitWithoutNameCannotBeWritten)
{
    EXPECT_FALSE(VellumarkInfo().props());
}

TEST_F(VellumarkInfoTest, ReadingKeepsTheIdentifierOnlyWhenAbsentAndClearsEverythingElse)
{
    VellumarkInfo info;
    const QString identifier = info.UUID();
    info.setDescription(QStringLiteral("old"));
    // Reading does not merge. The kit type and licence type that a new record starts with become
    // null, as neither is in this dictionary.
    info.takeValuesFromDictionary({ { VKName, QStringLiteral("Kit") }, { VKObjects, QVariantList() } });
    EXPECT_EQ(info.UUID(), identifier);
    EXPECT_TRUE(info.kitType().isNull());
    EXPECT_TRUE(info.licenseType().isNull());
    EXPECT_FALSE(info.suggestedRetailPrice());
    EXPECT_TRUE(info.description().isNull());
    EXPECT_EQ(info.name(), QStringLiteral("Kit"));

    // The second reading goes into the same record, so the name "Kit" from the first must
    // disappear. VKName inside the designer map is the designer's name and must not be taken for
    // the kit's.
    info.takeValuesFromDictionary({ { QStringLiteral("UUID"), QStringLiteral("ABC") },
        { VKDesigner, QVariantMap { { VKName, QStringLiteral("Ann") } } },
        { VKLicense, QVariantMap { { VKLicenseManufacturerSuggestedRetailPrice, 3.5 } } } });
    EXPECT_EQ(info.UUID(), QStringLiteral("ABC"));
    EXPECT_EQ(info.designerName(), QStringLiteral("Ann"));
    EXPECT_EQ(info.suggestedRetailPrice(), 3.5);
    EXPECT_TRUE(info.name().isNull());
}

TEST_F(VellumarkInfoTest, ValuesOfTheWrongKindCountAsAbsent)
{
    VellumarkInfo info;
    // QVariant could turn 12 into "12" and "9" into 9.0, but reading checks the kind and does not
    // convert. In lists only the unfit elements are dropped: the tags keep "a" and "b" in order,
    // and the releases keep the one map.
    info.takeValuesFromDictionary(
        { { VKName, 12 }, { VKTags, QVariantList { QStringLiteral("a"), 3, QStringLiteral("b") } },
            { VKDesigner, QStringLiteral("not a dictionary") },
            { VKLicense, QVariantMap { { VKLicenseManufacturerSuggestedRetailPrice, QStringLiteral("9") } } },
            { VKReleaseHistory,
                QVariantList { QStringLiteral("x"), QVariantMap { { VKReleaseVersion, "2" } } } } });
    EXPECT_TRUE(info.name().isNull());
    EXPECT_EQ(info.tags(), (QStringList { QStringLiteral("a"), QStringLiteral("b") }));
    EXPECT_TRUE(info.designerName().isNull());
    EXPECT_FALSE(info.suggestedRetailPrice());
    ASSERT_EQ(info.releases().size(), 1);
    EXPECT_EQ(info.releases().first().value(VKReleaseVersion).toString(), QStringLiteral("2"));
}

TEST_F(VellumarkInfoTest, DescriptionIsTheKitsText)
{
    VellumarkInfo info;
    EXPECT_TRUE(info.description().isNull());
    info.setDescription(QStringLiteral("Warm colours"));
    EXPECT_EQ(info.description(), QStringLiteral("Warm colours"));
}

TEST_F(VellumarkInfoTest, TemplateKeepsOwnIdentifierAndDropsAZeroPrice)
{
    // The saved price goes into the template and the loaded one is expected back: 0.0 comes back
    // as no price at all, while 4.5 stays 4.5.
    struct Case {
        std::optional<double> saved;
        std::optional<double> loaded;
    };
    for (const Case& c : { Case { 0.0, std::nullopt }, Case { 4.5, 4.5 } }) {
        VellumarkInfo source;
        source.setName(QStringLiteral("Template"));
        source.setDesignerName(QStringLiteral("Ann"));
        source.setSuggestedRetailPrice(c.saved);
        source.releases().append({ { VKReleaseVersion, QStringLiteral("1.0") } });
        // The second round replaces the template of the first, as both use the same defaults
        // entry.
        source.saveDefaults();

        VellumarkInfo loaded;
        // The identifier is noted before loading, because every other value checked below comes
        // from the template.
        const QString identifier = loaded.UUID();
        loaded.loadDefaults();
        EXPECT_EQ(loaded.UUID(), identifier);
        EXPECT_EQ(loaded.suggestedRetailPrice(), c.loaded);
        EXPECT_EQ(loaded.designerName(), QStringLiteral("Ann"));
        EXPECT_EQ(loaded.name(), QStringLiteral("Template"));
        EXPECT_EQ(loaded.releases().size(), 1);
    }
}

TEST_F(VellumarkInfoTest, LoadingWithoutTemplateChangesNothing)
{
    VellumarkInfo info;
    // Without a name props() would be empty both times, and the comparison below would hold
    // without proving anything.
    info.setName(QStringLiteral("Mine"));
    const std::optional<QVariantMap> before = info.props();
    info.loadDefaults();
    EXPECT_EQ(info.props(), before);
}

TEST_F(VellumarkInfoTest, CopyHasTheSameIdentifierAndItsOwnReleases)
{
    VellumarkInfo source;
    source.setName(QStringLiteral("Kit"));
    source.releases().append({ { VKReleaseSummary, QStringLiteral("first") } });
    const std::shared_ptr<VellumarkInfo> copy = source.copy();
    EXPECT_EQ(copy->UUID(), source.UUID());
    EXPECT_EQ(copy->props(), source.props());
    // releases() gives access to the record's own list, so this edit would show up in the source
    // if the two shared it.
    copy->releases()[0].insert(VKReleaseSummary, QStringLiteral("changed"));
    EXPECT_EQ(source.releases()[0].value(VKReleaseSummary).toString(), QStringLiteral("first"));
}

} // namespace
