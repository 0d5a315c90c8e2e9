// Names of address-book properties, address keys and multi-value labels.
#pragma once

#include <QString>

namespace platform {

// Properties of every record.
extern const QString kABUIDProperty; // "UID", read only
extern const QString kABCreationDateProperty; // "Creation"
extern const QString kABModificationDateProperty; // "Modification"

// Properties of a person.
extern const QString kABFirstNameProperty; // "First"
extern const QString kABLastNameProperty; // "Last"
extern const QString kABFirstNamePhoneticProperty; // "FirstPhonetic"
extern const QString kABLastNamePhoneticProperty; // "LastPhonetic"
extern const QString kABMiddleNameProperty; // "Middle"
extern const QString kABMiddleNamePhoneticProperty; // "MiddlePhonetic"
extern const QString kABTitleProperty; // "Title"
extern const QString kABSuffixProperty; // "Suffix"
extern const QString kABNicknameProperty; // "Nickname"
extern const QString kABMaidenNameProperty; // "MaidenName"
extern const QString kABBirthdayProperty; // "Birthday"
extern const QString kABOrganizationProperty; // "Organization"
extern const QString kABJobTitleProperty; // "JobTitle"
extern const QString kABDepartmentProperty; // "ABDepartment"
extern const QString kABHomePageProperty; // "HomePage"
extern const QString kABNoteProperty; // "Note"
extern const QString kABPersonFlags; // "ABPersonFlags"
extern const QString kABURLsProperty; // "URLs"
extern const QString kABEmailProperty; // "Email"
extern const QString kABPhoneProperty; // "Phone"
extern const QString kABAddressProperty; // "Address"
extern const QString kABOtherDatesProperty; // "ABDate"
extern const QString kABRelatedNamesProperty; // "ABRelatedNames"
extern const QString kABAIMInstantProperty; // "AIMInstant"
extern const QString kABICQInstantProperty; // "ICQInstant"
extern const QString kABJabberInstantProperty; // "JabberInstant"
extern const QString kABMSNInstantProperty; // "MSNInstant"
extern const QString kABYahooInstantProperty; // "YahooInstant"

// Properties of a group.
extern const QString kABGroupNameProperty; // "GroupName"

// Keys of an address dictionary.
extern const QString kABAddressStreetKey; // "Street"
extern const QString kABAddressCityKey; // "City"
extern const QString kABAddressStateKey; // "State"
extern const QString kABAddressZIPKey; // "ZIP"
extern const QString kABAddressCountryKey; // "Country"
extern const QString kABAddressCountryCodeKey; // "CountryCode"

// Labels of multi-value entries.
extern const QString kABHomeLabel; // "_$!<Home>!$_"
extern const QString kABWorkLabel; // "_$!<Work>!$_"
extern const QString kABOtherLabel; // "_$!<Other>!$_"
extern const QString kABHomePageLabel; // "_$!<HomePage>!$_"
extern const QString kABPhoneMobileLabel; // "_$!<Mobile>!$_"
extern const QString kABPhoneMainLabel; // "_$!<Main>!$_"
extern const QString kABPhoneHomeFAXLabel; // "_$!<HomeFAX>!$_"
extern const QString kABPhoneWorkFAXLabel; // "_$!<WorkFAX>!$_"
extern const QString kABPhonePagerLabel; // "_$!<Pager>!$_"
extern const QString kABAnniversaryLabel; // "_$!<Anniversary>!$_"
extern const QString kABFatherLabel; // "_$!<Father>!$_"
extern const QString kABMotherLabel; // "_$!<Mother>!$_"
extern const QString kABParentLabel; // "_$!<Parent>!$_"
extern const QString kABBrotherLabel; // "_$!<Brother>!$_"
extern const QString kABSisterLabel; // "_$!<Sister>!$_"
extern const QString kABChildLabel; // "_$!<Child>!$_"
extern const QString kABFriendLabel; // "_$!<Friend>!$_"
extern const QString kABSpouseLabel; // "_$!<Spouse>!$_"
extern const QString kABPartnerLabel; // "_$!<Partner>!$_"
extern const QString kABAssistantLabel; // "_$!<Assistant>!$_"
extern const QString kABManagerLabel; // "_$!<Manager>!$_"

} // namespace platform
