/*
 * Checks the exchange of contacts between Daymora's database and a second sync client, the phone,
 * with the truth in between. Local edits must be saved before runTandrel() carries them to the
 * truth, and phone().sync() then fetches them; edits on the phone go the other way, with its sync
 * before the run. The tests compare the records on both sides and read the last end notice to see
 * whether anything was pulled. Phone numbers, addresses and mail addresses are separate records in
 * the truth that point to their contact, while in the database they are values of the person.
 */
#include "Tandrel/Source/tests/TandrelFixture.h"

#include "platform/sync/SyncChange.h"

using platform::ISyncRecordEntityNameKey;

namespace {

// Noon UTC leaves almost twelve hours on either side before a shift of zone would change the day.
const QDateTime birthday(QDate(1970, 4, 1), QTime(12, 0), QTimeZone::utc());

} // namespace

// Sends two people and two nested groups from the database to the phone and compares every kind of
// record there: contact, number, address and group.
TEST_F(TandrelTest, ContactsTravelToTheTruthAndBackEqual)
{
    enableContacts();
    auto ada
        = addPerson("Ada", "Lovelace", { "+44 20 7946 0001", "+44 20 7946 0002" }, { "ada@example.org" });
    ada->setBirthday(birthday);
    QKMultiValue addresses;
    addresses.addValue(QVariantMap { { QKAddressStreetKey, "12 St James's Square" },
                           { QKAddressCityKey, "London" }, { QKAddressCountryCodeKey, "gb" } },
        QKLabelHome);
    ada->setValue(QVariant::fromValue(addresses), QKAddressesProperty);
    auto charles = addPerson("Charles", "Babbage", { "+44 20 7946 0003" });
    auto engines = std::make_shared<QKGroup>();
    engines->setValue("Engines", QKGroupNameProperty);
    auto analytical = std::make_shared<QKGroup>();
    analytical->setValue("Analytical", QKGroupNameProperty);
    database().addRecord(engines);
    database().addRecord(analytical);
    // People and groups are stored before any membership links them; the links then go in through
    // updateRecord() and a second save.
    ASSERT_TRUE(database().save());
    engines->addMember(ada);
    engines->addMember(charles);
    engines->addSubgroup(analytical);
    // Ada belongs to both the group and its subgroup, so the phone must list her directly in
    // Engines too, not just through Analytical.
    analytical->addMember(ada);
    database().updateRecord(engines);
    database().updateRecord(analytical);
    ASSERT_TRUE(database().save());

    ASSERT_EQ(runTandrel(), 0);
    // The truth may name records the phone does not have yet in the first session;
    // the second one settles them.
    ASSERT_TRUE(phone().sync());
    ASSERT_TRUE(phone().sync());

    const QList<QVariantMap> contacts = phoneRecords(contactEntity, "first name", "Ada");
    ASSERT_EQ(contacts.size(), 1);
    EXPECT_EQ(contacts[0].value("last name"), "Lovelace");
    EXPECT_EQ(contacts[0].value("birthday").toDateTime(), birthday);
    const QString adaId = phone().idWhere("first name", "Ada");
    QStringList numbers;
    // Numbers are found through their "contact" relation, so Charles's number stays out of the
    // list. Each is joined with its type, which shows that the first became mobile and the second
    // work.
    for (const QVariantMap& record : phone().records()) {
        if (record.value(ISyncRecordEntityNameKey) == phoneEntity
            && record.value("contact").toStringList() == QStringList { adaId })
            numbers.append(record.value("value").toString() + "/" + record.value("type").toString());
    }
    numbers.sort();
    EXPECT_EQ(numbers, (QStringList { "+44 20 7946 0001/mobile", "+44 20 7946 0002/work" }));
    // The contact holds the identifier of its primary number, not the number itself, so a second
    // lookup is needed. If the relation were empty, the lookup would give an empty record and the
    // check would fail without a crash.
    const QVariantMap primary
        = phone().records().value(contacts[0].value("primary phone number").toStringList().value(0));
    EXPECT_EQ(primary.value("value"), "+44 20 7946 0001");
    ASSERT_EQ(phoneRecords(addressEntity, "city", "London").size(), 1);
    EXPECT_EQ(phoneRecords(addressEntity, "city", "London")[0].value("type"), "home");
    EXPECT_TRUE(phoneRecords(contactEntity, "first name", "Charles").size() == 1);
    const QList<QVariantMap> groups = phoneRecords(groupEntity, "name", "Engines");
    ASSERT_EQ(groups.size(), 1);
    QStringList members = groups[0].value("members").toStringList();
    members.sort();
    // In the truth, people and subgroups share one member list, so Engines has three members: Ada,
    // Charles and Analytical. Identifiers have no useful order, hence both lists are sorted.
    QStringList expected { adaId, phone().idWhere("first name", "Charles"),
        phone().idWhere("name", "Analytical") };
    expected.sort();
    EXPECT_EQ(members, expected);
    // The all-contacts group is the organizer's own.
    for (const QVariantMap& record : phone().records())
        EXPECT_NE(record.value("name"), "All Contacts");

    // The end notice carries booleans.
    ASSERT_TRUE(ends.size() >= 1);
    EXPECT_EQ(ends.last().value("didPullContactChange").typeId(), QMetaType::Bool);
}

// Both sides start from the same two people and change them before either sees the other's work.
// Conflicts are settled by property, not by record: the department and the new number must survive
// next to the job title that both sides changed.
TEST_F(TandrelTest, EditsOnBothSidesAndOneConflictEndAgreed)
{
    enableContacts();
    auto ada = addPerson("Ada", "Lovelace", { "111" }, { "ada@example.org" });
    auto charles = addPerson("Charles", "Babbage", { "222" });
    ASSERT_TRUE(database().save());
    ASSERT_EQ(runTandrel(), 0);
    ASSERT_TRUE(phone().sync());

    // The phone: a new contact with a number, a changed number, Charles removed,
    // and Ada's job title, which Daymora changes too, later.
    const QString grace
        = phone().add(contactEntity, { { "first name", "Grace" }, { "last name", "Hopper" } });
    phone().add(
        phoneEntity, { { "contact", QStringList { grace } }, { "type", "work" }, { "value", "333" } });
    // Finds the identifier of Ada's number by its value, since the number is a record of its own
    // and changing it does not touch the contact.
    const QString adaNumber = [&] {
        for (auto it = phone().records().constBegin(); it != phone().records().constEnd(); ++it) {
            if (it.value().value("value") == "111")
                return it.key();
        }
        return QString();
    }();
    ASSERT_FALSE(adaNumber.isEmpty());
    phone().set(adaNumber, "value", "112");
    phone().remove(phone().idWhere("first name", "Charles"));
    phone().set(phone().idWhere("first name", "Ada"), "job title", "Analyst");
    // The phone's changes must reach the truth before Daymora's run below; this order decides
    // whose job title is the later one.
    ASSERT_TRUE(phone().sync());

    // Daymora: the department of Ada (another property) and her job title (the same one).
    ada = personNamed("Ada");
    ada->setValue("Mathematics", QKDepartmentProperty);
    ada->setValue("Programmer", QKJobTitleProperty);
    database().updateRecord(ada);
    ASSERT_TRUE(database().save());

    ASSERT_EQ(runTandrel(), 0);
    EXPECT_TRUE(ends.last().value("didPullContactChange").toBool());
    ASSERT_TRUE(personNamed("Grace"));
    EXPECT_EQ(values(*personNamed("Grace"), QKPhoneNumbersProperty), QStringList { "333" });
    EXPECT_FALSE(personNamed("Charles"));
    ada = personNamed("Ada");
    ASSERT_TRUE(ada);
    // The list has exactly one entry, so the changed number replaced "111" and was not added
    // beside it.
    EXPECT_EQ(values(*ada, QKPhoneNumbersProperty), QStringList { "112" });
    EXPECT_EQ(ada->valueForProperty(QKDepartmentProperty), "Mathematics");
    // Daymora pushed later: its job title wins.
    EXPECT_EQ(ada->valueForProperty(QKJobTitleProperty), "Programmer");

    ASSERT_TRUE(phone().sync());
    const QVariantMap adaOnPhone = phone().records().value(phone().idWhere("first name", "Ada"));
    EXPECT_EQ(adaOnPhone.value("job title"), "Programmer");
    EXPECT_EQ(adaOnPhone.value("department"), "Mathematics");
    EXPECT_EQ(phoneRecords(contactEntity, "first name", "Grace").size(), 1);
    EXPECT_TRUE(phoneRecords(contactEntity, "first name", "Charles").isEmpty());

    // A second run changes nothing: nothing pulled, nothing pushed twice.
    ASSERT_EQ(runTandrel(), 0);
    EXPECT_FALSE(ends.last().value("didPullContactChange").toBool());
    // Ada and Grace; Charles must not come back through the second run.
    EXPECT_EQ(people().size(), 2);
}

// Starts with records that only the phone made and enables contacts on an empty database
// afterwards, so the first exchange is purely a pull.
TEST_F(TandrelTest, ContactsOfTheTruthArriveInAnEmptyDatabaseWithGroupsAndSubgroups)
{
    const QString ada = phone().add(contactEntity,
        { { "first name", "Ada" }, { "last name", "Lovelace" }, { "display order", "lastNameFirst" },
            { "birthday", birthday } });
    const QString number = phone().add(
        phoneEntity, { { "contact", QStringList { ada } }, { "type", "mobile" }, { "value", "555" } });
    // This type comes with a label of its own, and the label is what the person must show: "Club",
    // not "other".
    phone().add(emailEntity,
        { { "contact", QStringList { ada } }, { "type", "other" }, { "label", "Club" },
            { "value", "ada@club.example" } });
    // Contact and number refer to each other. The contact is created first, then the number that
    // names it, and only then can the contact name its primary number.
    phone().set(ada, "primary phone number", QStringList { number });
    const QString inner
        = phone().add(groupEntity, { { "name", "Inner" }, { "members", QStringList { ada } } });
    // The member is a group, which has to arrive as a subgroup of Outer and not as a person.
    phone().add(groupEntity, { { "name", "Outer" }, { "members", QStringList { inner } } });
    ASSERT_TRUE(phone().sync());

    database();
    enableContacts();
    ASSERT_EQ(runTandrel(), 0);
    const auto person = personNamed("Ada");
    ASSERT_TRUE(person);
    // The order sent as "lastNameFirst" is kept in the database as the number 2.
    EXPECT_EQ(person->valueForProperty(QKNameOrderingProperty).toInt(), 2);
    EXPECT_EQ(person->birthday(), birthday);
    const QKMultiValue phones = person->valueForProperty(QKPhoneNumbersProperty).value<QKMultiValue>();
    ASSERT_EQ(phones.count(), 1);
    EXPECT_EQ(phones.labelAtIndex(0), QKLabelMobile);
    // The primary mark has to follow the identifier the number got in this database, not the one
    // it has in the truth.
    EXPECT_EQ(phones.primaryIdentifier(), phones.identifierAtIndex(0));
    const QKMultiValue emails = person->valueForProperty(QKEmailAddressesProperty).value<QKMultiValue>();
    ASSERT_EQ(emails.count(), 1);
    EXPECT_EQ(emails.labelAtIndex(0), "Club");
    QKGroupRef innerGroup, outerGroup;
    for (const QKRecordRef& record : database().groups()) {
        if (record->valueForProperty(QKGroupNameProperty) == "Inner")
            innerGroup = qkRecordCast<QKGroup>(record);
        if (record->valueForProperty(QKGroupNameProperty) == "Outer")
            outerGroup = qkRecordCast<QKGroup>(record);
    }
    ASSERT_TRUE(innerGroup && outerGroup);
    EXPECT_EQ(innerGroup->members(), QKRecordList { person });
    EXPECT_EQ(outerGroup->subgroups(), QKRecordList { innerGroup });
    EXPECT_TRUE(ends.last().value("didPullContactChange").toBool());
    // Contacts alone were exchanged, so the notice must keep the two kinds of change apart.
    EXPECT_FALSE(ends.last().value("didPullCalendarChange").toBool());
}

// A phone number without a "contact" relation belongs to nobody. The run must refuse it and still
// end with 0, leave both people without the number, and log the refusal without the value.
TEST_F(TandrelTest, EntriesWithoutOwnerAndEntriesThePersonLacksAreRefused)
{
    enableContacts();
    addPerson("Ada", "Lovelace", { "111" });
    addPerson("Charles", "Babbage");
    ASSERT_TRUE(database().save());
    ASSERT_EQ(runTandrel(), 0);
    ASSERT_TRUE(phone().sync());
    const QString orphan = phone().add(phoneEntity, { { "type", "work" }, { "value", "555 0199" } });
    ASSERT_TRUE(phone().sync());
    ASSERT_EQ(runTandrel(), 0);
    EXPECT_TRUE(
        logText().contains(QStringLiteral("Warning: Change raised exception when processing. Refusing.")));
    // The log has to tell which record was refused, by its identifier or at least by its entity.
    EXPECT_TRUE(logText().contains(orphan) || logText().contains("com.apple.contacts.Phone Number"));
    for (const QKRecordRef& record : people())
        EXPECT_FALSE(values(*record, QKPhoneNumbersProperty).contains("555 0199"));
    // A value with a space, which no record identifier holds.
    EXPECT_FALSE(logText().contains("555 0199")) << "values never reach the log";
}
