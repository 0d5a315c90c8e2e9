/*
 * Tests contacts from single values up to whole libraries: cards written and parsed in several
 * vCard versions, group nesting, smart groups, tags, birthdays and merging. Card tests mostly go
 * through onlyPerson, which parses a text and expects exactly one person, and then compare the
 * result with the person written or with literal values. Multi-value properties are built by
 * multi() and read back by entries(), which reduces them to values and labels. Tests that need
 * storage use the library fixture, where changes become visible to a second library only after a
 * save. The reference-file test compares a textual dump of each card's person with a stored one,
 * and then with the dump after another round trip.
 */
#include "LibraryFixture.h"

#include "frameworks/QKDataModel/QKGroup.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKPersonMerge.h"
#include "frameworks/QKDataModel/QKPredicate.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModel/QKSmartGroup.h"
#include "frameworks/QKDataModel/QKVCardConverter.h"
#include "testing/TestFiles.h"

#include <QDir>

#include <QTimeZone>

namespace {

using Contacts = LibraryFixture;

// The primary entry is given as an index into entries, but a multi-value names it by identifier,
// so the identifiers returned by addValue are collected first. With no entries, or an index out of
// range, ids.value() yields an empty string.
QKMultiValue multi(const QList<std::pair<QVariant, QString>>& entries, int primary = 0)
{
    QKMultiValue value;
    QStringList ids;
    for (const auto& [item, label] : entries)
        ids.append(value.addValue(item, label));
    value.setPrimaryIdentifier(ids.value(primary));
    return value;
}

// Leaves out the entry's identifier and whether it is primary, so two entries are equal when value
// and label are. Tests that care about the primary entry check it separately.
struct Entry {
    QVariant value;
    QString label;
    bool operator==(const Entry&) const = default;
};

// Lists the entries in index order, so a changed order fails a comparison as well. An unset
// property converts to a default-constructed QKMultiValue instead of failing.
QList<Entry> entries(const QKRecord& record, const QString& property)
{
    const QKMultiValue value = record.valueForProperty(property).value<QKMultiValue>();
    QList<Entry> result;
    for (int i = 0; i < value.count(); ++i)
        result.append({ value.valueAtIndex(i), value.labelAtIndex(i) });
    return result;
}

// Uses EXPECT because the fatal ASSERT macros cannot be used in a function that returns a value.
// On a parse failure the test therefore runs on, and value(0) hands back a default-constructed
// reference, so callers assert the result before they dereference it.
QKPersonRef onlyPerson(const QByteArray& text)
{
    platform::Error error;
    const QList<QKPersonRef> people = qkPeopleWithVCardRepresentation(text, nullptr, &error);
    EXPECT_TRUE(error.isNull()) << error.localizedDescription().toStdString();
    EXPECT_EQ(people.size(), 1);
    return people.value(0);
}

} // namespace

TEST_F(Contacts, VCardWrittenAndReadBackKeepsEveryField)
{
    QKPerson person;
    // Several values hold characters with a meaning in vCard text. An unescaped semicolon in "Ada;
    // Augusta" would split the name into further components, and a raw line break in the notes
    // would end the property.
    const QList<std::pair<QString, QString>> texts { { QKFirstNameProperty, "Ada; Augusta" },
        { QKLastNameProperty, "Lovelace" }, { QKMiddleNameProperty, "King" }, { QKTitleProperty, "Countess" },
        { QKSuffixProperty, "Jr." }, { QKNicknameProperty, "Enchantress, of numbers" },
        { QKOrganizationProperty, "Analytical" }, { QKDepartmentProperty, "Engines" },
        { QKJobTitleProperty, "Programmer" }, { QKNotesProperty, "Line one\nLine two" },
        { QKMaidenNameProperty, "Byron" }, { QKFirstNamePhoneticProperty, "AY-da" } };
    for (const auto& [property, value] : texts)
        person.setValue(value, property);
    person.setValue(QDateTime(QDate(1815, 12, 10), QTime(12, 0), QTimeZone::utc()), QKBirthdayProperty);
    // The primary entry is the second one, since index 0 could pass merely by being the default.
    // "Lab bench" is free text instead of one of the label constants, so custom labels are covered
    // too.
    person.setValue(
        QVariant::fromValue(multi({ { "555 1234", QKLabelWork }, { "555 9999", QKLabelMobile },
                                      { "555 0000", QKLabelHomeFAX }, { "555 7777", "Lab bench" } },
            1)),
        QKPhoneNumbersProperty);
    person.setValue(
        QVariant::fromValue(multi({ { "ada@example.org", QKLabelHome } })), QKEmailAddressesProperty);
    person.setValue(
        QVariant::fromValue(multi({ { QVariantMap { { QKAddressStreetKey, "12 St James's Square" },
                                          { QKAddressCityKey, "London" }, { QKAddressPostalCodeKey, "SW1" } },
            QKLabelHome } })),
        QKAddressesProperty);
    // The length of 18 covers the 17 written bytes and the terminating zero of the literal, so the
    // picture ends in a zero byte that has to survive the trip.
    person.setImageData(QByteArray("\x89PNG\r\n\x1a\n-picture-", 18));

    const QKPersonRef read = onlyPerson(qkVCardRepresentation(person));
    ASSERT_TRUE(read);
    for (const auto& [property, value] : texts)
        EXPECT_EQ(read->valueForProperty(property).toString(), value) << property.toStdString();
    // Only the calendar date is compared, not the noon time that was set.
    EXPECT_EQ(read->valueForProperty(QKBirthdayProperty).toDateTime().date(), QDate(1815, 12, 10));
    for (const QString& property : { QKPhoneNumbersProperty, QKEmailAddressesProperty, QKAddressesProperty })
        EXPECT_EQ(entries(*read, property), entries(person, property)) << property.toStdString();
    EXPECT_EQ(
        read->valueForProperty(QKPhoneNumbersProperty).value<QKMultiValue>().indexOfPrimaryIdentifier(), 1);
    EXPECT_EQ(read->imageData(), person.imageData());
}

TEST_F(Contacts, VCardVersionsTwoOneToFourRead)
{
    // In the first case =FC is ü in ISO-8859-1 and the = at the line end is a soft break, so
    // "J=FCr=" and "gen" join to Jürgen. In the second, unfolding drops the line break and one
    // space, and the escaped comma becomes plain: "Jo", "hn\, Jr" reads as "John, Jr". HOME and
    // FAX together select the single home fax label. The third has no N line, so the first name
    // comes from FN, and the tel: prefix is not part of the number.
    const struct {
        const char* what;
        QByteArray text;
        QString first;
        QString phone;
        QString phoneLabel;
    } cases[] = {
        { "2.1 quoted-printable, charset and bare types",
            "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:M=FCller;J=FCr="
            "\r\ngen\r\n"
            "TEL;CELL;VOICE:+49 170 1\r\nEND:VCARD\r\n",
            QString::fromUtf8("Jürgen"), "+49 170 1", QKLabelMobile },
        { "3.0 folding and escapes",
            "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Doe;Jo\r\n hn\\, Jr;;;\r\nTEL;TYPE=HOME,FAX:1\r\nEND:VCARD\r\n",
            "John, Jr", "1", QKLabelHomeFAX },
        { "4.0 tel address and pref",
            "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Solo\r\nTEL;VALUE=uri;TYPE=work;PREF=1:tel:+1-555\r\n"
            "PHOTO:data:image/png;base64,aGk=\r\nEND:VCARD\r\n",
            "Solo", "+1-555", QKLabelWork },
    };
    for (const auto& c : cases) {
        const QKPersonRef person = onlyPerson(c.text);
        ASSERT_TRUE(person) << c.what;
        EXPECT_EQ(person->valueForProperty(QKFirstNameProperty).toString(), c.first) << c.what;
        const QList<Entry> phones = entries(*person, QKPhoneNumbersProperty);
        ASSERT_EQ(phones.size(), 1) << c.what;
        EXPECT_EQ(phones.first().value.toString(), c.phone) << c.what;
        EXPECT_EQ(phones.first().label, c.phoneLabel) << c.what;
    }
    // The picture of the 4.0 card is embedded as a base64 data URI and has to arrive decoded.
    EXPECT_EQ(onlyPerson(cases[2].text)->imageData(), "hi");
}

TEST_F(Contacts, UnbalancedCardsAreAnErrorWithTheLine)
{
    platform::Error error;
    EXPECT_TRUE(
        qkPeopleWithVCardRepresentation("BEGIN:VCARD\nFN:A\nBEGIN:VCARD\n", nullptr, &error).isEmpty());
    EXPECT_TRUE(error.localizedDescription().startsWith(QStringLiteral("Line 3")))
        << error.localizedDescription().toStdString();
    // Cleared so that a message left by the call before cannot satisfy the next check.
    error = {};
    EXPECT_TRUE(qkPeopleWithVCardRepresentation("BEGIN:VCARD\nFN:A\n", nullptr, &error).isEmpty());
    // The text just stops here, so the error points at the BEGIN that was left open and not at the
    // last line.
    EXPECT_TRUE(error.localizedDescription().startsWith(QStringLiteral("Line 1")));
    error = {};
    // With a source name given, the name leads the message and "line" follows in lower case.
    EXPECT_TRUE(qkPeopleWithVCardRepresentation("BEGIN:VCARD\nFN:A\n", nullptr, &error, "ann.vcf").isEmpty());
    EXPECT_EQ(error.localizedDescription(), QStringLiteral("ann.vcf: line 1: BEGIN:VCARD is never ended."));
}

TEST_F(Contacts, GroupsRefuseCyclesAndTheAllContactsGroupComesFirst)
{
    auto a = added<QKGroup>(*library);
    auto b = added<QKGroup>(*library);
    auto c = added<QKGroup>(*library);
    ASSERT_TRUE(library->save());
    // Builds the chain a, b, c, with each changed parent passed to updateRecord. Adding a below c
    // would close the loop, and adding a to itself is the shortest loop; both calls return false.
    EXPECT_TRUE(a->addSubgroup(b));
    library->updateRecord(a);
    EXPECT_TRUE(b->addSubgroup(c));
    library->updateRecord(b);
    ASSERT_TRUE(library->save());
    EXPECT_FALSE(c->addSubgroup(a));
    EXPECT_FALSE(a->addSubgroup(a));
    const QKRecordList top = library->topLevelGroups();
    // Four groups exist, the built-in one included, but b and c each have a parent, so only the
    // built-in group and a are at the top.
    ASSERT_EQ(top.size(), 2);
    EXPECT_EQ(qkRecordCast<QKGroup>(top.first())->groupType(), QKGroup::AllContacts);
    EXPECT_EQ(qkRecordCast<QKGroup>(top.first())->name(), QStringLiteral("All Contacts"))
        << "the built-in group is stored without a name; its row needs one";
    EXPECT_EQ(top.last(), a);
}

TEST_F(Contacts, MeCardAndSmartGroupsOverStoredPredicates)
{
    auto ada = added<QKPerson>(*library);
    ada->setValue(QStringLiteral("Ada"), QKFirstNameProperty);
    ada->setValue(
        QVariant::fromValue(multi({ { "ada@EXAMPLE.org", QKLabelWork } })), QKEmailAddressesProperty);
    auto bob = added<QKPerson>(*library);
    bob->setValue(QStringLiteral("Bob"), QKFirstNameProperty);
    auto smart = added<QKSmartGroup>(*library);
    // The stored address and the suffix differ in case, so Ada matches only if the comparison
    // ignores it. The second branch has an unknown operator and must match nobody: if it matched
    // everyone, the "or" would let Bob in and the group would have two members.
    smart->setPredicate(qkCompoundPredicate(QStringLiteral("or"),
        { qkComparisonPredicate(QKEmailAddressesProperty, QKPredicateOperator::EndsWith, "example.ORG"),
            QVariantMap { { "operator", "no such operator" } } }));
    library->setMe(bob);
    ASSERT_TRUE(library->save());

    // A second library has to find the chosen person and the predicate in what was saved, since it
    // does not share the objects set up above.
    auto other = open();
    EXPECT_EQ(other->me()->uniqueId(), bob->uniqueId());
    auto stored = qkRecordCast<QKSmartGroup>(other->recordWithUniqueId(smart->uniqueId()));
    ASSERT_EQ(stored->members().size(), 1);
    EXPECT_EQ(stored->members().first()->uniqueId(), ada->uniqueId());
    EXPECT_EQ(stored->groupType(), QKGroup::Smart);
}

namespace {

// A person as text: every value of the record, multi-value entries with
// their labels (the primary one marked), and the lines kept from the card.
QString dump(const QKPerson& person)
{
    // Lines follow the order of person.properties(), so the stored dumps depend on that order.
    // Unset properties give no line.
    QStringList lines;
    for (const QString& property : person.properties()) {
        const QVariant value = person.valueForProperty(property);
        if (!value.isValid())
            continue;
        if (person.isMultiValueProperty(property)) {
            const QKMultiValue multi = value.value<QKMultiValue>();
            for (int i = 0; i < multi.count(); ++i) {
                const QVariant item = multi.valueAtIndex(i);
                QString text = item.typeId() == QMetaType::QVariantMap
                    ? QStringList(item.toMap().keys()).join(QLatin1Char('|'))
                    : item.toString();
                // A map, such as an address, becomes key=value pairs joined by bars. QVariantMap
                // iterates in key order, so the text does not depend on the order in which the
                // parts were set.
                if (item.typeId() == QMetaType::QVariantMap) {
                    QStringList parts;
                    const QVariantMap map = item.toMap();
                    for (auto it = map.begin(); it != map.end(); ++it)
                        parts.append(it.key() + QLatin1Char('=') + it.value().toString());
                    text = parts.join(QLatin1Char('|'));
                } else if (item.typeId() == QMetaType::QDateTime) {
                    // Only the UTC date is printed, so two times on the same UTC day give the same
                    // text.
                    text = item.toDateTime().toUTC().date().toString(Qt::ISODate);
                }
                // Line breaks are written as \n to keep each entry on one line. The primary mark
                // appears only when there are several entries to choose from. All pieces go into a
                // single arg() call, so a value that itself contains %1 is not taken for a
                // placeholder.
                lines.append(QStringLiteral("%1 %2: %3%4")
                                 .arg(property, multi.labelAtIndex(i),
                                     text.replace(QLatin1Char('\n'), QLatin1String("\\n")),
                                     multi.count() > 1 && i == multi.indexOfPrimaryIdentifier()
                                         ? QStringLiteral(" (primary)")
                                         : QString()));
            }
        } else if (property == QKVCardExtrasProperty) {
            // Each kept line is put together much as it stands in a card. Group "item1", name
            // "X-FOO", one parameter pair TYPE and home, and value "v" give "kept
            // item1.X-FOO;TYPE=home:v".
            for (const QVariant& extra : value.toList()) {
                const QVariantMap map = extra.toMap();
                QString line = map.value(QStringLiteral("group")).toString();
                if (!line.isEmpty())
                    line += QLatin1Char('.');
                line += map.value(QStringLiteral("name")).toString();
                for (const QVariant& parameter : map.value(QStringLiteral("parameters")).toList())
                    line += QLatin1Char(';') + parameter.toStringList().join(QLatin1Char('='));
                line += QLatin1Char(':') + map.value(QStringLiteral("value")).toString();
                const QByteArray binary = map.value(QStringLiteral("binary")).toByteArray();
                // Bytes are shown as base64, so that a difference in binary data shows up in a
                // plain text comparison.
                if (!binary.isEmpty())
                    line += QStringLiteral("[binary ") + QString::fromLatin1(binary.toBase64())
                        + QLatin1Char(']');
                lines.append(QStringLiteral("kept ") + line);
            }
        } else if (value.typeId() == QMetaType::QByteArray) {
            lines.append(property + QStringLiteral(": [binary ")
                + QString::fromLatin1(value.toByteArray().toBase64()) + QLatin1Char(']'));
        } else if (value.typeId() == QMetaType::QDateTime) {
            lines.append(
                property + QStringLiteral(": ") + value.toDateTime().toUTC().date().toString(Qt::ISODate));
        } else {
            lines.append(property + QStringLiteral(": ")
                + value.toString().replace(QLatin1Char('\n'), QLatin1String("\\n")));
        }
    }
    // The text ends in a line break, which the stored dump has to end in as well. A person without
    // values gives a single line break.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace

// Each NAME.vcf of the folder has NAME.vcf.dump beside it: the person it
// reads as. Written as a card and read again, the person is the same.
TEST(VCardReferenceFiles, ReadWriteAndReadAgainKeepEveryProperty)
{
    const QDir folder(QStringLiteral(SUITE_TEST_DATA_DIR "/vcards"));
    const QStringList files = folder.entryList({ QStringLiteral("*.vcf") }, QDir::Files, QDir::Name);
    // Without this, a wrong or empty folder would pass, because the loop would have nothing to
    // check.
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        const QKPersonRef person = onlyPerson(testing_support::readBytes(folder.filePath(name)));
        ASSERT_TRUE(person) << name.toStdString();
        const QString expected
            = QString::fromUtf8(testing_support::readBytes(folder.filePath(name + QStringLiteral(".dump"))));
        // Comparing with the stored dump tests reading alone. The comparison after the round trip
        // uses the person just read, so a failure only there points to writing, or to reading back
        // what was written.
        EXPECT_EQ(dump(*person).toStdString(), expected.toStdString()) << name.toStdString();
        const QByteArray written = qkVCardRepresentation(*person);
        const QKPersonRef again = onlyPerson(written);
        ASSERT_TRUE(again) << name.toStdString();
        EXPECT_EQ(dump(*again).toStdString(), dump(*person).toStdString()) << name.toStdString() << "\n"
                                                                           << written.toStdString();
    }
}

TEST(VCardCaps, CardsPastTheCapsAreRefusedNamingTheCap)
{
    QByteArray longCard = "BEGIN:VCARD\nVERSION:3.0\nFN:Long\n";
    // 10001 phone lines together with BEGIN, VERSION, FN and END make 10005 lines in one card,
    // past the cap of 10000.
    for (int i = 0; i < 10001; ++i)
        longCard += "TEL:" + QByteArray::number(i) + "\n";
    longCard += "END:VCARD\n";
    QByteArray manyCards;
    // The loop includes its upper bound and so makes 100001 cards, one more than the cap. Each
    // card is short, so the cap on lines per card is not what stops it.
    for (int i = 0; i <= 100000; ++i)
        manyCards += "BEGIN:VCARD\nFN:C\nEND:VCARD\n";
    for (const auto& [text, cap] :
        { std::pair { longCard, "10000 lines" }, std::pair { manyCards, "100000 cards" } }) {
        platform::Error error;
        // The whole text is refused: the cards that lie below the cap are not returned either.
        EXPECT_TRUE(qkPeopleWithVCardRepresentation(text, nullptr, &error).isEmpty());
        EXPECT_TRUE(error.localizedDescription().contains(QLatin1String(cap)))
            << error.localizedDescription().toStdString();
    }
}

TEST(VCardFormattedName, AKeptFormattedNameGoesOnceTheNameChanges)
{
    const QKPersonRef person
        = onlyPerson("BEGIN:VCARD\nVERSION:3.0\nN:Halloway;Wren;;;\nFN:Professor Wren Halloway\nEND:VCARD\n");
    ASSERT_TRUE(person);
    // The formatted name says more than the N line does, so it is written back as it was read
    // while the name is unchanged.
    EXPECT_TRUE(qkVCardRepresentation(*person).contains("FN:Professor Wren Halloway"));
    person->setValue("Ada", QKFirstNameProperty);
    const QByteArray renamed = qkVCardRepresentation(*person);
    // After the change the kept text no longer fits the person, so the formatted name is built
    // from the name fields, and the title word that stood only in the old text is gone.
    EXPECT_TRUE(renamed.contains("FN:Ada Halloway")) << renamed.toStdString();
    EXPECT_FALSE(renamed.contains("Professor")) << renamed.toStdString();
}

TEST(PersonTags, AddedOnceInAnyCaseAndRemovedWithoutTouchingCustomFields)
{
    QKPerson person;
    person.setValue(QVariant::fromValue(multi({ { "Leeds", QKLabelBirthplace } })), QKCustomFieldProperty);
    // Surrounding blanks are cut, so the tag is stored as "Chess". The refused values below are
    // repeats in another case, or empty once trimmed.
    EXPECT_TRUE(person.addTag(QStringLiteral("  Chess ")));
    EXPECT_TRUE(person.addTag(QStringLiteral("Work")));
    for (const char* refused : { "chess", "WORK", "", "   " })
        EXPECT_FALSE(person.addTag(QString::fromUtf8(refused))) << refused;
    EXPECT_EQ(person.tags(), QStringList({ "Chess", "Work" }));
    // Removal ignores case too. The second call returns false because the tag is already gone.
    EXPECT_TRUE(person.removeTag(QStringLiteral("CHESS")));
    EXPECT_FALSE(person.removeTag(QStringLiteral("Chess")));
    EXPECT_FALSE(person.removeTag(QString()));
    EXPECT_EQ(person.tags(), QStringList({ "Work" }));
    // Tags live in the custom field property as entries with the keyword label, beside ordinary
    // custom fields. Adding and removing tags must therefore leave entries with other labels, here
    // Leeds, as they are.
    EXPECT_EQ(entries(person, QKCustomFieldProperty),
        QList<Entry>({ { "Leeds", QKLabelBirthplace }, { "Work", QKLabelKeyword } }));
}

TEST(PersonTags, TagsTravelAsCategoriesBothWays)
{
    QKPerson person;
    person.setValue("Ada", QKFirstNameProperty);
    person.setValue(QVariant::fromValue(multi({ { "Leeds", QKLabelBirthplace } })), QKCustomFieldProperty);
    for (const char* tag : { "Chess", "Rock, paper", "Back\\slash" })
        ASSERT_TRUE(person.addTag(QString::fromUtf8(tag)));
    const QByteArray written = qkVCardRepresentation(person);
    // A bare comma separates categories, so one inside a tag is escaped, and a backslash is
    // doubled. Without that, "Rock, paper" would come back as two tags.
    EXPECT_TRUE(written.contains("CATEGORIES:Chess,Rock\\, paper,Back\\\\slash")) << written.toStdString();
    // Just the birthplace is written as a custom field. Tags share its property, and writing them
    // there as well would carry them twice.
    EXPECT_EQ(written.count("X-VARIMEL-CUSTOM"), 1) << written.toStdString();
    const QKPersonRef read = onlyPerson(written);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->tags(), person.tags());
    EXPECT_EQ(entries(*read, QKCustomFieldProperty), entries(person, QKCustomFieldProperty));
    // The categories line is fully taken up as tags, so it must not also be kept as an unknown
    // line, which would then be written out a second time.
    EXPECT_FALSE(read->valueForProperty(QKVCardExtrasProperty).isValid());

    // Several lines, blanks and repeats in other case.
    const QKPersonRef other = onlyPerson("BEGIN:VCARD\nVERSION:3.0\nFN:Bo\nCATEGORIES:Friends, chess "
                                         ",,\nCATEGORIES:friends,Golf\nEND:VCARD\n");
    ASSERT_TRUE(other);
    // The first line gives Friends and chess, and its blank items are dropped. "friends" on the
    // second line repeats an earlier tag in another case, so only Golf is added. The first
    // spelling and the order of appearance are kept.
    EXPECT_EQ(other->tags(), QStringList({ "Friends", "chess", "Golf" }));
}

TEST_F(Contacts, ParentGroupsAndOwnersOfMultiValueEntries)
{
    auto parent = added<QKGroup>(*library);
    auto child = added<QKGroup>(*library);
    auto person = added<QKPerson>(*library);
    const QKMultiValue phones = multi({ { "1", QKLabelHome }, { "2", QKLabelWork } });
    person->setValue(QVariant::fromValue(phones), QKPhoneNumbersProperty);
    ASSERT_TRUE(library->save());
    ASSERT_TRUE(parent->addSubgroup(child));
    library->updateRecord(parent);
    ASSERT_TRUE(library->save());
    // The link was made on parent alone, so child has to find its parent by looking it up. The
    // relation is one-way: parent gets no parent of its own.
    EXPECT_EQ(qkRecordCast<QKGroup>(child)->parentGroups(), QKRecordList { parent });
    EXPECT_TRUE(qkRecordCast<QKGroup>(parent)->parentGroups().isEmpty());

    QString property;
    // An entry's identifier is enough to find the person who holds it, and the out parameter tells
    // which property it sits in. An unknown identifier gives a null person.
    EXPECT_EQ(library->personOwningMultiValueWithIdentifier(phones.identifierAtIndex(1), &property), person);
    EXPECT_EQ(property, QKPhoneNumbersProperty);
    EXPECT_FALSE(library->personOwningMultiValueWithIdentifier("no such entry", &property));
    EXPECT_EQ(phones.indexOfFirstInstanceOfLabel(QKLabelWork), 1);
    EXPECT_EQ(phones.valueForLabel(QKLabelWork), "2");
    // A label that no entry has gives index -1 and an invalid value, so callers can tell it from a
    // stored empty one.
    EXPECT_EQ(phones.indexOfFirstInstanceOfLabel(QKLabelMobile), -1);
    EXPECT_FALSE(phones.valueForLabel(QKLabelMobile).isValid());
}

TEST_F(Contacts, BirthdayIsOneValueWhicheverWayItWasStored)
{
    const QDateTime day(QDate(1815, 12, 10), QTime(12, 0), QTimeZone::utc());
    QKPerson person;
    person.setValue(QVariant::fromValue(multi({ { day, QKLabelBirthdate }, { day, QKLabelAnniversary } })),
        QKOtherDatesProperty);
    // The birthday property is unset here, so the value comes from the entry labelled birthdate
    // among the other dates.
    EXPECT_EQ(person.birthday(), day);
    person.setBirthday(day.addDays(1));
    EXPECT_EQ(person.valueForProperty(QKBirthdayProperty).toDateTime(), day.addDays(1));
    // Setting the birthday writes the property and takes the birthdate entry out, so two differing
    // birthdays cannot exist side by side. The anniversary has the same date but another label,
    // and stays.
    EXPECT_EQ(entries(person, QKOtherDatesProperty), (QList<Entry> { { day, QKLabelAnniversary } }));
    // An invalid date clears the birthday; the property becomes unset instead of holding an
    // invalid date.
    person.setBirthday(QDateTime());
    EXPECT_FALSE(person.birthday().isValid());
    EXPECT_FALSE(person.valueForProperty(QKBirthdayProperty).isValid());
}

TEST(PersonMerge, OverridingValuesWinAndEntriesAreJoined)
{
    QKPerson old;
    old.setValue("Ada", QKFirstNameProperty);
    old.setValue("King", QKLastNameProperty);
    QKMultiValue oldMails;
    oldMails.addValue("ada@x.org", QKLabelWork);
    old.setValue(QVariant::fromValue(oldMails), QKEmailAddressesProperty);
    QKPerson imported;
    imported.setValue("Ada", QKFirstNameProperty);
    imported.setValue("Lovelace", QKLastNameProperty);
    imported.setValue("Analyst", QKJobTitleProperty);
    QKMultiValue newMails;
    newMails.addValue("ada@x.org", QKLabelHome);
    newMails.addValue("countess@y.org", QKLabelHome);
    imported.setValue(QVariant::fromValue(newMails), QKEmailAddressesProperty);

    const QString id = old.uniqueId();
    const QKPersonMergeChanges changes = qkMergeWithOverridingRecord(old, imported);
    // The merge changes old in place, so the record keeps its identity and takes over the imported
    // values.
    EXPECT_EQ(old.uniqueId(), id);
    EXPECT_EQ(old.fullName(), "Ada Lovelace");
    EXPECT_EQ(old.valueForProperty(QKJobTitleProperty), "Analyst");
    EXPECT_EQ(old.valueForProperty(QKEmailAddressesProperty).value<QKMultiValue>().count(), 2);
    // The job title had no value before, so it counts as added. The last name and the mail
    // addresses had one and were changed, so they count as overwritten, even though the addresses
    // were joined. The first name is equal on both sides and appears in neither list.
    EXPECT_EQ(changes.addedProperties, QStringList { QKJobTitleProperty });
    EXPECT_EQ(changes.overwrittenProperties, QStringList({ QKLastNameProperty, QKEmailAddressesProperty }));
}
