// The organizer's settings object: a typed facade over the defaults of the
// domain "com.varimel.Daymora". Every setting is one key, read and written on
// each access; creating the object writes every missing default, so the
// stored domain is complete from the first run on.
#pragma once

#include "platform/foundation/Color.h"

#include <QFont>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <memory>

class LWCalendarTheme;
class LWCalendarViewController;
class LWContactViewController;

extern const QString LWPreferencesDomain; // "com.varimel.Daymora"
// The settings domain of the alarm service, which some panes write.
extern const QString LWChimewellDomain; // "com.varimel.Chimewell"

// Posted on the default centre with no object and no user information.
extern const QString LWAPCNotification;
extern const QString LWTabsLocationChanged;
extern const QString LWAlwaysShowTabBarChanged;
extern const QString LWUIShouldUpdate;
extern const QString LWAdjustFontSize;
extern const QString LWReinitializeBlockHolderView;
extern const QString LWReloadBlockHolderView;
extern const QString LWReloadSummaryView;
extern const QString LWPhoneFormatterOptionChanged;
extern const QString LWDefaultAddressFormatChangedNotification;
extern const QString LWPCCTCNotification;
extern const QString LWDialingSerialPortNameChanged;
// Distributed, after the defaults were synchronised.
extern const QString LWPersonDefaultNameOrderingChangedNotification;
extern const QString LWPersonSortByChangedNotification;

// Keys of a block entry in "BlockDefaults".
extern const QString LWBlockIDKey; // "ID"
extern const QString LWBlockActiveKey; // "Active"
extern const QString LWBlockExpandedKey; // "Expanded"
extern const QString LWBlockAlwaysShowKey; // "AlwaysShow"
extern const QString LWBlockLabelTemplateKey; // "LabelTemplate"

class LWPreferences {
public:
    static LWPreferences& sharedPreferences();
    LWPreferences(const LWPreferences&) = delete;
    LWPreferences& operator=(const LWPreferences&) = delete;

    // Writes the default of every key still absent ("BlockDefaults" is always
    // completed and written back). Creation runs it; tests run it again on a
    // domain they emptied.
    void setupDefaultDefaults();

    // General and tabs
    bool autocompleteEnabled() const;
    void setAutocompleteEnabled(bool enabled);
    bool continuousSpellCheckingEnabled() const;
    void setContinuousSpellCheckingEnabled(bool enabled);
    bool startsSearchAfterUserPressesReturn() const;
    void setStartsSearchAfterUserPressesReturn(bool starts);
    bool askBeforePresentingMultipleResultsWindow() const;
    void setAskBeforePresentingMultipleResultsWindow(bool ask);
    bool tabsLocatedAtTop() const;
    void setTabsLocatedAtTop(bool atTop);
    bool alwaysShowTabBar() const;
    void setAlwaysShowTabBar(bool show);
    bool selectNewTabsWhenCreated() const;
    void setSelectNewTabsWhenCreated(bool select);
    qint64 numberOfContactWindowsVisibleAtStartup() const;
    void setNumberOfContactWindowsVisibleAtStartup(qint64 count);
    // Window states by window position: each an array of tab entries.
    // Absent (an invalid QVariant) beyond the end.
    QVariant winControllerStateAtIndex(quint64 index) const;
    void setWinControllerState(const QVariantList& state, quint64 index);

    // Contact names, sorting and the contact list
    qint32 defaultNameOrdering() const;
    void setDefaultNameOrdering(qint32 ordering);
    qint32 sortBy() const;
    void setSortBy(qint32 sortBy);
    qint32 defaultMapService() const;
    void setDefaultMapService(qint32 service);
    QString defaultCountryFormat() const;
    void setDefaultCountryFormat(const QString& country);
    bool alwaysPlacePostalCodeFirst() const;
    void setAlwaysPlacePostalCodeFirst(bool first);
    qint32 contactListOptions() const;
    void setContactListOptions(qint32 options);
    bool showsSortKeyInBold() const;
    void setShowsSortKeyInBold(bool bold);
    bool showsAlphabetBar() const;
    void setShowsAlphabetBar(bool shows);
    QString alphabetBarRequiredTabCharacterString() const;
    void setAlphabetBarRequiredTabCharacterString(const QString& characters);
    // The stored font, else the system font of size 11.
    QFont contactListFont() const;
    void setContactListFont(const QFont& font);
    // The stored colour, else black; none removes it.
    platform::ColorRef contactListTextColor() const;
    void setContactListTextColor(const platform::ColorRef& color);
    QStringList nameTitles() const;
    void addNameTitle(const QString& title);
    QStringList nameSuffixes() const;
    void addNameSuffix(const QString& suffix);

    // Contact card layout
    qint64 defaultContactTemplateForNameBlock() const;
    void setDefaultContactTemplateForNameBlock(qint64 value);
    qint64 defaultOrganizationTemplateForNameBlock() const;
    void setDefaultOrganizationTemplateForNameBlock(qint64 value);
    qint64 defaultHeightOfNotesBlock() const;
    void setDefaultHeightOfNotesBlock(qint64 value);
    QVariantList blockDefaults() const;
    void setBlockDefaults(const QVariantList& entries);
    bool summaryViewEnabled() const;
    void setSummaryViewEnabled(bool enabled);
    qint32 defaultSummaryView() const;
    void setDefaultSummaryView(qint32 view);
    // The card theme's name; the card views make the theme from it.
    QString themeName() const;
    void setThemeName(const QString& name);
    qint64 minColumns() const;
    void setMinColumns(qint64 columns);
    qint64 maxColumns() const;
    void setMaxColumns(qint64 columns);
    bool alwaysShowDefaultLabels() const;
    void setAlwaysShowDefaultLabels(bool show);

    // Phone numbers: a format is a string where "#" is one digit.
    bool phoneFormattingEnabled() const;
    void setPhoneFormattingEnabled(bool enabled);
    QStringList phoneFormats() const;
    void setPhoneFormats(const QStringList& formats);
    bool usingCustomFormat() const;
    void setUsingCustomFormat(bool custom);
    // The default format sets of the current country, or an empty list; "us"
    // and "ca" also get each format with " x###" and " x####" extensions.
    QList<QStringList> defaultPhoneFormatsForCountryFormat() const;

    // Calendar themes
    QList<std::shared_ptr<LWCalendarTheme>> calendarThemes();
    std::shared_ptr<LWCalendarTheme> calendarThemeWithName(const QString& name);
    std::shared_ptr<LWCalendarTheme> defaultCalendarTheme();
    std::shared_ptr<LWCalendarTheme> printCalendarTheme();
    std::shared_ptr<LWCalendarTheme> currentCalendarTheme();
    // Without a theme: an error in the log, nothing changes.
    void setCurrentCalendarTheme(const std::shared_ptr<LWCalendarTheme>& theme);
    // The Default and Print themes stay: an error in the log, nothing changes.
    void removeCalendarTheme(const LWCalendarTheme& theme);
    // A null old name is none (an empty one is a name). The Default and Print
    // themes keep their names: an error in the log, nothing changes.
    void addOrUpdateCalendarTheme(const LWCalendarTheme& theme, const QString& oldName = {});

    // Telephony
    qint64 defaultDialer() const;
    void setDefaultDialer(qint64 dialer);
    qint64 defaultSMSSender() const;
    void setDefaultSMSSender(qint64 sender);
    bool shouldPauseExternalApplicationsOnCall() const;
    void setShouldPauseExternalApplicationsOnCall(bool pause);
    bool shouldResumeExternalApplicationsOnCall() const;
    void setShouldResumeExternalApplicationsOnCall(bool resume);
    bool shouldNotifyUserWhenLineIsRinging() const;
    void setShouldNotifyUserWhenLineIsRinging(bool notify);
    bool shouldUseBluetoothPhone() const;
    void setShouldUseBluetoothPhone(bool use);
    QString bluetoothPhoneAddress() const;
    void setBluetoothPhoneAddress(const QString& address);
    bool shouldActivateBluetoothOnStartup() const;
    void setShouldActivateBluetoothOnStartup(bool activate);
    QString serialPortName() const;
    void setSerialPortName(const QString& name);
    QString modemInitString() const;
    void setModemInitString(const QString& initString);
    bool shouldActivateModemOnStartup() const;
    void setShouldActivateModemOnStartup(bool activate);

    // Maps
    QStringList streetAddressFilterKeywordsForMaps() const;
    bool ignoreUSZipCodeForMaps() const;
    bool ignoreUSZipPlus4CodeForMaps() const;
    bool useUKPostcodeOnlyForMaps() const;

    // History block of the card
    QStringList historyBlockColumns() const;
    void setHistoryBlockColumns(const QStringList& columns);
    QString historyBlockSortColumnIdentifier() const;
    void setHistoryBlockSortColumnIdentifier(const QString& identifier);
    bool historyBlockSortDown() const;
    void setHistoryBlockSortDown(bool down);

    // Tab states (LWPreferencesTabStates.cpp)
    static QVariantMap saveStateOfCalendarViewController(LWCalendarViewController* controller);
    static void loadState(const QVariantMap& state, LWCalendarViewController* controller);
    static QVariantMap saveStateOfContactViewController(LWContactViewController* controller);
    static void loadState(const QVariantMap& state, LWContactViewController* controller);

    // The built-in texts of the defaults, in stored order.
    static const QStringList& defaultNameTitles();
    static const QStringList& defaultNameSuffixes();

private:
    LWPreferences();
    void completeBlockDefaults();
    void storeCalendarThemes(const QList<std::shared_ptr<LWCalendarTheme>>& themes);
};
