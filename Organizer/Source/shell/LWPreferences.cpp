// The settings object: accessors, the defaults written at creation, phone
// formats, window states and calendar themes.
#include "Organizer/Source/shell/LWPreferences.h"

#include "Organizer/Source/calendar-exchange/LWCalendarTheme.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/addressbook/ABPhoneFormats.h"
#include "platform/foundation/Archive.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ipc/DistributedNotificationCenter.h"

#include <QFontDatabase>

#include <stdexcept>

// Gives typed access to the application's user defaults. The shared object holds no values of its
// own: getters read the store on each call, setters write to it, and many then post a notification
// so that the interface can read the new value. Creating the object first fills in missing
// defaults, so reads should go through sharedPreferences(). Phone format sets are derived from the
// stored country, and calendar themes are rebuilt from stored dictionaries, with the current one
// remembered by name alone.
const QString LWPreferencesDomain = QStringLiteral("com.varimel.Daymora");
const QString LWChimewellDomain = QStringLiteral("com.varimel.Chimewell");

// Observers match on these strings. They are posted inside the process, except the name ordering
// and sort-by ones, which go through the distributed center.
const QString LWAPCNotification = QStringLiteral("LWAPCNotification");
const QString LWTabsLocationChanged = QStringLiteral("LWTabsLocationChanged");
const QString LWAlwaysShowTabBarChanged = QStringLiteral("LWAlwaysShowTabBarChanged");
const QString LWUIShouldUpdate = QStringLiteral("LWUIShouldUpdate");
const QString LWAdjustFontSize = QStringLiteral("LWAdjustFontSize");
const QString LWReinitializeBlockHolderView = QStringLiteral("LWReinitializeBlockHolderView");
const QString LWReloadBlockHolderView = QStringLiteral("LWReloadBlockHolderView");
const QString LWReloadSummaryView = QStringLiteral("LWReloadSummaryView");
const QString LWPhoneFormatterOptionChanged = QStringLiteral("LWPhoneFormatterOptionChanged");
const QString LWDefaultAddressFormatChangedNotification
    = QStringLiteral("LWDefaultAddressFormatChangedNotification");
const QString LWPCCTCNotification = QStringLiteral("LWPCCTCNotification");
const QString LWDialingSerialPortNameChanged = QStringLiteral("LWDialingSerialPortNameChanged");
const QString LWPersonDefaultNameOrderingChangedNotification
    = QStringLiteral("LWPersonDefaultNameOrderingChangedNotification");
const QString LWPersonSortByChangedNotification = QStringLiteral("LWPersonSortByChangedNotification");

// Keys inside each stored block entry. They are part of the saved data, so changing one would cut
// off the entries already written.
const QString LWBlockIDKey = QStringLiteral("ID");
const QString LWBlockActiveKey = QStringLiteral("Active");
const QString LWBlockExpandedKey = QStringLiteral("Expanded");
const QString LWBlockAlwaysShowKey = QStringLiteral("AlwaysShow");
const QString LWBlockLabelTemplateKey = QStringLiteral("LabelTemplate");

namespace {

platform::UserDefaults& settingsStore()
{
    return platform::UserDefaults::standardUserDefaults();
}

// Carries only the name, not the new value. Setters must therefore write to the store before
// calling this, or an observer reading the setting back would get the old one.
void postSettingChange(const QString& name)
{
    platform::NotificationCenter::defaultCenter().postNotification(name);
}

// Some results are stored and not just displayed: the alphabet tabs, name titles and suffixes, the
// country and the built-in theme names are saved as localized when they were first written.
QString localizedSetting(const QString& key, const QString& table = {})
{
    return platform::Bundle::mainBundle().localizedStringForKey(key, {}, table);
}

// Gives one result per key in the same order.
QStringList localizedList(const QStringList& keys, const QString& table)
{
    QStringList result;
    for (const QString& key : keys)
        result.append(localizedSetting(key, table));
    return result;
}

// Some of these keys, such as the titles, suffixes, theme name and custom format flag, are spelled
// out again in plainDefaults(). Both spellings must agree, or the default would be written under
// one key and read from another.
const QString countryKey = QStringLiteral("DefaultCountryFormat");
const QString phoneFormatsKey = QStringLiteral("PhoneFormats");
const QString customPhoneFormatKey = QStringLiteral("UseCustomPhoneFormat");
const QString blockDefaultsKey = QStringLiteral("BlockDefaults");
const QString winStatesKey = QStringLiteral("OrganizerWinStates");
const QString themeArrayKey = QStringLiteral("CalendarThemeArray");
const QString currentThemeKey = QStringLiteral("CalendarCurrentThemeName");
const QString titlesKey = QStringLiteral("NameDefaultTitles");
const QString suffixesKey = QStringLiteral("NameDefaultSuffixes");
const QString listFontNameKey = QStringLiteral("ContactListFontName");
const QString listFontSizeKey = QStringLiteral("ContactListFontSize");
const QString listColorKey = QStringLiteral("ContactListTextColor");
const QString themeNameKey = QStringLiteral("ThemeName");

// Keys whose default is a plain value, in the order they are written.
QVariantList plainDefaults()
{
    // Packs a key and its value into a two-element list, which setupDefaultDefaults() takes apart
    // as elements 0 and 1.
    const auto entry = [](const char* key, const QVariant& value) {
        return QVariant(QVariantList { QString::fromLatin1(key), value });
    };
    // These values reach the store only for keys it doesn't hold yet. Changing one here affects
    // new users but not a store where the old default has already been written.
    return {
        entry("AutocompleteEnabled", true),
        entry("ContinuousSpellCheckingEnabled", false),
        entry("LWBCVRNOAskBeforePresentingMultiResults", true),
        entry("TabsLocatedAtTop", true),
        entry("AlwaysShowTabBar", true),
        entry("SelectNewTabsWhenCreated", true),
        entry("DefaultNameOrdering", 0),
        entry("SortByName", 1),
        entry("DefaultMapService", 0),
        entry("ContactListOptions", 0),
        entry("ShowsSortKeyInBold", false),
        entry("ShowsLastNameTabs", true),
        entry("AlphabetBarRequiredTabs", localizedSetting(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"))),
        entry("NameDefaultTitles",
            localizedList(LWPreferences::defaultNameTitles(), QStringLiteral("Prefixes"))),
        entry("NameDefaultSuffixes",
            localizedList(LWPreferences::defaultNameSuffixes(), QStringLiteral("Suffixes"))),
        entry("NameBlockDefaultContactTemplate", 1),
        entry("NameBlockDefaultOrganizationTemplate", 1),
        entry("NotesBlockDefaultHeight", 0),
        entry("UseSummaryView", true),
        entry("SummaryViewToUse", 0),
        entry("ThemeName", QStringLiteral("Minimalist Card")),
        entry("BlockViewMinColumns", 1),
        entry("BlockViewMaxColumns", 3),
        entry("AlwaysShowDefaultLabels", false),
        entry("PhoneFormattingEnabled", true),
        entry("UseCustomPhoneFormat", false),
        entry("DefaultDialer", 2),
        entry("DefaultSMSSender", 1),
        entry("PauseExternalApplicationsOnCall", true),
        entry("ResumeExternalApplicationsOnCall", true),
        entry("NotifyUserWhenLineIsRinging", true),
        entry("UseBTPhone", false),
        entry("ActivateBTOnStartup", false),
        entry("SPName", QStringLiteral("modem")),
        entry("ModemInitString", QStringLiteral("AT&F;#CID=1")),
        entry("ActivateModemOnStartup", false),
        entry("StreetAddressFilterKeywordsForMaps",
            QStringList { "Apartment", "Apt", "Suite", "Ste", "#", "Unit", "Dept", "Bldg" }),
        entry("IgnoreUSZipCodeForMaps", false),
        entry("IgnoreUSZipPlus4CodeForMaps", true),
        entry("PostcodeUKOnlyForMaps", true),
        entry("HistoryBlockColumns", QStringList { "icon", "title", "modified" }),
        entry("HistoryBlockSortColumn", QStringLiteral("modified")),
        entry("HistoryBlockSortDown", false),
        // Read from the calendar theme instead; kept for older readers.
        entry("DayStartHour", 8),
        entry("DayEndHour", 18),
        entry("DayDragIncrement", 15),
        entry("DayViewUsesTableView", false),
        entry("WeekNumberOfDaysInWeek", 7),
        entry("WeekBusinessDaysOfWeek", QVariantList { 2, 3, 4, 5 }),
        entry("MonthTimeFormat", 0),
        entry("MonthDateLocation", 1),
        entry("MonthShowOnlyWorkDays", false),
        entry("MonthShowDayOfYear", false),
        entry("MonthShowWeekOfYear", true),
        entry("HideTasksOutsideView", false),
        entry("HideTasksAfterCompleted", false),
        entry("HideTasksAfterCompletedDays", 7),
        entry("HideTasksPastDue", false),
        entry("AllNewTasksHaveDueDates", false),
        entry("ShowTasksInDayWeekMonthViews", true),
        entry("ShowAlarmSymbolsInDayWeekMonthViews", true),
        entry("ShowAttendeeSymbolsInDayWeekMonthViews", true),
        entry("ShowRecurrenceSymbolsInDayWeekMonthViews", true),
        entry("ShowReadOnlySymbolsInDayWeekMonthViews", true),
        entry("ListFontSize", 0),
    };
}

// Block kinds in the order a fresh domain lists them: Tags and Custom before Notes.
constexpr int blockCreationOrder[] = { 0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 8, 11 };
// Must list the same kinds as the cases of initialLabelTemplate(), and each must also be in
// blockCreationOrder, since completeBlockDefaults() looks its entry up without checking for -1.
constexpr int blocksWithLabelTemplates[] = { 1, 2, 3, 4, 5, 6, 7, 10 };

// True for kinds 0 to 3, 9 and 11; kinds 4 to 8 and 10 start with the flag off. It only seeds new
// entries, so a stored flag is not touched.
bool blockAlwaysShows(int kind)
{
    return kind <= 3 || kind == 9 || kind == 11;
}

// Starting labels for a block kind, in order; kind 2, for instance, gets work, home and mobile.
// Kinds without a case get an empty list.
QStringList initialLabelTemplate(int kind)
{
    switch (kind) {
    case 1:
        return { QKLabelWork, QKLabelHome };
    case 2:
        return { QKLabelWork, QKLabelHome, QKLabelMobile };
    case 3:
        return { QKLabelWork, QKLabelHome };
    case 4:
        return { QKLabelHomePage };
    case 5:
        return { QKLabelWork };
    case 6:
        return { QKLabelBirthdate };
    case 7:
        return { QKLabelSpouse };
    case 10:
        return { QKLabelBirthplace };
    default:
        return {};
    }
}

// Returns the position of the first entry with this kind, or -1. The position is unrelated to the
// kind, because stored entries can be in a different order.
qsizetype indexOfBlock(const QVariantList& entries, int kind)
{
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QVariant id = entries.at(i).toMap().value(LWBlockIDKey);
        // The validity check matters for kind 0: an entry without an ID would convert to 0 and be
        // taken for it.
        if (id.isValid() && id.toLongLong() == kind)
            return i;
    }
    return -1;
}

// Storing, finding and protecting the built-in themes all go through this name, so they agree as
// long as the localization is the same.
QString builtInThemeName(const char* name)
{
    return localizedSetting(QString::fromLatin1(name));
}

// Names are compared exactly, including case. The first match wins, and -1 means none.
qsizetype indexOfTheme(const QList<std::shared_ptr<LWCalendarTheme>>& themes, const QString& name)
{
    for (qsizetype i = 0; i < themes.size(); ++i) {
        if (themes.at(i)->name() == name)
            return i;
    }
    return -1;
}

} // namespace

// These are localization keys as well as English text: plainDefaults() looks each one up in the
// "Prefixes" table. Forms with and without a period are separate entries. The list is built once,
// so the reference stays valid.
const QStringList& LWPreferences::defaultNameTitles()
{
    static const QStringList titles { "Mr", "Mr.", "Mrs", "Mrs.", "Ms", "Ms.", "Miss", "Dr", "Dr.", "Rev.",
        "Bro.", "Mother Superior", "Bishop", "Sir", "Dame", "Lord", "Lady", "Baron", "Baroness", "Prince",
        "Princess", "King", "Queen", "Sgt", "Sgt.", "Pvt", "Pvt.", "PFC", "Lt", "Lt.", "Lt Col", "Lt. Col.",
        "Lt Cmdr", "Lt. Cmdr.", "LTJG", "Cpt", "Cpt.", "Maj", "Maj.", "Col", "Col.", "Admiral", "Gen", "Gen.",
        "Congressman", "Congresswoman", "Sen.", "MP", "Hon", "Hon.", "President" };
    return titles;
}

// Works like defaultNameTitles(), with the "Suffixes" table.
const QStringList& LWPreferences::defaultNameSuffixes()
{
    static const QStringList suffixes { "CFRE", "CPA", "MD", "M.D.", "OC", "O.C.", "EdD", "Ed.D.", "DDS",
        "D.D.S.", "DMD", "D.M.D.", "DC", "D.C.", "DO", "D.O.", "DD", "D.D.", "DVM", "D.V.M.", "PE", "P.E.",
        "Esq.", "JD", "J.D.", "LLD", "LL.D.", "RN", "R.N.", "LPN", "L.P.N.", "LVN", "L.V.N.", "B.A.", "A.B.",
        "B.S.", "B.Sc.", "M.A.", "M.S.", "M.A.S.c", "MEng", "MBA", "M.B.A.", "M.P.A.", "M.E.d.", "M.F.A.",
        "PhD", "Ph.D.", "Jr", "Jr.", "Sr", "Sr.", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX" };
    return suffixes;
}

LWPreferences& LWPreferences::sharedPreferences()
{
    // Built on first use, with the defaults written during construction, so no caller gets the
    // object before they are in place.
    static LWPreferences preferences;
    return preferences;
}

LWPreferences::LWPreferences()
{
    setupDefaultDefaults();
}

// Fills gaps and leaves stored values alone, so it can run at each start. It writes to the store
// directly and posts nothing. As it runs inside the shared object's construction, nothing called
// from here may use sharedPreferences(), which would re-enter the initialization of that static.
void LWPreferences::setupDefaultDefaults()
{
    platform::UserDefaults& store = settingsStore();
    for (const QVariant& entry : plainDefaults()) {
        const QVariantList pair = entry.toList();
        const QString key = pair.at(0).toString();
        // Tests for presence and not for truth: a stored false or 0 is a choice and must not be
        // replaced by the default.
        if (!store.objectForKey(key).isValid())
            store.setObject(pair.at(1), key);
    }
    // The country is settled before the phone formats, which come from it.
    if (!store.objectForKey(countryKey).isValid())
        store.setObject(localizedSetting(QStringLiteral("us")), countryKey);
    // The country's first set becomes the list. If the country has no sets the key stays unset,
    // and phoneFormats() then returns an empty list.
    if (!store.objectForKey(phoneFormatsKey).isValid()) {
        const QList<QStringList> sets = defaultPhoneFormatsForCountryFormat();
        if (!sets.isEmpty())
            store.setObject(sets.first(), phoneFormatsKey);
    }
    completeBlockDefaults();
}

// Makes sure that each known block kind has an entry, and that the kinds with labels have a
// template. Existing entries keep their place and content, so an order already stored survives.
void LWPreferences::completeBlockDefaults()
{
    QVariantList entries = settingsStore().arrayForKey(blockDefaultsKey);
    for (const int kind : blockCreationOrder) {
        if (indexOfBlock(entries, kind) >= 0)
            continue;
        // Missing kinds go to the end in creation order. A stored list of kinds 0 and 8 becomes 0,
        // 8, 1, 2 and so on up to 7, then 9, 10, 11.
        entries.append(QVariantMap { { LWBlockActiveKey, true }, { LWBlockIDKey, kind },
            { LWBlockExpandedKey, true }, { LWBlockAlwaysShowKey, blockAlwaysShows(kind) } });
    }
    // A second pass, because it needs the entries the first one added: from here on the lookup
    // can't fail.
    for (const int kind : blocksWithLabelTemplates) {
        const qsizetype index = indexOfBlock(entries, kind);
        QVariantMap entry = entries.at(index).toMap();
        // An empty template counts as present, so labels that were removed don't come back.
        if (entry.contains(LWBlockLabelTemplateKey))
            continue;
        entry.insert(LWBlockLabelTemplateKey, initialLabelTemplate(kind));
        // toMap() returned a copy, so the changed entry has to be put back into the list.
        entries[index] = entry;
    }
    settingsStore().setObject(entries, blockDefaultsKey);
}

// General and tabs

bool LWPreferences::autocompleteEnabled() const
{
    return settingsStore().boolForKey(QStringLiteral("AutocompleteEnabled"));
}

// Shows the pattern of the notifying setters: store first, then post, so that an observer calling
// the getter sees the new value.
void LWPreferences::setAutocompleteEnabled(bool enabled)
{
    settingsStore().setBool(enabled, QStringLiteral("AutocompleteEnabled"));
    postSettingChange(LWAPCNotification);
}

bool LWPreferences::continuousSpellCheckingEnabled() const
{
    return settingsStore().boolForKey(QStringLiteral("ContinuousSpellCheckingEnabled"));
}

// Posts nothing, so the change takes effect when the getter is next called.
void LWPreferences::setContinuousSpellCheckingEnabled(bool enabled)
{
    settingsStore().setBool(enabled, QStringLiteral("ContinuousSpellCheckingEnabled"));
}

// This key has no entry in plainDefaults(), so nothing is stored under it until the setter is
// called.
bool LWPreferences::startsSearchAfterUserPressesReturn() const
{
    return settingsStore().boolForKey(QStringLiteral("LWStartSearchAfterReturn"));
}

void LWPreferences::setStartsSearchAfterUserPressesReturn(bool starts)
{
    settingsStore().setBool(starts, QStringLiteral("LWStartSearchAfterReturn"));
}

// Despite the NO in the key, the value is not inverted: true means ask, and true is the default.
bool LWPreferences::askBeforePresentingMultipleResultsWindow() const
{
    return settingsStore().boolForKey(QStringLiteral("LWBCVRNOAskBeforePresentingMultiResults"));
}

void LWPreferences::setAskBeforePresentingMultipleResultsWindow(bool ask)
{
    settingsStore().setBool(ask, QStringLiteral("LWBCVRNOAskBeforePresentingMultiResults"));
}

bool LWPreferences::tabsLocatedAtTop() const
{
    return settingsStore().boolForKey(QStringLiteral("TabsLocatedAtTop"));
}

void LWPreferences::setTabsLocatedAtTop(bool atTop)
{
    settingsStore().setBool(atTop, QStringLiteral("TabsLocatedAtTop"));
    postSettingChange(LWTabsLocationChanged);
}

bool LWPreferences::alwaysShowTabBar() const
{
    return settingsStore().boolForKey(QStringLiteral("AlwaysShowTabBar"));
}

void LWPreferences::setAlwaysShowTabBar(bool show)
{
    settingsStore().setBool(show, QStringLiteral("AlwaysShowTabBar"));
    postSettingChange(LWAlwaysShowTabBarChanged);
}

bool LWPreferences::selectNewTabsWhenCreated() const
{
    return settingsStore().boolForKey(QStringLiteral("SelectNewTabsWhenCreated"));
}

// Like the spell-checking setter, this one tells no one. The two tab bar setters above do post,
// each under its own name.
void LWPreferences::setSelectNewTabsWhenCreated(bool select)
{
    settingsStore().setBool(select, QStringLiteral("SelectNewTabsWhenCreated"));
}

// Has no written default either, so the store holds no count until one has been set.
qint64 LWPreferences::numberOfContactWindowsVisibleAtStartup() const
{
    return settingsStore().integerForKey(QStringLiteral("NumberOfContactWinsVisibleAtStartup"));
}

void LWPreferences::setNumberOfContactWindowsVisibleAtStartup(qint64 count)
{
    settingsStore().setInteger(count, QStringLiteral("NumberOfContactWinsVisibleAtStartup"));
}

// Returns an invalid value for an index past the end, which differs from the valid but empty list
// that setWinControllerState() puts into gaps.
QVariant LWPreferences::winControllerStateAtIndex(quint64 index) const
{
    const QVariantList states = settingsStore().arrayForKey(winStatesKey);
    // Compared as unsigned 64-bit, before the cast to the signed index type, so a huge index can't
    // turn negative and slip through.
    if (index >= quint64(states.size()))
        return {};
    return states.at(qsizetype(index));
}

// Replaces the state at an index or extends the list up to it. With two states stored and index 4,
// empty lists are added at 2 and 3, and the new state lands at 4.
void LWPreferences::setWinControllerState(const QVariantList& state, quint64 index)
{
    QVariantList states = settingsStore().arrayForKey(winStatesKey);
    // The explicit QVariant is needed: appending a bare QVariantList would join its elements to
    // the list, and an empty one would add nothing, so this loop would never end.
    while (quint64(states.size()) < index)
        states.append(QVariant(QVariantList {}));
    // Here too the state is wrapped so that it is added as one element. An index below the size
    // overwrites instead.
    if (quint64(states.size()) == index)
        states.append(QVariant(state));
    else
        states[qsizetype(index)] = state;
    settingsStore().setObject(states, winStatesKey);
}

// Contact names, sorting and the contact list

qint32 LWPreferences::defaultNameOrdering() const
{
    return qint32(settingsStore().integerForKey(QStringLiteral("DefaultNameOrdering")));
}

// The change is announced beyond this process, unlike most settings here.
void LWPreferences::setDefaultNameOrdering(qint32 ordering)
{
    settingsStore().setInteger(ordering, QStringLiteral("DefaultNameOrdering"));
    // Flushed before the announcement, so that another process reacting to it can read the new
    // value from the store.
    settingsStore().synchronize();
    platform::DistributedNotificationCenter::defaultCenter().postNotification(
        LWPersonDefaultNameOrderingChangedNotification, {}, {});
}

qint32 LWPreferences::sortBy() const
{
    return qint32(settingsStore().integerForKey(QStringLiteral("SortByName")));
}

void LWPreferences::setSortBy(qint32 sortBy)
{
    settingsStore().setInteger(sortBy, QStringLiteral("SortByName"));
    // The same order as in setDefaultNameOrdering(): write, flush, announce.
    settingsStore().synchronize();
    platform::DistributedNotificationCenter::defaultCenter().postNotification(
        LWPersonSortByChangedNotification, {}, {});
}

qint32 LWPreferences::defaultMapService() const
{
    return qint32(settingsStore().integerForKey(QStringLiteral("DefaultMapService")));
}

void LWPreferences::setDefaultMapService(qint32 service)
{
    settingsStore().setInteger(service, QStringLiteral("DefaultMapService"));
}

QString LWPreferences::defaultCountryFormat() const
{
    return settingsStore().stringForKey(countryKey);
}

// Changing the country also replaces the phone formats, including a custom list. A country with
// sets switches to its first one; a country without any switches to custom mode with an empty
// list.
void LWPreferences::setDefaultCountryFormat(const QString& country)
{
    settingsStore().setObject(country, countryKey);
    // Must follow the write above, since the sets are looked up by the stored country.
    const QList<QStringList> sets = defaultPhoneFormatsForCountryFormat();
    // The flag goes before the list because setPhoneFormats() posts a notification; by then
    // country, flag and list are all up to date.
    setUsingCustomFormat(sets.isEmpty());
    setPhoneFormats(sets.isEmpty() ? QStringList {} : sets.first());
    // Posted last: the phone pane rebuilds its pop-up and table from the flag and the formats when
    // it hears this.
    postSettingChange(LWDefaultAddressFormatChangedNotification);
}

// No default is written for this key, so it is absent from the store until set.
bool LWPreferences::alwaysPlacePostalCodeFirst() const
{
    return settingsStore().boolForKey(QStringLiteral("AlwaysPlacePostalCodeFirst"));
}

void LWPreferences::setAlwaysPlacePostalCodeFirst(bool first)
{
    settingsStore().setBool(first, QStringLiteral("AlwaysPlacePostalCodeFirst"));
    postSettingChange(LWUIShouldUpdate);
}

qint32 LWPreferences::contactListOptions() const
{
    return qint32(settingsStore().integerForKey(QStringLiteral("ContactListOptions")));
}

void LWPreferences::setContactListOptions(qint32 options)
{
    settingsStore().setInteger(options, QStringLiteral("ContactListOptions"));
    postSettingChange(LWUIShouldUpdate);
}

bool LWPreferences::showsSortKeyInBold() const
{
    return settingsStore().boolForKey(QStringLiteral("ShowsSortKeyInBold"));
}

void LWPreferences::setShowsSortKeyInBold(bool bold)
{
    settingsStore().setBool(bold, QStringLiteral("ShowsSortKeyInBold"));
    postSettingChange(LWUIShouldUpdate);
}

// The key speaks of last name tabs, but this is the setting behind the alphabet bar. Renaming the
// key would lose the stored choice.
bool LWPreferences::showsAlphabetBar() const
{
    return settingsStore().boolForKey(QStringLiteral("ShowsLastNameTabs"));
}

void LWPreferences::setShowsAlphabetBar(bool shows)
{
    settingsStore().setBool(shows, QStringLiteral("ShowsLastNameTabs"));
    postSettingChange(LWUIShouldUpdate);
}

// The default is a localized string, stored when the defaults were first written. It is not looked
// up again later.
QString LWPreferences::alphabetBarRequiredTabCharacterString() const
{
    return settingsStore().stringForKey(QStringLiteral("AlphabetBarRequiredTabs"));
}

void LWPreferences::setAlphabetBarRequiredTabCharacterString(const QString& characters)
{
    settingsStore().setObject(characters, QStringLiteral("AlphabetBarRequiredTabs"));
    postSettingChange(LWUIShouldUpdate);
}

// Needs both the family name and the size. If either is missing, the general system font at 11
// points is used, so a lone stored size has no effect.
QFont LWPreferences::contactListFont() const
{
    const QString name = settingsStore().stringForKey(listFontNameKey);
    const QVariant size = settingsStore().objectForKey(listFontSizeKey);
    if (name.isEmpty() || !size.isValid()) {
        QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        system.setPointSizeF(11.0);
        return system;
    }
    QFont font(name);
    font.setPointSizeF(size.toDouble());
    return font;
}

// Keeps only the family and the point size; weight, slant and other attributes of the font are not
// restored by contactListFont().
void LWPreferences::setContactListFont(const QFont& font)
{
    settingsStore().setObject(font.family(), listFontNameKey);
    settingsStore().setDouble(font.pointSizeF(), listFontSizeKey);
    postSettingChange(LWAdjustFontSize);
}

// Falls back to opaque black (white 0.0, alpha 1.0) when nothing is stored or the data yields no
// color, so callers need no default of their own.
platform::ColorRef LWPreferences::contactListTextColor() const
{
    const QByteArray data = settingsStore().dataForKey(listColorKey);
    platform::ColorRef color;
    if (!data.isEmpty())
        color = platform::unarchiveColor(data, platform::ArchiveKind::Keyed);
    return color ? color : platform::Color::colorWithCalibratedWhite(0.0, 1.0);
}

// A null color removes the key, which brings back the black default. The archive kind must match
// the one contactListTextColor() reads with.
void LWPreferences::setContactListTextColor(const platform::ColorRef& color)
{
    if (color)
        settingsStore().setObject(
            platform::archivedDataWithRootObject(QVariant::fromValue(color), platform::ArchiveKind::Keyed),
            listColorKey);
    else
        settingsStore().removeObjectForKey(listColorKey);
    // Shares its notification with setContactListFont(), so observers of either change should read
    // both the font and the color.
    postSettingChange(LWAdjustFontSize);
}

QStringList LWPreferences::nameTitles() const
{
    return settingsStore().objectForKey(titlesKey).toStringList();
}

// Adds to the end of the stored list and ignores an empty title. The list read from the store is a
// copy, so it has to be written back whole.
void LWPreferences::addNameTitle(const QString& title)
{
    if (title.isEmpty())
        return;
    settingsStore().setObject(nameTitles() << title, titlesKey);
}

QStringList LWPreferences::nameSuffixes() const
{
    return settingsStore().objectForKey(suffixesKey).toStringList();
}

// Follows addNameTitle(): an empty suffix is ignored, others go to the end.
void LWPreferences::addNameSuffix(const QString& suffix)
{
    if (suffix.isEmpty())
        return;
    settingsStore().setObject(nameSuffixes() << suffix, suffixesKey);
}

// Contact card layout

qint64 LWPreferences::defaultContactTemplateForNameBlock() const
{
    return settingsStore().integerForKey(QStringLiteral("NameBlockDefaultContactTemplate"));
}

// Layout settings of the card, such as this one, post LWReinitializeBlockHolderView; the default
// labels option posts LWReloadBlockHolderView instead.
void LWPreferences::setDefaultContactTemplateForNameBlock(qint64 value)
{
    settingsStore().setInteger(value, QStringLiteral("NameBlockDefaultContactTemplate"));
    postSettingChange(LWReinitializeBlockHolderView);
}

qint64 LWPreferences::defaultOrganizationTemplateForNameBlock() const
{
    return settingsStore().integerForKey(QStringLiteral("NameBlockDefaultOrganizationTemplate"));
}

void LWPreferences::setDefaultOrganizationTemplateForNameBlock(qint64 value)
{
    settingsStore().setInteger(value, QStringLiteral("NameBlockDefaultOrganizationTemplate"));
    postSettingChange(LWReinitializeBlockHolderView);
}

qint64 LWPreferences::defaultHeightOfNotesBlock() const
{
    return settingsStore().integerForKey(QStringLiteral("NotesBlockDefaultHeight"));
}

void LWPreferences::setDefaultHeightOfNotesBlock(qint64 value)
{
    settingsStore().setInteger(value, QStringLiteral("NotesBlockDefaultHeight"));
    postSettingChange(LWReinitializeBlockHolderView);
}

QVariantList LWPreferences::blockDefaults() const
{
    return settingsStore().arrayForKey(blockDefaultsKey);
}

// Replaces the whole list, including its order. A kind left out returns at the end of the list at
// the next start, when completeBlockDefaults() adds what is missing.
void LWPreferences::setBlockDefaults(const QVariantList& entries)
{
    settingsStore().setObject(entries, blockDefaultsKey);
    postSettingChange(LWReinitializeBlockHolderView);
}

bool LWPreferences::summaryViewEnabled() const
{
    return settingsStore().boolForKey(QStringLiteral("UseSummaryView"));
}

// Switching the summary view on or off and choosing another one post the same notification, so an
// observer has to read both settings.
void LWPreferences::setSummaryViewEnabled(bool enabled)
{
    settingsStore().setBool(enabled, QStringLiteral("UseSummaryView"));
    postSettingChange(LWReloadSummaryView);
}

qint32 LWPreferences::defaultSummaryView() const
{
    return qint32(settingsStore().integerForKey(QStringLiteral("SummaryViewToUse")));
}

void LWPreferences::setDefaultSummaryView(qint32 view)
{
    settingsStore().setInteger(view, QStringLiteral("SummaryViewToUse"));
    postSettingChange(LWReloadSummaryView);
}

QString LWPreferences::themeName() const
{
    return settingsStore().stringForKey(themeNameKey);
}

// A plain name, kept apart from the calendar themes: it is not looked up in calendarThemes(). The
// default is "Minimalist Card".
void LWPreferences::setThemeName(const QString& name)
{
    settingsStore().setObject(name, themeNameKey);
    postSettingChange(LWReinitializeBlockHolderView);
}

qint64 LWPreferences::minColumns() const
{
    return settingsStore().integerForKey(QStringLiteral("BlockViewMinColumns"));
}

// Stored as given and not compared with maxColumns(). The defaults are 1 and 3.
void LWPreferences::setMinColumns(qint64 columns)
{
    settingsStore().setInteger(columns, QStringLiteral("BlockViewMinColumns"));
    postSettingChange(LWReinitializeBlockHolderView);
}

qint64 LWPreferences::maxColumns() const
{
    return settingsStore().integerForKey(QStringLiteral("BlockViewMaxColumns"));
}

void LWPreferences::setMaxColumns(qint64 columns)
{
    settingsStore().setInteger(columns, QStringLiteral("BlockViewMaxColumns"));
    postSettingChange(LWReinitializeBlockHolderView);
}

bool LWPreferences::alwaysShowDefaultLabels() const
{
    return settingsStore().boolForKey(QStringLiteral("AlwaysShowDefaultLabels"));
}

// Posts the reload notification and not the reinitialize one that the setters above use.
void LWPreferences::setAlwaysShowDefaultLabels(bool show)
{
    settingsStore().setBool(show, QStringLiteral("AlwaysShowDefaultLabels"));
    postSettingChange(LWReloadBlockHolderView);
}

// Phone numbers

bool LWPreferences::phoneFormattingEnabled() const
{
    return settingsStore().boolForKey(QStringLiteral("PhoneFormattingEnabled"));
}

// Changes only the switch. The formats and the custom flag stay, so turning formatting on again
// brings back the same list.
void LWPreferences::setPhoneFormattingEnabled(bool enabled)
{
    settingsStore().setBool(enabled, QStringLiteral("PhoneFormattingEnabled"));
    postSettingChange(LWPhoneFormatterOptionChanged);
}

// An absent key gives an empty list. The order counts: the first format is what the phone pane
// uses to recognize a set.
QStringList LWPreferences::phoneFormats() const
{
    return settingsStore().objectForKey(phoneFormatsKey).toStringList();
}

// Doesn't touch the custom flag. A caller storing an edited list must also call
// setUsingCustomFormat(true), or the pane would look for it among the country's sets.
void LWPreferences::setPhoneFormats(const QStringList& formats)
{
    settingsStore().setObject(formats, phoneFormatsKey);
    postSettingChange(LWUIShouldUpdate);
}

bool LWPreferences::usingCustomFormat() const
{
    return settingsStore().boolForKey(customPhoneFormatKey);
}

// Posts nothing by itself; observers learn of a change through the notifications of
// setPhoneFormats() or setDefaultCountryFormat().
void LWPreferences::setUsingCustomFormat(bool custom)
{
    settingsStore().setBool(custom, customPhoneFormatKey);
}

// Builds the sets for the stored country anew on each call. A country without an entry gives an
// empty list, which callers must expect before using first().
QList<QStringList> LWPreferences::defaultPhoneFormatsForCountryFormat() const
{
    const QVariantMap formats = ABDefaultPhoneFormats();
    const QString country = defaultCountryFormat();
    QList<QStringList> sets;
    for (const QVariant& set : formats.value(country).toList())
        sets.append(set.toStringList());
    // Only these two countries get the variants with an extension; for others the sets are
    // returned as they are.
    if (country != QLatin1String("us") && country != QLatin1String("ca"))
        return sets;
    // Triples each set. With "###-####" and "(###) ###-####", the four additions are the first
    // format with x### and x####, then the second with the same two. The originals stay in front,
    // so the set's first format, which serves as its title, is unchanged.
    for (QStringList& set : sets) {
        // The variants are gathered separately, because appending to the set while looping over it
        // would invalidate the loop.
        QStringList extended;
        for (const QString& format : std::as_const(set))
            extended << format + QStringLiteral(" x###") << format + QStringLiteral(" x####");
        // Appending a list to a list adds its elements one by one, which is what is wanted here.
        set.append(extended);
    }
    return sets;
}

// Calendar themes

QList<std::shared_ptr<LWCalendarTheme>> LWPreferences::calendarThemes()
{
    QList<std::shared_ptr<LWCalendarTheme>> themes;
    const QVariant stored = settingsStore().objectForKey(themeArrayKey);
    // A stored array is used as it is, without adding the built-in themes to it.
    if (stored.isValid()) {
        for (const QVariant& dictionary : stored.toList())
            themes.append(
                std::make_shared<LWCalendarTheme>(LWCalendarTheme::withPlistDictionary(dictionary.toMap())));
        return themes;
    }
    auto defaultTheme = std::make_shared<LWCalendarTheme>(builtInThemeName("Default"));
    auto printTheme = std::make_shared<LWCalendarTheme>(builtInThemeName("Print"));
    printTheme->resetToDefaults();
    themes = { defaultTheme, printTheme };
    // The first read also writes: the two built-in themes are saved at once under their localized
    // names, so later calls take the branch above.
    storeCalendarThemes(themes);
    return themes;
}

// Overwrites the whole array, so callers must pass the full list and not just the changed theme.
// It posts nothing; they decide whether the current theme is affected.
void LWPreferences::storeCalendarThemes(const QList<std::shared_ptr<LWCalendarTheme>>& themes)
{
    QVariantList dictionaries;
    for (const auto& theme : themes)
        dictionaries.append(theme->plistDictionary());
    settingsStore().setObject(dictionaries, themeArrayKey);
}

// Returns null if no theme has the name. The result is a fresh object, not one shared with earlier
// calls.
std::shared_ptr<LWCalendarTheme> LWPreferences::calendarThemeWithName(const QString& name)
{
    const auto themes = calendarThemes();
    const qsizetype index = indexOfTheme(themes, name);
    return index < 0 ? nullptr : themes.at(index);
}

// The built-in themes are stored under their localized names and looked up
// by the same, so that a localization that renames them still finds them.
std::shared_ptr<LWCalendarTheme> LWPreferences::defaultCalendarTheme()
{
    // Can be null if the stored array has no theme of this name, so the users of this method check
    // the result or have a fallback.
    return calendarThemeWithName(builtInThemeName("Default"));
}

std::shared_ptr<LWCalendarTheme> LWPreferences::printCalendarTheme()
{
    return calendarThemeWithName(builtInThemeName("Print"));
}

// Never returns null, which addOrUpdateCalendarTheme() relies on. It tries the chosen theme, then
// the default one, then a new theme with the default name.
std::shared_ptr<LWCalendarTheme> LWPreferences::currentCalendarTheme()
{
    const QString defaultName = builtInThemeName("Default");
    const QVariant stored = settingsStore().objectForKey(currentThemeKey);
    const QString name = stored.isValid() ? stored.toString() : defaultName;
    // The stored name can point to a theme that has since been removed; the search then goes on
    // with the default.
    if (auto theme = calendarThemeWithName(name))
        return theme;
    if (auto theme = calendarThemeWithName(defaultName))
        return theme;
    // This last resort is not stored, so the next call creates another one.
    return std::make_shared<LWCalendarTheme>(defaultName);
}

void LWPreferences::setCurrentCalendarTheme(const std::shared_ptr<LWCalendarTheme>& theme)
{
    if (!theme) {
        platform::logError(QStringLiteral("Error: Invalid parameter not satisfying: theme"));
        return;
    }
    // Only the name is saved. The theme itself must already be in the stored array, or
    // currentCalendarTheme() will fall back to the default.
    settingsStore().setObject(theme->name(), currentThemeKey);
    postSettingChange(LWPCCTCNotification);
}

void LWPreferences::removeCalendarTheme(const LWCalendarTheme& theme)
{
    const auto builtInDefault = defaultCalendarTheme();
    const auto builtInPrint = printCalendarTheme();
    // The built-in themes are protected by comparing whole themes with ==, while the removal below
    // goes by name. Either lookup may be null, hence the checks before dereferencing.
    if ((builtInDefault && *builtInDefault == theme) || (builtInPrint && *builtInPrint == theme)) {
        platform::logError(QStringLiteral("Error: The default & print calendar themes cannot be removed!"));
        return;
    }
    auto themes = calendarThemes();
    const qsizetype index = indexOfTheme(themes, theme.name());
    // Removing a theme that isn't stored does nothing and posts nothing.
    if (index < 0)
        return;
    themes.removeAt(index);
    storeCalendarThemes(themes);
    // The stored name is left as it is. Once no theme has that name, currentCalendarTheme() falls
    // back to the default, so observers need to hear of the switch.
    const QVariant current = settingsStore().objectForKey(currentThemeKey);
    if (current.isValid() && current.toString() == theme.name())
        postSettingChange(LWPCCTCNotification);
}

// Works in two ways. With an old name it replaces that theme, which may rename it, and fails if it
// isn't there. With a null old name it replaces the theme of the same name or adds a new one.
void LWPreferences::addOrUpdateCalendarTheme(const LWCalendarTheme& theme, const QString& oldName)
{
    auto themes = calendarThemes();
    bool renamesCurrent = false;
    qsizetype index = -1;
    // A null name is none; an empty one names the theme whose name is empty.
    if (!oldName.isNull()) {
        // The plain English names are refused as well as the localized ones. The built-in themes
        // can still be updated under their own name by passing a null old name.
        if (oldName == QLatin1String("Default") || oldName == QLatin1String("Print")
            || oldName == builtInThemeName("Default") || oldName == builtInThemeName("Print")) {
            platform::logError(QStringLiteral("Error: Cannot rename the default or print themes!"));
            return;
        }
        index = indexOfTheme(themes, oldName);
        if (index < 0) {
            platform::logWarning(
                QStringLiteral("Warning: Couldn't find theme named \"%1\". Skipping update.").arg(oldName));
            return;
        }
        // Remembers whether the current theme is the one being renamed, so that the stored name
        // can follow it below.
        const QVariant current = settingsStore().objectForKey(currentThemeKey);
        renamesCurrent = current.isValid() && current.toString() == oldName;
    } else {
        index = indexOfTheme(themes, theme.name());
        if (index < 0) {
            // A copy is stored, so the caller's theme can change afterwards without effect. Adding
            // returns here and posts nothing.
            themes.append(std::make_shared<LWCalendarTheme>(theme));
            storeCalendarThemes(themes);
            return;
        }
    }
    // The replacement takes the old theme's position, so the order of the list is kept.
    themes[index] = std::make_shared<LWCalendarTheme>(theme);
    storeCalendarThemes(themes);
    // Must come before the comparison below. If the current theme "Work" becomes "Office", the key
    // has to say "Office", or the lookup would miss it and return the default.
    if (renamesCurrent)
        settingsStore().setObject(theme.name(), currentThemeKey);
    // Covers both a renamed current theme and one updated in place; updating a theme that differs
    // from the current one stays silent.
    if (*currentCalendarTheme() == theme)
        postSettingChange(LWPCCTCNotification);
}

// Telephony

qint64 LWPreferences::defaultDialer() const
{
    return settingsStore().integerForKey(QStringLiteral("DefaultDialer"));
}

// Like the other telephony setters apart from setSerialPortName(), it posts nothing, so code that
// uses the setting has to read it when needed. The number is stored without a range check.
void LWPreferences::setDefaultDialer(qint64 dialer)
{
    settingsStore().setInteger(dialer, QStringLiteral("DefaultDialer"));
}

qint64 LWPreferences::defaultSMSSender() const
{
    return settingsStore().integerForKey(QStringLiteral("DefaultSMSSender"));
}

void LWPreferences::setDefaultSMSSender(qint64 sender)
{
    settingsStore().setInteger(sender, QStringLiteral("DefaultSMSSender"));
}

bool LWPreferences::shouldPauseExternalApplicationsOnCall() const
{
    return settingsStore().boolForKey(QStringLiteral("PauseExternalApplicationsOnCall"));
}

void LWPreferences::setShouldPauseExternalApplicationsOnCall(bool pause)
{
    settingsStore().setBool(pause, QStringLiteral("PauseExternalApplicationsOnCall"));
}

// Independent of the pause setting: each has its own key, and both are on by default.
bool LWPreferences::shouldResumeExternalApplicationsOnCall() const
{
    return settingsStore().boolForKey(QStringLiteral("ResumeExternalApplicationsOnCall"));
}

void LWPreferences::setShouldResumeExternalApplicationsOnCall(bool resume)
{
    settingsStore().setBool(resume, QStringLiteral("ResumeExternalApplicationsOnCall"));
}

bool LWPreferences::shouldNotifyUserWhenLineIsRinging() const
{
    return settingsStore().boolForKey(QStringLiteral("NotifyUserWhenLineIsRinging"));
}

void LWPreferences::setShouldNotifyUserWhenLineIsRinging(bool notify)
{
    settingsStore().setBool(notify, QStringLiteral("NotifyUserWhenLineIsRinging"));
}

// Off by default, as is activation at startup, which has a key of its own; setting one doesn't
// change the other.
bool LWPreferences::shouldUseBluetoothPhone() const
{
    return settingsStore().boolForKey(QStringLiteral("UseBTPhone"));
}

void LWPreferences::setShouldUseBluetoothPhone(bool use)
{
    settingsStore().setBool(use, QStringLiteral("UseBTPhone"));
}

// No default is written for the address, so the key is absent until one has been set.
QString LWPreferences::bluetoothPhoneAddress() const
{
    return settingsStore().stringForKey(QStringLiteral("BTPhoneAddress"));
}

void LWPreferences::setBluetoothPhoneAddress(const QString& address)
{
    settingsStore().setObject(address, QStringLiteral("BTPhoneAddress"));
}

bool LWPreferences::shouldActivateBluetoothOnStartup() const
{
    return settingsStore().boolForKey(QStringLiteral("ActivateBTOnStartup"));
}

void LWPreferences::setShouldActivateBluetoothOnStartup(bool activate)
{
    settingsStore().setBool(activate, QStringLiteral("ActivateBTOnStartup"));
}

QString LWPreferences::serialPortName() const
{
    return settingsStore().stringForKey(QStringLiteral("SPName"));
}

void LWPreferences::setSerialPortName(const QString& name)
{
    settingsStore().setObject(name, QStringLiteral("SPName"));
    // The one telephony setting that is announced, so an observer can react to a new port name
    // without polling.
    postSettingChange(LWDialingSerialPortNameChanged);
}

QString LWPreferences::modemInitString() const
{
    return settingsStore().stringForKey(QStringLiteral("ModemInitString"));
}

// The string is stored exactly as given, with no check of its syntax.
void LWPreferences::setModemInitString(const QString& initString)
{
    settingsStore().setObject(initString, QStringLiteral("ModemInitString"));
}

bool LWPreferences::shouldActivateModemOnStartup() const
{
    return settingsStore().boolForKey(QStringLiteral("ActivateModemOnStartup"));
}

void LWPreferences::setShouldActivateModemOnStartup(bool activate)
{
    settingsStore().setBool(activate, QStringLiteral("ActivateModemOnStartup"));
}

// Maps

QStringList LWPreferences::streetAddressFilterKeywordsForMaps() const
{
    return settingsStore().objectForKey(QStringLiteral("StreetAddressFilterKeywordsForMaps")).toStringList();
}

bool LWPreferences::ignoreUSZipCodeForMaps() const
{
    return settingsStore().boolForKey(QStringLiteral("IgnoreUSZipCodeForMaps"));
}

// Separate from ignoreUSZipCodeForMaps(): by default this one is true and the other false.
bool LWPreferences::ignoreUSZipPlus4CodeForMaps() const
{
    return settingsStore().boolForKey(QStringLiteral("IgnoreUSZipPlus4CodeForMaps"));
}

bool LWPreferences::useUKPostcodeOnlyForMaps() const
{
    return settingsStore().boolForKey(QStringLiteral("PostcodeUKOnlyForMaps"));
}

// History block

QStringList LWPreferences::historyBlockColumns() const
{
    return settingsStore().objectForKey(QStringLiteral("HistoryBlockColumns")).toStringList();
}

void LWPreferences::setHistoryBlockColumns(const QStringList& columns)
{
    settingsStore().setObject(columns, QStringLiteral("HistoryBlockColumns"));
}

QString LWPreferences::historyBlockSortColumnIdentifier() const
{
    return settingsStore().stringForKey(QStringLiteral("HistoryBlockSortColumn"));
}

// Not checked against historyBlockColumns(), so the sort column can be one that isn't in that
// list.
void LWPreferences::setHistoryBlockSortColumnIdentifier(const QString& identifier)
{
    settingsStore().setObject(identifier, QStringLiteral("HistoryBlockSortColumn"));
}

bool LWPreferences::historyBlockSortDown() const
{
    return settingsStore().boolForKey(QStringLiteral("HistoryBlockSortDown"));
}

// The direction is stored apart from the sort column, so changing both takes two calls, and a new
// column keeps the old direction.
void LWPreferences::setHistoryBlockSortDown(bool down)
{
    settingsStore().setBool(down, QStringLiteral("HistoryBlockSortDown"));
}
