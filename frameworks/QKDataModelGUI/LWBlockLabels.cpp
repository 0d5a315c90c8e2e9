// Labels of the card blocks.
#include "frameworks/QKDataModelGUI/LWBlockLabels.h"

#include "frameworks/QKDataModel/QKProperties.h"

#include "frameworks/QKDataModelGUI/LWFrameworkBundle.h"

#include "platform/foundation/StringTable.h"

namespace LWBlockLabels {

// Holds the label choices for each block kind and turns stored labels and kind numbers into text
// for display. offeredLabels() is the one source: hasDefaultFields() tests whether its list is
// empty, and localizedLabel() searches the same lists backwards from the constant to the text.
// Both kinds of text go through the string tables at each call, so the lists themselves hold only
// the untranslated keys. The lists are built once, on the first call, and handed out by reference,
// so callers may keep the reference but cannot change the list.
const QList<LWOfferedLabel>& offeredLabels(int blockKind)
{
    static const QList<LWOfferedLabel> workHomeOther = { { QStringLiteral("work"), QKLabelWork },
        { QStringLiteral("home"), QKLabelHome }, { QStringLiteral("other"), QKLabelOther } };
    static const QList<LWOfferedLabel> phone
        = { { QStringLiteral("work"), QKLabelWork }, { QStringLiteral("home"), QKLabelHome },
              { QStringLiteral("mobile"), QKLabelMobile }, { QStringLiteral("main"), QKLabelMain },
              { QStringLiteral("home fax"), QKLabelHomeFAX }, { QStringLiteral("work fax"), QKLabelWorkFAX },
              { QStringLiteral("pager"), QKLabelPager }, { QStringLiteral("other"), QKLabelOther } };
    static const QList<LWOfferedLabel> urls
        = { { QStringLiteral("home page"), QKLabelHomePage }, { QStringLiteral("work"), QKLabelWork },
              { QStringLiteral("home"), QKLabelHome }, { QStringLiteral("other"), QKLabelOther } };
    static const QList<LWOfferedLabel> dates = { { QStringLiteral("birthday"), QKLabelBirthdate },
        { QStringLiteral("anniversary"), QKLabelAnniversary } };
    static const QList<LWOfferedLabel> relationships = { { QStringLiteral("mother"), QKLabelMother },
        { QStringLiteral("father"), QKLabelFather }, { QStringLiteral("parent"), QKLabelParent },
        { QStringLiteral("sister"), QKLabelSister }, { QStringLiteral("brother"), QKLabelBrother },
        { QStringLiteral("child"), QKLabelChild }, { QStringLiteral("friend"), QKLabelFriend },
        { QStringLiteral("spouse"), QKLabelSpouse }, { QStringLiteral("partner"), QKLabelPartner },
        { QStringLiteral("assistant"), QKLabelAssistant }, { QStringLiteral("manager"), QKLabelManager } };
    static const QList<LWOfferedLabel> custom = { { QStringLiteral("birthplace"), QKLabelBirthplace },
        { QStringLiteral("school attended"), QKLabelSchoolAttended },
        { QStringLiteral("student id"), QKLabelStudentID },
        { QStringLiteral("favorite food"), QKLabelFavoriteFood },
        { QStringLiteral("business hours"), QKLabelBusinessHours },
        { QStringLiteral("tagline"), QKLabelTagline } };
    // A lasting empty list, so that kinds without labels can return a reference too.
    static const QList<LWOfferedLabel> none;
    switch (blockKind) {
    case AddressBlock:
    case EmailBlock:
    case ChatBlock:
        return workHomeOther;
    case PhoneBlock:
        return phone;
    case URLBlock:
        return urls;
    case DatesBlock:
        return dates;
    case RelationshipsBlock:
        return relationships;
    case CustomBlock:
        return custom;
    default:
        return none;
    }
}

bool hasDefaultFields(int blockKind)
{
    return !offeredLabels(blockKind).isEmpty();
}

// Compares against the stored constant, not the shown text, and the first match wins.
QString localizedLabel(const QString& label)
{
    // Address, e-mail and chat are left out because their work, home and other labels are all in
    // the phone list.
    for (int kind : { PhoneBlock, URLBlock, DatesBlock, RelationshipsBlock, CustomBlock }) {
        for (const LWOfferedLabel& offered : offeredLabels(kind)) {
            if (offered.constant == label)
                return lwLocalizedString(offered.text, QStringLiteral("Labels"));
        }
    }
    // A label that matches no constant, such as one typed by the user, comes back unchanged.
    return label;
}

QString blockName(int blockKind)
{
    // The position in this array is the BlockKind value, so a new kind needs its name at the
    // matching place.
    static const char* const names[] = { "Name", "Address", "Phone", "E-Mail", "URLs", "Chat", "Dates",
        "Relationships", "Notes", "Tags", "Custom", "Attachments" };
    // Kind 9 reads "Tags". Negative numbers and those from 12 on fall through to the text below,
    // which shows the number itself, as in "Unknown block 12" before translation.
    if (blockKind >= 0 && blockKind < int(std::size(names)))
        return lwLocalizedString(
            QString::fromLatin1(names[blockKind]), QStringLiteral("LWBlockHolderViewController"));
    return platform::fillPlaceholders(
        lwLocalizedString(QStringLiteral("Unknown block %@"), QStringLiteral("LWBlockHolderViewController")),
        { QString::number(blockKind) });
}

} // namespace LWBlockLabels
