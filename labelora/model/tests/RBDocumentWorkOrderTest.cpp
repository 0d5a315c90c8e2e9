/*
 * Checks the reading of work orders, property lists whose contacts, events and tasks become
 * persons and calendar records of an untitled design. The fixture captures the log and clears the
 * user defaults; its tests take a data file or write their own into the private folder, open it
 * through a document or the reader itself, and compare the records, the defaults and the log. A
 * refused order must give an error that names the file and must leave the chosen project as it
 * was. The last tests build very large orders byte by byte to check that they are refused.
 */
#include "RBDocumentTestSupport.h"

#include "labelora/model/RBWorkOrder.h"

#include "frameworks/RUDazizodazi/ColorExtensions.h"
#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/ABMultiValue.h"
#include "platform/foundation/Dates.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "testing/TestFiles.h"

#include <QFile>
#include <QTimeZone>

using namespace document_test;
using platform::ABMultiValue;
using platform::ABPersonRef;
using platform::Color;

namespace {

// Keys in the process-wide user defaults where opening an order leaves the project and the design
// for the layout sheet. They have to match the keys used there letter for letter.
const QString SelectedProjectType = "Layout Sheet Selected Project Type String";
const QString DesignFilePath = "Layout Sheet Design File Path String";

QString dataFile(const QString& name)
{
    return QStringLiteral(SUITE_TEST_DATA_DIR "/workorders/") + name;
}

ABMultiValue multiValue(const ABPersonRef& person, const QString& property)
{
    // A missing property, or one of another type, gives an empty default value here instead of an
    // error, so the count is what shows that the property was there.
    return person->valueForProperty(property).value<ABMultiValue>();
}

QString primaryValue(const ABMultiValue& values)
{
    return values.valueAtIndex(values.indexForIdentifier(values.primaryIdentifier())).toString();
}

class WorkOrderTest : public DocumentFolderTest {
protected:
    platform::UserDefaults& defaults = platform::UserDefaults::standardUserDefaults();
    QStringList log;
    platform::LogHandler previousLog;

    void SetUp() override
    {
        DocumentFolderTest::SetUp();
        // The handler captures this fixture, so TearDown must put the previous one back before the
        // fixture is destroyed.
        previousLog
            = platform::setLogHandler([this](platform::LogLevel, const QString& text) { log.append(text); });
        for (const QString& key :
            { SelectedProjectType, DesignFilePath, QString("Layout Sheet Label Design File Path") })
            defaults.removeObjectForKey(key);
    }
    void TearDown() override
    {
        platform::setLogHandler(previousLog);
        DocumentFolderTest::TearDown();
    }

    QString writeOrder(const QVariantMap& order, platform::PropertyListFormat format, const QString& name)
    {
        const QString file = path(name);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function with
        // a result cannot do.
        EXPECT_TRUE(platform::writePropertyListToFile(order, file, format));
        return file;
    }
};

TEST_F(WorkOrderTest, XMLContactsBecomeAddressBookPersonsOfAnUntitledDesign)
{
    // The last design is stored under a key for labels; opening an order of that project must copy
    // it to DesignFilePath, which is checked below.
    defaults.setObject(QString("/designs/last labels.quomlb"), "Layout Sheet Label Design File Path");
    RBDocument document;
    platform::Error error;
    ASSERT_TRUE(document.initWithWorkOrder(dataFile("labels.quomjvwork"), &error))
        << error.localizedDescription().toStdString();

    // A new untitled design that holds only the contacts.
    EXPECT_TRUE(document.fileName().isEmpty());
    EXPECT_FALSE(document.openedExistingFile());
    EXPECT_EQ(document.numPages(), 1);
    EXPECT_TRUE(document.hasOrganizerWorkOrder());
    EXPECT_FALSE(document.daymoraEventsArray());
    EXPECT_FALSE(document.daymoraTasksArray());
    ASSERT_TRUE(document.quomContactsPersonArray());
    const RBDocument::PersonList persons = *document.quomContactsPersonArray();
    ASSERT_EQ(persons.size(), 3);

    // The layout sheet opens on the order's project and its last design.
    EXPECT_EQ(defaults.stringForKey(SelectedProjectType), "Address Labels");
    EXPECT_EQ(defaults.stringForKey(DesignFilePath), "/designs/last labels.quomlb");

    const ABPersonRef& ada = persons[0];
    EXPECT_EQ(ada->valueForProperty(platform::kABFirstNameProperty).toString(), "Ada");
    EXPECT_EQ(ada->valueForProperty(platform::kABOrganizationProperty).toString(), "Quill & Ink");
    EXPECT_EQ(ada->imageData(), QByteArray::fromBase64("iVBORw0KGgo="));
    // Company (1) with the last name first (0x10), whichever key came first.
    EXPECT_EQ(ada->valueForProperty(platform::kABPersonFlags).toLongLong(), 0x11);
    const ABMultiValue phones = multiValue(ada, platform::kABPhoneProperty);
    ASSERT_EQ(phones.count(), 2);
    EXPECT_EQ(phones.labelAtIndex(0), platform::kABPhoneMobileLabel);
    EXPECT_EQ(phones.labelAtIndex(1), platform::kABPhoneWorkFAXLabel);
    EXPECT_EQ(primaryValue(phones), "555-0101");
    const ABMultiValue addresses = multiValue(ada, platform::kABAddressProperty);
    ASSERT_EQ(addresses.count(), 1);
    EXPECT_EQ(addresses.labelAtIndex(0), platform::kABHomeLabel);
    // Region is the one key here without an address book constant, and it is expected to be kept
    // under its own name.
    const QVariantMap expectedAddress { { platform::kABAddressStreetKey, "1 Harbour Row" },
        { platform::kABAddressCityKey, "Portwick" }, { platform::kABAddressZIPKey, "PW1 2AB" },
        { "Region", "Coastshire" } };
    EXPECT_EQ(addresses.valueAtIndex(0).toMap(), expectedAddress);

    const ABPersonRef& bram = persons[1];
    EXPECT_EQ(bram->valueForProperty(platform::kABPersonFlags).toLongLong(), 0x20);
    const ABMultiValue emails = multiValue(bram, platform::kABEmailProperty);
    ASSERT_EQ(emails.count(), 2);
    EXPECT_EQ(emails.labelAtIndex(0), platform::kABWorkLabel);
    EXPECT_EQ(emails.labelAtIndex(1), "Cottage");
    EXPECT_EQ(primaryValue(emails), "bram@cottage.example");
    // The dictionary in a web address is left out, the rest kept.
    const ABMultiValue urls = multiValue(bram, platform::kABURLsProperty);
    ASSERT_EQ(urls.count(), 1);
    EXPECT_EQ(urls.valueAtIndex(0).toString(), "https://bram.example");
    EXPECT_TRUE(
        log.contains("Warning: Found unknown dictionary value in property of type mvURLs. Ignoring."));

    const ABPersonRef& corvin = persons[2];
    EXPECT_EQ(corvin->valueForProperty(platform::kABNoteProperty).toString(), "Gate code 4411");
    EXPECT_FALSE(corvin->valueForProperty(platform::kABPersonFlags).isValid());
    EXPECT_EQ(corvin->propertiesWithValues(),
        QStringList({ platform::kABLastNameProperty, platform::kABNoteProperty }));

    // The log names keys, never what the contacts hold.
    for (const QString& line : std::as_const(log)) {
        for (const char* secret : { "Ada", "555-01", "Harbour", "bram", "4411" })
            EXPECT_FALSE(line.contains(secret)) << line.toStdString();
    }
}

TEST_F(WorkOrderTest, BinaryEventsAndTasksBecomeCalendarRecords)
{
    const QDateTime start = platform::dateFromReferenceSeconds(800000000);
    // The order carries colours as text, so the expected colour is written in the same string form
    // that the reader has to parse.
    const QString blue = varimelStringRepresentation(Color::colorWithCalibratedRed(0, 0, 1, 1));
    // Some keys differ from the record's names: eventDescription and taskDescription become notes,
    // and RecordsCalendarTitle becomes the calendar title. The second event leaves out the colour
    // and the alarm, which must then be absent from the record.
    const QVariantMap order { { "Version", 1 }, { "OrderType", 101 },
        { "Events",
            QVariantList { QVariantMap { { "summary", "Launch" }, { "RecordsCalendarTitle", "Work" },
                               { "RecordsCalendarColor", blue }, { "startDate", start },
                               { "endDate", start.addSecs(3600) }, { "NextAlarmDate", start.addSecs(-600) },
                               { "isAllDay", false }, { "location", "Hall 2" },
                               { "url", "https://launch.example" }, { "eventDescription", "Bring slides" },
                               { "AttendeeNames", QVariantList { "Ada", "Bram" } } },
                QVariantMap { { "summary", "Holiday" }, { "isAllDay", true }, { "startDate", start } } } },
        { "Tasks",
            QVariantList { QVariantMap { { "summary", "Book room" }, { "RecordsCalendarTitle", "Home" },
                { "RecordsCalendarColor", "not a colour" }, { "startDate", start },
                { "dueDate", start.addDays(2) }, { "priority", 5 }, { "completionDate", start.addDays(1) },
                { "taskDescription", "Ask for the large one" } } } } };
    const QString file = writeOrder(order, platform::PropertyListFormat::Binary, "activities.quomjvwork");

    RBDocument document;
    platform::Error error;
    ASSERT_TRUE(document.initWithWorkOrder(file, &error)) << error.localizedDescription().toStdString();
    EXPECT_FALSE(document.quomContactsPersonArray());
    EXPECT_EQ(defaults.stringForKey(SelectedProjectType), "Activity Reports");
    EXPECT_FALSE(defaults.objectForKey(DesignFilePath).isValid());

    ASSERT_TRUE(document.daymoraEventsArray());
    const RBDocument::EventList events = *document.daymoraEventsArray();
    ASSERT_EQ(events.size(), 2);
    const RBCalEvent& launch = *events[0];
    EXPECT_EQ(launch.title(), "Launch");
    EXPECT_EQ(launch.calendarTitle(), "Work");
    ASSERT_TRUE(launch.calendarColor());
    EXPECT_TRUE(launch.calendarColor()->isEqual(*Color::colorWithCalibratedRed(0, 0, 1, 1)));
    EXPECT_EQ(launch.startDate(), start);
    EXPECT_EQ(launch.endDate(), start.addSecs(3600));
    EXPECT_EQ(launch.nextAlarmDate(), start.addSecs(-600));
    EXPECT_FALSE(launch.isAllDay());
    EXPECT_EQ(launch.location(), "Hall 2");
    EXPECT_EQ(launch.url(), QUrl("https://launch.example"));
    EXPECT_EQ(launch.notes(), "Bring slides");
    EXPECT_EQ(launch.attendees(), QStringList({ "Ada", "Bram" }));
    EXPECT_EQ(events[1]->title(), "Holiday");
    EXPECT_TRUE(events[1]->isAllDay());
    EXPECT_FALSE(events[1]->calendarColor());
    EXPECT_FALSE(events[1]->nextAlarmDate().isValid());

    ASSERT_TRUE(document.daymoraTasksArray());
    ASSERT_EQ(document.daymoraTasksArray()->size(), 1);
    const RBCalTask& task = *document.daymoraTasksArray()->first();
    EXPECT_EQ(task.title(), "Book room");
    EXPECT_EQ(task.calendarTitle(), "Home");
    // A colour text that cannot be parsed costs only the colour; the rest of the task is kept.
    EXPECT_FALSE(task.calendarColor());
    EXPECT_EQ(task.startDate(), start);
    EXPECT_EQ(task.dueDate(), start.addDays(2));
    EXPECT_EQ(task.priority(), 5u);
    EXPECT_EQ(task.completedDate(), start.addDays(1));
    EXPECT_EQ(task.notes(), "Ask for the large one");
}

TEST_F(WorkOrderTest, SelectedActivitiesWithoutEventsGiveAnEmptyEventList)
{
    // There is no Events key, yet the event list must exist and be empty for this order type,
    // unlike the contacts order, where it is absent.
    const QVariantMap order { { "OrderType", 102 },
        { "Tasks", QVariantList { QVariantMap { { "summary", "Call back" }, { "priority", -3 } } } } };
    RBDocument document;
    ASSERT_TRUE(document.initWithWorkOrder(
        writeOrder(order, platform::PropertyListFormat::XML, "selected.quomjvwork"), nullptr));
    ASSERT_TRUE(document.daymoraEventsArray());
    EXPECT_TRUE(document.daymoraEventsArray()->isEmpty());
    ASSERT_EQ(document.daymoraTasksArray()->size(), 1);
    // A priority of -3 becomes 0. Converted plainly to an unsigned number it would wrap round to a
    // huge one.
    EXPECT_EQ(document.daymoraTasksArray()->first()->priority(), 0u);
}

TEST_F(WorkOrderTest, OldStyleOrderOpensByItsExtensionWithTextValues)
{
    RBDocument document;
    platform::Error error;
    // This goes through the general call for opening files, which has to recognise the work order
    // and treat it as initWithWorkOrder does: records, but no file name.
    ASSERT_TRUE(
        document.initWithContentsOfFile(dataFile("contact-list-old-style.quomjvwork"), QString(), &error))
        << error.localizedDescription().toStdString();
    EXPECT_TRUE(document.fileName().isEmpty());
    EXPECT_TRUE(document.hasOrganizerWorkOrder());
    EXPECT_EQ(defaults.stringForKey(SelectedProjectType), "Contact Lists");
    ASSERT_EQ(document.quomContactsPersonArray()->size(), 1);
    const ABPersonRef dora = document.quomContactsPersonArray()->first();
    EXPECT_EQ(dora->valueForProperty(platform::kABLastNameProperty).toString(), "Vale");
    EXPECT_EQ(dora->valueForProperty(platform::kABPersonFlags).toLongLong(), 0);
    const ABMultiValue phones = multiValue(dora, platform::kABPhoneProperty);
    EXPECT_EQ(phones.labelAtIndex(0), platform::kABPhoneMainLabel);
    EXPECT_EQ(primaryValue(phones), "555-0199");
    // Dates in their text form; a label outside the list stays as it is.
    const ABMultiValue dates = multiValue(dora, platform::kABOtherDatesProperty);
    ASSERT_EQ(dates.count(), 1);
    EXPECT_EQ(dates.labelAtIndex(0), "*$*Anniversary*$*");
    // QDateTime compares moments, so the date read may be held in another time zone and still
    // equal this one in UTC.
    EXPECT_EQ(
        dates.valueAtIndex(0).toDateTime(), QDateTime(QDate(2001, 1, 2), QTime(2, 4, 5), QTimeZone::utc()));
}

TEST_F(WorkOrderTest, UnknownOrderTypeOpensNothingAndSaysWhy)
{
    // Set beforehand so that the last check can show a refused order leaves the chosen project
    // alone.
    defaults.setObject(QString("Envelopes"), SelectedProjectType);
    RBDocument document;
    platform::Error error;
    EXPECT_FALSE(document.initWithWorkOrder(dataFile("unknown-type.quomjvwork"), &error));
    EXPECT_EQ(error.localizedDescription(), "Unknown work order type 7.");
    EXPECT_TRUE(log.contains("Error: Unknown work order type 7."));
    EXPECT_FALSE(document.hasOrganizerWorkOrder());
    EXPECT_EQ(defaults.stringForKey(SelectedProjectType), "Envelopes");
}

TEST_F(WorkOrderTest, UnreadableFilesGiveAnErrorNamingThem)
{
    // Opening for writing creates the file, and the temporary QFile closes it at once, leaving
    // zero bytes.
    ASSERT_TRUE(QFile(path("empty.quomjvwork")).open(QIODevice::WriteOnly));
    // A well-formed property list, but with an array at the top where an order needs a dictionary.
    ASSERT_TRUE(platform::writePropertyListToFile(
        QVariantList { 1 }, path("array.quomjvwork"), platform::PropertyListFormat::XML));
    for (const QString& file : { dataFile("malformed.quomjvwork"), path("empty.quomjvwork"),
             path("array.quomjvwork"), path("missing.quomjvwork"), folder.path() }) {
        SCOPED_TRACE(file.toStdString());
        RBDocument document;
        platform::Error error;
        EXPECT_FALSE(document.initWithWorkOrder(file, &error));
        EXPECT_TRUE(error.localizedDescription().contains(QFileInfo(file).fileName()))
            << error.localizedDescription().toStdString();
        // The message needs only the file name; the user info must hold the path exactly as it was
        // passed in.
        EXPECT_EQ(error.userInfo().value(platform::FilePathErrorKey).toString(), file);
        EXPECT_FALSE(document.hasOrganizerWorkOrder());
    }
}

TEST(WorkOrderContactTest, ValuesOfTheWrongKindAreLeftOutAndTheRestKept)
{
    // Of the three phone entries only the middle one is usable: the first has a number as its
    // value and the last is no dictionary. The first name is a number and the e-mail value no
    // list, so both properties stay unset.
    const QVariantMap contact { { "firstName", 12 }, { "lastName", "Ode" },
        { "mvPhoneNumbers",
            QVariantList { QVariantMap { { "Label", "*$*Pager*$*" }, { "Value", 5550142 } },
                QVariantMap { { "Label", "*$*Pager*$*" }, { "Value", "555-0142" } }, QString("loose") } },
        { "mvEmailAddresses", "not a list" } };
    // There is no fixture here to restore the log handler, so it is silenced for the one call and
    // put back before any check runs.
    const platform::LogHandler previous = platform::setLogHandler([](platform::LogLevel, const QString&) {});
    const ABPersonRef person = RBWorkOrder::personFromContact(contact);
    platform::setLogHandler(previous);
    EXPECT_FALSE(person->valueForProperty(platform::kABFirstNameProperty).isValid());
    EXPECT_EQ(person->valueForProperty(platform::kABLastNameProperty).toString(), "Ode");
    EXPECT_FALSE(person->valueForProperty(platform::kABEmailProperty).isValid());
    const ABMultiValue phones = multiValue(person, platform::kABPhoneProperty);
    ASSERT_EQ(phones.count(), 1);
    EXPECT_EQ(phones.labelAtIndex(0), platform::kABPhonePagerLabel);
    EXPECT_EQ(phones.valueAtIndex(0).toString(), "555-0142");
}

} // namespace

namespace {

// A binary work order whose contacts list refers count times to one small
// shared contact: a few bytes a contact in the file, a whole person each in memory.
QByteArray sharedContactsOrder(quint32 count)
{
    QByteArray data("bplist00");
    // Start of each object in the order written; the position in this list is the number by which
    // other objects refer to it. The order below gives 0 the outer dictionary, 1 and 2 its keys, 3
    // the order type, 4 the array, 5 the shared contact, 6 its key and 7 its value. Adding an
    // object in between would shift the references written as bytes.
    QList<quint32> offsets;
    const auto ascii = [&](const QByteArray& text) {
        offsets.append(quint32(data.size()));
        // The low four bits hold the length, so this form suits texts of up to 14 bytes; 15 would
        // mean that a length follows. OrderType has 9 bytes and starts with 0x59.
        data += char(0x50 | text.size()) + text;
    };
    offsets.append(quint32(data.size()));
    data += QByteArray("\xD2\x01\x02\x03\x04", 5); // { OrderType = 1; Contacts = (...) }
    ascii("OrderType");
    ascii("Contacts");
    offsets.append(quint32(data.size()));
    data += QByteArray("\x10\x01", 2);
    offsets.append(quint32(data.size()));
    data += QByteArray("\xAF\x12", 2);
    // The count goes in as four bytes, highest first, as the format asks: 200,000 becomes 00 03 0D
    // 40.
    for (int shift = 24; shift >= 0; shift -= 8)
        data += char((count >> shift) & 0xFF);
    // One byte for each contact, always naming object 5, so 200,000 contacts add only 200,000
    // bytes.
    data += QByteArray(qsizetype(count), '\x05');
    offsets.append(quint32(data.size()));
    data += QByteArray("\xD1\x06\x07", 3); // { firstName = Ada; }
    ascii("firstName");
    ascii("Ada");
    // Taken once all objects are written and before the offsets are added, as the trailer must
    // name where this table starts.
    const quint32 table = quint32(data.size());
    // Four bytes for each offset, because with many contacts the objects behind the array start
    // beyond what two bytes can hold.
    for (const quint32 offset : offsets) {
        for (int shift = 24; shift >= 0; shift -= 8)
            data += char((offset >> shift) & 0xFF);
    }
    const auto bigEndian64 = [&](quint64 value) {
        for (int shift = 56; shift >= 0; shift -= 8)
            data += char((value >> shift) & 0xFF);
    };
    // The closing 32 bytes. The 4 and the 1 are the widths of an offset and of a reference, and
    // must change together with the bytes written above. Then follow the object count, 8, the
    // number of the outermost object, 0, and the start of the table.
    data += QByteArray(6, '\0') + char(4) + char(1);
    bigEndian64(quint64(offsets.size()));
    bigEndian64(0);
    bigEndian64(table);
    return data;
}

} // namespace

TEST_F(WorkOrderTest, ContactsThatExpandBeyondTheLimitAreRefused)
{
    const QString small = path("small.quomjvwork");
    // A small order built by the same function must open, so that the refusal below comes from the
    // size and not from badly formed bytes.
    testing_support::writeBytes(small, sharedContactsOrder(3));
    platform::Error error;
    const std::optional<RBWorkOrder::Records> few = RBWorkOrder::readWorkOrder(small, &error);
    ASSERT_TRUE(few) << error.localizedDescription().toStdString();
    ASSERT_EQ(few->persons->size(), 3);
    EXPECT_EQ(few->persons->at(2)->valueForProperty(platform::kABFirstNameProperty).toString(), "Ada");

    const QString bomb = path("shared.quomjvwork");
    testing_support::writeBytes(bomb, sharedContactsOrder(200'000));
    defaults.setObject(QString("Envelopes"), SelectedProjectType);
    EXPECT_FALSE(RBWorkOrder::readWorkOrder(bomb, &error));
    EXPECT_TRUE(error.localizedDescription().contains("shared.quomjvwork"))
        << error.localizedDescription().toStdString();
    EXPECT_EQ(error.userInfo().value(platform::FilePathErrorKey).toString(), bomb);
    EXPECT_EQ(defaults.stringForKey(SelectedProjectType), "Envelopes");
}

namespace {

// An order of a million contacts, or of one contact with a million phone
// numbers, written out as text in the old-style or the XML form.
QByteArray manyContactsOldStyle(int count)
{
    QByteArray data("{ OrderType = 1; Contacts = (");
    // Three bytes a contact, the comma included, so the text need not be copied as it grows. A
    // count of 2 gives the list ({},{}).
    data.reserve(data.size() + qsizetype(count) * 3 + 8);
    for (int i = 0; i < count; ++i)
        data += i == 0 ? "{}" : ",{}";
    return data + "); }";
}

QByteArray manyContactsXML(int count)
{
    QByteArray data("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                    "<key>OrderType</key><integer>1</integer><key>Contacts</key><array>");
    // The empty element for a contact is 7 characters, so a million take about 7 MB; the 32 covers
    // the closing tags.
    data.reserve(data.size() + qsizetype(count) * 7 + 32);
    for (int i = 0; i < count; ++i)
        data += "<dict/>";
    return data + "</array></dict></plist>";
}

QByteArray manyPhonesOldStyle(int count)
{
    QByteArray data("{ OrderType = 1; Contacts = ({ firstName = Ada; mvPhoneNumbers = (");
    // A dictionary of 10 bytes, 11 with its comma. In the old-style form an unquoted 5 is a text,
    // so the entry has a value of the right kind.
    const QByteArray phone("{Value=5;}");
    data.reserve(data.size() + qsizetype(count) * (phone.size() + 1) + 16);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            data += ',';
        data += phone;
    }
    return data + "); }); }";
}

} // namespace

TEST_F(WorkOrderTest, AMillionContactsInAnyFormIsRefusedNamingTheFile)
{
    // The binary file repeats one shared contact, while the other two write out each contact, so
    // the limit has to hold for all three forms.
    const struct {
        const char* name;
        QByteArray data;
    } cases[] = {
        { "binary.quomjvwork", sharedContactsOrder(1'000'000) },
        { "xml.quomjvwork", manyContactsXML(1'000'000) },
        { "old-style.quomjvwork", manyContactsOldStyle(1'000'000) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QString::fromLatin1(c.name));
        testing_support::writeBytes(file, c.data);
        platform::Error error;
        EXPECT_FALSE(RBWorkOrder::readWorkOrder(file, &error));
        EXPECT_TRUE(error.localizedDescription().contains(QString::fromLatin1(c.name)))
            << error.localizedDescription().toStdString();
        EXPECT_EQ(error.userInfo().value(platform::FilePathErrorKey).toString(), file);
    }
}

TEST_F(WorkOrderTest, AContactWithAMillionPhoneNumbersIsRefusedNamingTheFile)
{
    const QString file = path("phones.quomjvwork");
    // The order holds a single contact, so a limit on the number of contacts alone would let it
    // through.
    testing_support::writeBytes(file, manyPhonesOldStyle(1'000'000));
    platform::Error error;
    EXPECT_FALSE(RBWorkOrder::readWorkOrder(file, &error));
    EXPECT_TRUE(error.localizedDescription().contains("phones.quomjvwork"))
        << error.localizedDescription().toStdString();
}
