// Display texts of standard labels and properties.
#include "platform/addressbook/ABLocalizedPropertyOrLabel.h"

#include "platform/addressbook/ABGlobals.h"

#include <QCoreApplication>
#include <QHash>

namespace platform {

namespace {

// Maps stored names to English source texts. Labels and properties share one table because the
// label markers keep their keys apart: "_$!<HomePage>!$_" gives "home page", while "HomePage"
// gives "Home Page". Names without an entry, such as "UID", "Creation" or the phonetic names, have
// no display text here.
const QHash<QString, const char*>& englishTexts()
{
    // QT_TRANSLATE_NOOP only marks a literal for Qt's translation tools and yields it unchanged,
    // so the table holds English whatever the language. The pointers stay valid because string
    // literals last as long as the program. Being a local static, the table is filled on the first
    // call.
    static const QHash<QString, const char*> texts {
        { kABHomeLabel, QT_TRANSLATE_NOOP("ABAddressBook", "home") },
        { kABWorkLabel, QT_TRANSLATE_NOOP("ABAddressBook", "work") },
        { kABOtherLabel, QT_TRANSLATE_NOOP("ABAddressBook", "other") },
        { kABHomePageLabel, QT_TRANSLATE_NOOP("ABAddressBook", "home page") },
        { kABPhoneMobileLabel, QT_TRANSLATE_NOOP("ABAddressBook", "mobile") },
        { kABPhoneMainLabel, QT_TRANSLATE_NOOP("ABAddressBook", "main") },
        { kABPhoneHomeFAXLabel, QT_TRANSLATE_NOOP("ABAddressBook", "home fax") },
        { kABPhoneWorkFAXLabel, QT_TRANSLATE_NOOP("ABAddressBook", "work fax") },
        { kABPhonePagerLabel, QT_TRANSLATE_NOOP("ABAddressBook", "pager") },
        { kABAnniversaryLabel, QT_TRANSLATE_NOOP("ABAddressBook", "anniversary") },
        { kABFatherLabel, QT_TRANSLATE_NOOP("ABAddressBook", "father") },
        { kABMotherLabel, QT_TRANSLATE_NOOP("ABAddressBook", "mother") },
        { kABParentLabel, QT_TRANSLATE_NOOP("ABAddressBook", "parent") },
        { kABBrotherLabel, QT_TRANSLATE_NOOP("ABAddressBook", "brother") },
        { kABSisterLabel, QT_TRANSLATE_NOOP("ABAddressBook", "sister") },
        { kABChildLabel, QT_TRANSLATE_NOOP("ABAddressBook", "child") },
        { kABFriendLabel, QT_TRANSLATE_NOOP("ABAddressBook", "friend") },
        { kABSpouseLabel, QT_TRANSLATE_NOOP("ABAddressBook", "spouse") },
        { kABPartnerLabel, QT_TRANSLATE_NOOP("ABAddressBook", "partner") },
        { kABAssistantLabel, QT_TRANSLATE_NOOP("ABAddressBook", "assistant") },
        { kABManagerLabel, QT_TRANSLATE_NOOP("ABAddressBook", "manager") },
        { kABFirstNameProperty, QT_TRANSLATE_NOOP("ABAddressBook", "First") },
        { kABLastNameProperty, QT_TRANSLATE_NOOP("ABAddressBook", "Last") },
        { kABMiddleNameProperty, QT_TRANSLATE_NOOP("ABAddressBook", "Middle") },
        { kABTitleProperty, QT_TRANSLATE_NOOP("ABAddressBook", "Title") },
        { kABSuffixProperty, QT_TRANSLATE_NOOP("ABAddressBook", "Suffix") },
        { kABNicknameProperty, QT_TRANSLATE_NOOP("ABAddressBook", "Nickname") },
        { kABMaidenNameProperty, QT_TRANSLATE_NOOP("ABAddressBook", "Maiden Name") },
        { kABBirthdayProperty, QT_TRANSLATE_NOOP("ABAddressBook", "Birthday") },
        { kABOrganizationProperty, QT_TRANSLATE_NOOP("ABAddressBook", "Company") },
        { kABJobTitleProperty, QT_TRANSLATE_NOOP("ABAddressBook", "Job Title") },
        { kABDepartmentProperty, QT_TRANSLATE_NOOP("ABAddressBook", "Department") },
        { kABHomePageProperty, QT_TRANSLATE_NOOP("ABAddressBook", "Home Page") },
        { kABURLsProperty, QT_TRANSLATE_NOOP("ABAddressBook", "URLs") },
        { kABNoteProperty, QT_TRANSLATE_NOOP("ABAddressBook", "Note") },
        { kABEmailProperty, QT_TRANSLATE_NOOP("ABAddressBook", "Email") },
        { kABPhoneProperty, QT_TRANSLATE_NOOP("ABAddressBook", "Phone") },
        { kABAddressProperty, QT_TRANSLATE_NOOP("ABAddressBook", "Address") },
        { kABOtherDatesProperty, QT_TRANSLATE_NOOP("ABAddressBook", "Date") },
        { kABRelatedNamesProperty, QT_TRANSLATE_NOOP("ABAddressBook", "Related Name") },
        { kABAIMInstantProperty, QT_TRANSLATE_NOOP("ABAddressBook", "AIM") },
        { kABICQInstantProperty, QT_TRANSLATE_NOOP("ABAddressBook", "ICQ") },
        { kABJabberInstantProperty, QT_TRANSLATE_NOOP("ABAddressBook", "Jabber") },
        { kABMSNInstantProperty, QT_TRANSLATE_NOOP("ABAddressBook", "MSN") },
        { kABYahooInstantProperty, QT_TRANSLATE_NOOP("ABAddressBook", "Yahoo") },
        { kABGroupNameProperty, QT_TRANSLATE_NOOP("ABAddressBook", "Group Name") },
    };
    return texts;
}

} // namespace

// Translates on each call rather than caching the result, so a translator installed later takes
// effect without rebuilding the table. The lookup sees only the text, so a user's own label
// spelled like a property, such as "Phone", is treated as that property.
QString ABLocalizedPropertyOrLabel(const QString& propertyOrLabel)
{
    // A missing key yields a null pointer, which no entry in the table has, so null reliably means
    // "not a standard name". The match is exact: "home" is not the key "_$!<Home>!$_".
    const char* english = englishTexts().value(propertyOrLabel);
    // The context must be the same "ABAddressBook" as in the table's markers, or no translation is
    // found. Qt returns the source text when it has no translation, so "Organization" then shows
    // as "Company", while an unknown "Beach house" comes back unchanged.
    return english ? QCoreApplication::translate("ABAddressBook", english) : propertyOrLabel;
}

} // namespace platform
