// The texts of the address-book names.
#include "platform/addressbook/ABGlobals.h"

namespace platform {

// Properties of every record.
const QString kABUIDProperty = QStringLiteral("UID");
// These constants are built during static initialization, so another file's global initializer may
// run before them. The group's type table and the table of display texts are function-local
// statics, filled on first call, which avoids that dependence.
const QString kABCreationDateProperty = QStringLiteral("Creation");
const QString kABModificationDateProperty = QStringLiteral("Modification");

// Properties of a person.
const QString kABFirstNameProperty = QStringLiteral("First");
const QString kABLastNameProperty = QStringLiteral("Last");
const QString kABFirstNamePhoneticProperty = QStringLiteral("FirstPhonetic");
const QString kABLastNamePhoneticProperty = QStringLiteral("LastPhonetic");
const QString kABMiddleNameProperty = QStringLiteral("Middle");
const QString kABMiddleNamePhoneticProperty = QStringLiteral("MiddlePhonetic");
const QString kABTitleProperty = QStringLiteral("Title");
const QString kABSuffixProperty = QStringLiteral("Suffix");
const QString kABNicknameProperty = QStringLiteral("Nickname");
const QString kABMaidenNameProperty = QStringLiteral("MaidenName");
const QString kABBirthdayProperty = QStringLiteral("Birthday");
const QString kABOrganizationProperty = QStringLiteral("Organization");
const QString kABJobTitleProperty = QStringLiteral("JobTitle");
// The stored text carries an "AB" prefix that the neighbouring names lack, so it can't be derived
// from the constant's name.
const QString kABDepartmentProperty = QStringLiteral("ABDepartment");
// Differs from the text of kABHomePageLabel, which lets both be keys of the one table of display
// texts.
const QString kABHomePageProperty = QStringLiteral("HomePage");
const QString kABNoteProperty = QStringLiteral("Note");
const QString kABPersonFlags = QStringLiteral("ABPersonFlags");
const QString kABURLsProperty = QStringLiteral("URLs");
const QString kABEmailProperty = QStringLiteral("Email");
const QString kABPhoneProperty = QStringLiteral("Phone");
const QString kABAddressProperty = QStringLiteral("Address");
// The stored text is "ABDate", not a form of "OtherDates"; look data up through the constant.
const QString kABOtherDatesProperty = QStringLiteral("ABDate");
const QString kABRelatedNamesProperty = QStringLiteral("ABRelatedNames");
const QString kABAIMInstantProperty = QStringLiteral("AIMInstant");
const QString kABICQInstantProperty = QStringLiteral("ICQInstant");
const QString kABJabberInstantProperty = QStringLiteral("JabberInstant");
const QString kABMSNInstantProperty = QStringLiteral("MSNInstant");
const QString kABYahooInstantProperty = QStringLiteral("YahooInstant");

// Properties of a group.
const QString kABGroupNameProperty = QStringLiteral("GroupName");

// Keys of an address dictionary.
const QString kABAddressStreetKey = QStringLiteral("Street");
// The address formatter finds these keys inside its format lines by scanning a run of letters. A
// key must therefore consist of letters only and be spelled exactly as in the formats, such as
// "City State ZIP".
const QString kABAddressCityKey = QStringLiteral("City");
const QString kABAddressStateKey = QStringLiteral("State");
// All capitals matter: a format line that says "Zip" would print that word as literal text.
const QString kABAddressZIPKey = QStringLiteral("ZIP");
// Supplies the country text that gets printed; it plays no part in choosing the format.
const QString kABAddressCountryKey = QStringLiteral("Country");
// Chooses the format, trimmed and in lower case, so " US " selects "us". It is not among the keys
// the formatter replaces, so its value is never printed.
const QString kABAddressCountryCodeKey = QStringLiteral("CountryCode");

// Labels of multi-value entries.
const QString kABHomeLabel = QStringLiteral("_$!<Home>!$_");
// The "_$!<" and ">!$_" around the word are part of the stored text and set a standard label apart
// from a user's own "Work". Lookups compare the whole string.
const QString kABWorkLabel = QStringLiteral("_$!<Work>!$_");
const QString kABOtherLabel = QStringLiteral("_$!<Other>!$_");
const QString kABHomePageLabel = QStringLiteral("_$!<HomePage>!$_");
const QString kABPhoneMobileLabel = QStringLiteral("_$!<Mobile>!$_");
const QString kABPhoneMainLabel = QStringLiteral("_$!<Main>!$_");
const QString kABPhoneHomeFAXLabel = QStringLiteral("_$!<HomeFAX>!$_");
const QString kABPhoneWorkFAXLabel = QStringLiteral("_$!<WorkFAX>!$_");
const QString kABPhonePagerLabel = QStringLiteral("_$!<Pager>!$_");
const QString kABAnniversaryLabel = QStringLiteral("_$!<Anniversary>!$_");
const QString kABFatherLabel = QStringLiteral("_$!<Father>!$_");
const QString kABMotherLabel = QStringLiteral("_$!<Mother>!$_");
const QString kABParentLabel = QStringLiteral("_$!<Parent>!$_");
const QString kABBrotherLabel = QStringLiteral("_$!<Brother>!$_");
const QString kABSisterLabel = QStringLiteral("_$!<Sister>!$_");
const QString kABChildLabel = QStringLiteral("_$!<Child>!$_");
const QString kABFriendLabel = QStringLiteral("_$!<Friend>!$_");
const QString kABSpouseLabel = QStringLiteral("_$!<Spouse>!$_");
const QString kABPartnerLabel = QStringLiteral("_$!<Partner>!$_");
const QString kABAssistantLabel = QStringLiteral("_$!<Assistant>!$_");
const QString kABManagerLabel = QStringLiteral("_$!<Manager>!$_");

} // namespace platform
