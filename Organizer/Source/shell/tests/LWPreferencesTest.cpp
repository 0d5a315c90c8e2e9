// The settings object: the defaults a fresh domain receives, the completion
// of stored block entries, window-state padding, phone formats by country and
// the calendar-theme rules.
#include "DaymoraTestSupport.h"

#include "Organizer/Source/calendar-exchange/LWCalendarTheme.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

namespace {

// Tests change settings through LWPreferences and mostly read them back from the raw store
// returned here, so they check the stored keys as well as the accessors. Both objects are shared
// by the whole process, so the fixture empties the settings domain around every test and writes
// the defaults again. It also collects the names of posted notifications in order, and tests clear
// that list just before the step whose notifications they compare. Two helpers pick block entries
// apart by kind.
platform::UserDefaults& store()
{
    return platform::UserDefaults::standardUserDefaults();
}

// Holds the names of the notifications posted while a test runs. The observer is registered under
// the fixture's own address, which is also what removes it again.
class LWPreferencesTest : public testing::Test {
protected:
    void SetUp() override
    {
        daymora_testing::useDaymoraResources();
        // The domain is emptied before the defaults are set up, because setup completes stored
        // blocks instead of replacing them. Entries left by another test would survive it.
        daymora_testing::emptySettingsDomain();
        preferences().setupDefaultDefaults();
        platform::NotificationCenter::defaultCenter().addObserver(
            this, {}, nullptr, [this](const platform::Notification& note) {
                // The observer is not tied to one name, so the store's own change notification is
                // dropped here. Otherwise it would get into the exact lists that the tests
                // compare.
                if (note.name != platform::UserDefaultsDidChangeNotification)
                    posted.append(note.name);
            });
    }
    void TearDown() override
    {
        // The handler captures this fixture, so it must be gone before the fixture is destroyed.
        // Removing it first also keeps the clean-up below from reaching it.
        platform::NotificationCenter::defaultCenter().removeObserver(this);
        daymora_testing::emptySettingsDomain();
    }
    static LWPreferences& preferences() { return LWPreferences::sharedPreferences(); }
    QStringList posted;
};

// Keeps the order of the entries, so callers can check position and content together. An entry
// without an ID would read as kind 0, which is also a real kind.
QList<qint64> blockKinds(const QVariantList& entries)
{
    QList<qint64> kinds;
    for (const QVariant& entry : entries)
        kinds.append(entry.toMap().value(LWBlockIDKey).toLongLong());
    return kinds;
}

// Returns the first entry of the kind, or an empty map when there is none. Every flag of an empty
// map reads as false, so an expected false alone does not prove that the entry exists.
QVariantMap blockOfKind(const QVariantList& entries, qint64 kind)
{
    for (const QVariant& entry : entries) {
        if (entry.toMap().value(LWBlockIDKey).toLongLong() == kind)
            return entry.toMap();
    }
    return {};
}

TEST_F(LWPreferencesTest, AFreshDomainHoldsEveryDefault)
{
    const struct {
        const char* key;
        QVariant value;
    } defaults[] = {
        { "AutocompleteEnabled", true },
        { "ContinuousSpellCheckingEnabled", false },
        { "LWBCVRNOAskBeforePresentingMultiResults", true },
        { "TabsLocatedAtTop", true },
        { "AlwaysShowTabBar", true },
        { "SelectNewTabsWhenCreated", true },
        { "SortByName", 1 },
        { "DefaultCountryFormat", "us" },
        { "AlphabetBarRequiredTabs", "ABCDEFGHIJKLMNOPQRSTUVWXYZ" },
        { "ThemeName", "Minimalist Card" },
        { "BlockViewMaxColumns", 3 },
        { "DefaultDialer", 2 },
        { "DefaultSMSSender", 1 },
        { "SPName", "modem" },
        { "ModemInitString", "AT&F;#CID=1" },
        { "IgnoreUSZipPlus4CodeForMaps", true },
        { "HistoryBlockSortColumn", "modified" },
        { "DayEndHour", 18 },
        { "HideTasksAfterCompletedDays", 7 },
        { "ListFontSize", 0 },
    };
    for (const auto& expected : defaults) {
        const QVariant stored = store().objectForKey(QString::fromLatin1(expected.key));
        // Checked before the comparison, because an invalid variant converts to an empty string
        // and would only show up as a confusing mismatch.
        ASSERT_TRUE(stored.isValid()) << expected.key;
        // Compared as text, so the integer type does not matter: 18 matches whether it is stored
        // as int or qint64. A flag must still be stored as a bool, since "1" is not "true".
        EXPECT_EQ(stored.toString(), expected.value.toString()) << expected.key;
    }
    // Setup must leave these keys without any value at all, not merely with an empty or false one.
    for (const char* absent :
        { "LWStartSearchAfterReturn", "NumberOfContactWinsVisibleAtStartup", "OrganizerWinStates",
            "AlwaysPlacePostalCodeFirst", "BTPhoneAddress", "CalendarCurrentThemeName" })
        EXPECT_FALSE(store().objectForKey(QString::fromLatin1(absent)).isValid()) << absent;
    EXPECT_EQ(preferences().nameTitles().size(), 51);
    EXPECT_EQ(preferences().nameTitles().first(), "Mr");
    EXPECT_EQ(preferences().nameTitles().last(), "President");
    EXPECT_EQ(preferences().nameSuffixes().size(), 61);
    const QStringList suffixes = preferences().nameSuffixes();
    // The set drops duplicates, so 61 members in the set and 61 in the list mean that no suffix is
    // repeated.
    EXPECT_EQ(QSet<QString>(suffixes.begin(), suffixes.end()).size(), 61) << "each suffix once";
    EXPECT_EQ(store().arrayForKey("WeekBusinessDaysOfWeek"), (QVariantList { 2, 3, 4, 5 }));
    EXPECT_EQ(preferences().streetAddressFilterKeywordsForMaps(),
        (QStringList { "Apartment", "Apt", "Suite", "Ste", "#", "Unit", "Dept", "Bldg" }));
    // The first US set with its extension forms.
    EXPECT_EQ(preferences().phoneFormats(),
        (QStringList { "(###) ###-####", "###-####", "(###) ###-#### x###", "(###) ###-#### x####",
            "###-#### x###", "###-#### x####" }));
    EXPECT_TRUE(posted.isEmpty()) << "writing the defaults posts nothing";
}

TEST_F(LWPreferencesTest, AFreshDomainListsTheBlocksWithTagsAndCustomBeforeNotes)
{
    const QVariantList blocks = preferences().blockDefaults();
    // The list is not in numeric order: kinds 9 and 10 stand before 8, and 11 comes last.
    EXPECT_EQ(blockKinds(blocks), (QList<qint64> { 0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 8, 11 }));
    // Empty labels mean that the entry must have no template key at all, which the contains check
    // below tells apart from an empty template.
    const struct {
        qint64 kind;
        bool alwaysShow;
        QVariant labels;
    } expected[] = {
        { 0, true, {} },
        { 1, true, QStringList { QKLabelWork, QKLabelHome } },
        { 2, true, QStringList { QKLabelWork, QKLabelHome, QKLabelMobile } },
        { 4, false, QStringList { QKLabelHomePage } },
        { 6, false, QStringList { QKLabelBirthdate } },
        { 7, false, QStringList { QKLabelSpouse } },
        { 8, false, {} },
        { 9, true, {} },
        { 10, false, QStringList { QKLabelBirthplace } },
        { 11, true, {} },
    };
    for (const auto& block : expected) {
        const QVariantMap entry = blockOfKind(blocks, block.kind);
        EXPECT_TRUE(entry.value(LWBlockActiveKey).toBool()) << block.kind;
        EXPECT_TRUE(entry.value(LWBlockExpandedKey).toBool()) << block.kind;
        // A missing key reads as false here, so false does not require the entry to carry the
        // flag.
        EXPECT_EQ(entry.value(LWBlockAlwaysShowKey).toBool(), block.alwaysShow) << block.kind;
        EXPECT_EQ(entry.contains(LWBlockLabelTemplateKey), block.labels.isValid()) << block.kind;
        if (block.labels.isValid())
            EXPECT_EQ(entry.value(LWBlockLabelTemplateKey).toStringList(), block.labels.toStringList())
                << block.kind;
    }
}

TEST_F(LWPreferencesTest, StoredBlocksKeepTheirOrderAndTemplatesWhileMissingKindsAreAppended)
{
    // Replaces the complete list that SetUp wrote, so the second setup call has something to
    // complete. Kind 3 carries an empty template, while kinds 8 and 1 have no template key.
    store().setObject(
        QVariantList {
            QVariantMap { { "ID", 3 }, { "Active", false }, { "LabelTemplate", QVariantList {} } },
            QVariantMap { { "ID", 8 }, { "Active", true } },
            QVariantMap { { "ID", 1 }, { "Active", true } },
        },
        "BlockDefaults");
    preferences().setupDefaultDefaults();
    const QVariantList blocks = preferences().blockDefaults();
    // The three stored kinds stay in front in their stored order. The nine missing ones follow in
    // the default order, here 0, 2, 4, 5, 6, 7, 9, 10, 11, which gives twelve again.
    EXPECT_EQ(blockKinds(blocks), (QList<qint64> { 3, 8, 1, 0, 2, 4, 5, 6, 7, 9, 10, 11 }));
    EXPECT_FALSE(blockOfKind(blocks, 3).value(LWBlockActiveKey).toBool());
    EXPECT_TRUE(blockOfKind(blocks, 3).value(LWBlockLabelTemplateKey).toList().isEmpty())
        << "an empty template the user made stays";
    EXPECT_EQ(blockOfKind(blocks, 1).value(LWBlockLabelTemplateKey).toStringList(),
        (QStringList { QKLabelWork, QKLabelHome }))
        << "a stored entry without a template gets its kind's";
}

TEST_F(LWPreferencesTest, WindowStatesArePaddedToTheirPosition)
{
    const QVariantList first { QVariantMap { { "CVCToUse", 0 } } };
    const QVariantList state { QVariantMap { { "CVCToUse", 1 } } };
    preferences().setWinControllerState(first, 0);
    // Only position 0 is filled so far, so storing at 3 has to put empty lists at 1 and 2. The
    // array then has four entries, and the state sits at its own index.
    preferences().setWinControllerState(state, 3);
    QVariantList states = store().arrayForKey("OrganizerWinStates");
    ASSERT_EQ(states.size(), 4);
    EXPECT_EQ(states.at(1), QVariant(QVariantList {}));
    EXPECT_EQ(states.at(2), QVariant(QVariantList {}));
    EXPECT_EQ(states.at(3).toList(), state);
    preferences().setWinControllerState(first, 4);
    preferences().setWinControllerState(state, 0);
    states = store().arrayForKey("OrganizerWinStates");
    ASSERT_EQ(states.size(), 5) << "the length appends, a smaller index replaces";
    EXPECT_EQ(states.at(0).toList(), state);
    EXPECT_EQ(states.at(4).toList(), first);
    // Five entries end at index 4, so 5 is just past the end and gives an invalid variant.
    EXPECT_FALSE(preferences().winControllerStateAtIndex(5).isValid());
    // Takes the whole array away, to check that reading a state copes with no stored list as well
    // as with a short one.
    daymora_testing::emptySettingsDomain();
    EXPECT_FALSE(preferences().winControllerStateAtIndex(0).isValid());
}

TEST_F(LWPreferencesTest, PhoneFormatsFollowTheCountry)
{
    // The size counts the formats after the country is set, extension forms included: "ca" gives
    // 6. The unknown "zz" leaves the list empty and turns custom formats on.
    const struct {
        const char* country;
        qsizetype firstSetSize;
        bool hasExtensions;
        bool custom;
    } countries[] = {
        { "ca", 6, true, false },
        { "gb", 3, false, false },
        { "de", 3, false, false },
        { "fr", 1, false, false },
        { "au", 3, false, false },
        { "jp", 3, false, false },
        { "zz", 0, false, true },
    };
    for (const auto& country : countries) {
        // Cleared for each country, so the comparison below demands exactly one pair of
        // notifications, in that order, for every change.
        posted.clear();
        preferences().setDefaultCountryFormat(QString::fromLatin1(country.country));
        EXPECT_EQ(preferences().phoneFormats().size(), country.firstSetSize) << country.country;
        // Searching the joined text for " x###" finds the x#### forms too, as they begin the same
        // way.
        EXPECT_EQ(preferences().phoneFormats().join(' ').contains(" x###"), country.hasExtensions)
            << country.country;
        EXPECT_EQ(preferences().usingCustomFormat(), country.custom) << country.country;
        EXPECT_EQ(posted, (QStringList { LWUIShouldUpdate, LWDefaultAddressFormatChangedNotification }))
            << country.country;
    }
}

TEST_F(LWPreferencesTest, TitlesAreAddedAsGivenAndEmptyOnesIgnored)
{
    preferences().addNameTitle({});
    EXPECT_EQ(preferences().nameTitles().size(), 51);
    preferences().addNameTitle("Mx");
    preferences().addNameTitle("Mx");
    // The 51 default titles occupy indexes 0 to 50, so mid(51) is what was added. Both copies of
    // "Mx" are there: adding does not look for duplicates.
    EXPECT_EQ(preferences().nameTitles().mid(51), (QStringList { "Mx", "Mx" }));
}

TEST_F(LWPreferencesTest, CalendarThemesKeepTheirBuiltInsAndTheCurrentName)
{
    const auto themes = preferences().calendarThemes();
    ASSERT_EQ(themes.size(), 2);
    EXPECT_EQ(themes.at(0)->name(), "Default");
    EXPECT_EQ(themes.at(1)->name(), "Print");
    EXPECT_TRUE(themes.at(1)->plistDictionary().size() > 1) << "the Print theme has its print settings";
    QStringList logged;
    // The handler writes to a local list, so the previous one is put back before the checks and
    // before that list goes out of scope.
    const auto previousLog
        = platform::setLogHandler([&](platform::LogLevel, const QString& text) { logged.append(text); });
    preferences().removeCalendarTheme(LWCalendarTheme("Print"));
    // The second argument is the name under which the theme was stored. Giving "Default" asks for
    // a rename of a built-in theme, which is refused and logged like the calls on either side.
    preferences().addOrUpdateCalendarTheme(LWCalendarTheme("Other"), "Default");
    preferences().setCurrentCalendarTheme(nullptr);
    platform::setLogHandler(previousLog);
    EXPECT_EQ(logged,
        (QStringList { "Error: The default & print calendar themes cannot be removed!",
            "Error: Cannot rename the default or print themes!",
            "Error: Invalid parameter not satisfying: theme" }));
    EXPECT_EQ(preferences().calendarThemes().size(), 2);
    // The null theme was turned down before anything was stored, so there is still no current
    // name.
    EXPECT_FALSE(store().objectForKey("CalendarCurrentThemeName").isValid());

    preferences().addOrUpdateCalendarTheme(LWCalendarTheme("Evening"));
    EXPECT_TRUE(posted.isEmpty()) << "a new theme posts nothing";
    preferences().setCurrentCalendarTheme(preferences().calendarThemeWithName("Evening"));
    // Cleared after the current theme is chosen, so only what the rename posts is compared.
    posted.clear();
    // "Evening" is the current theme, so renaming it must carry the stored current name along to
    // "Night". The count of 3 below, two built-ins and this one, shows that the entry was replaced
    // and not added.
    preferences().addOrUpdateCalendarTheme(LWCalendarTheme("Night"), "Evening");
    EXPECT_EQ(store().stringForKey("CalendarCurrentThemeName"), "Night");
    EXPECT_EQ(posted, QStringList { LWPCCTCNotification });
    EXPECT_EQ(preferences().calendarThemes().size(), 3);

    posted.clear();
    preferences().addOrUpdateCalendarTheme(LWCalendarTheme("Night"), "Missing");
    EXPECT_TRUE(posted.isEmpty()) << "an unknown old name changes nothing";
    // "Night" is current at this point, so removing it also changes the current theme: one
    // notification is posted and the choice falls back to "Default".
    preferences().removeCalendarTheme(LWCalendarTheme("Night"));
    EXPECT_EQ(posted, QStringList { LWPCCTCNotification });
    EXPECT_EQ(preferences().currentCalendarTheme()->name(), "Default");
    // Leaves a list that holds only "Print". The current theme still answers with one named
    // "Default", while the lookup by name searches what is stored and finds nothing.
    store().setObject(QVariantList { LWCalendarTheme("Print").plistDictionary() }, "CalendarThemeArray");
    EXPECT_EQ(preferences().currentCalendarTheme()->name(), "Default")
        << "an unstored theme of the default name";
    EXPECT_FALSE(preferences().calendarThemeWithName("Default"));
}

} // namespace
