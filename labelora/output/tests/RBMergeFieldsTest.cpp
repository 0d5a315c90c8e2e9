/*
 * These tests follow a merge field from its name to its record, its attributes and the text boxes
 * built from it. The field lists are globals which the fixture loads again before each test, and
 * the server reaches them through pointers, so a test can change a list and ask the same server
 * again. Other tests scan a design for the fields that decide what kind of report it is, or save
 * and reload the lists through the support folder.
 */
#include "labelora/output/tests/RBMergeTestSupport.h"

#include "labelora/output/RBFieldLists.h"

#include "platform/foundation/FileOperations.h"
#include "platform/foundation/PropertyList.h"
#include "platform/text/Font.h"
#include "platform/text/TextAttributes.h"
#include "platform/text/TextStorage.h"

#include <sys/stat.h>

using namespace merge_test;

namespace {

using Fields = MergeTest;

// A text box holding the fields named, one after the other.
std::shared_ptr<RBTextArea> textWithFields(TestServer& server, const QStringList& names, qint64 type = 0)
{
    // Each name becomes a run of its own whose field attribute comes from the server, just as the
    // scan and fieldNamesOf expect to find it. An empty list gives a box without text, which the
    // scan test uses for a box that is known by its type alone.
    platform::AttributedString text;
    for (const QString& name : names)
        text.appendAttributedString(platform::AttributedString(
            name, { { ABSFieldAttributeName, server.fieldAttributeForFieldString(name) } }));
    auto area = std::make_shared<RBTextArea>();
    area->setContents(text);
    area->setTextBoxType(type);
    return area;
}

// Collects the text of the runs that carry a field attribute, in reading order. Runs without one,
// such as line breaks and fixed words between fields, arrive with an invalid value and are passed
// over.
QStringList fieldNamesOf(const platform::AttributedString& text)
{
    QStringList names;
    text.enumerateAttribute(ABSFieldAttributeName, { 0, text.length() },
        [&](const QVariant& value, platform::Range range, bool*) {
            if (value.isValid())
                names.append(text.string().mid(range.location, range.length));
        });
    return names;
}

} // namespace

TEST_F(Fields, LookupAcrossTheFiveListsTellsWhoseCardAFieldReads)
{
    struct Case {
        const char* name;
        const char* property;
        bool isMyField;
    };
    // "Phone" and "My Phone" share one property name, so the flag is the sole thing that tells the
    // two cards apart. Lower-case "phone" shows that letter case does not matter, and an unknown
    // name yields an empty record with the flag set.
    const Case cases[] = {
        { "phone", "Phone", false },
        { "My Phone", "Phone", true },
        { "Serial Number", "kRBSerialNumberField", true },
        { "Date (long)", "kRBARLongDateField", true },
        { "no such field", "", true },
    };
    // Alike without and within a lookup scope, asked once or again.
    for (const bool scoped : { false, true }) {
        // The optional keeps the scope alive for both rounds of the inner loop and ends it with
        // this pass, so the lookups further down run outside a scope.
        std::optional<RBContactServer::FieldLookupScope> scope;
        if (scoped)
            scope.emplace(&server());
        for (int again = 0; again < 2; ++again) {
            for (const Case& c : cases) {
                // Starts as the opposite of the expected answer, so a lookup that left the flag
                // untouched would fail the check.
                bool isMyField = !c.isMyField;
                const QVariantMap found = server().fieldForFieldName(c.name, &isMyField);
                EXPECT_EQ(found.value("propertyName").toString(), c.property) << c.name;
                EXPECT_EQ(isMyField, c.isMyField) << c.name;
            }
        }
    }
    EXPECT_TRUE(server().propertyNameForFieldStr("no such field").isNull());

    // The server already exists at this point. It sees the new list because its environment holds
    // the address of RBCustomFieldsList and not a copy.
    RBCustomFieldsList = { QVariantMap { { "fieldName", "Custom" },
        { "childArray",
            QVariantList { QVariantMap { { "fieldName", "Shoe Size" }, { "propertyName", "X-SHOE" } } } } } };
    bool isMyField = true;
    EXPECT_EQ(server().fieldForFieldName("shoe size", &isMyField).value("propertyName"), "X-SHOE");
    EXPECT_FALSE(isMyField);
    RBCustomFieldsList.clear();

    // Group names, unlike field names, must match in letter case. Positions outside the group give
    // no run: 15 is past the end of "Phone" and -1 lies before its start.
    EXPECT_TRUE(server().fieldStringAtIndex(0, "phone", RBFieldsList) == std::nullopt);
    EXPECT_TRUE(server().fieldStringAtIndex(15, "Phone", RBFieldsList) == std::nullopt);
    EXPECT_TRUE(server().fieldStringAtIndex(-1, "Phone", RBFieldsList) == std::nullopt);
    const auto run = server().fieldStringAtIndex(5, "Phone", RBFieldsList);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->string(), "Mobile Phone");
    // A run fetched by position carries the time stamp alone, whereas fieldAttributeForFieldString
    // adds a phone format and a property name for the same "Mobile Phone".
    EXPECT_EQ(
        run->attributeAtIndex(ABSFieldAttributeName, 0).toMap().keys(), QStringList({ "RBFieldTimeStamp" }));
}

TEST_F(Fields, EveryIdentityIndexLandsOnTheFieldItNames)
{
    struct Case {
        const char* group;
        qint64 position;
        const char* property;
        qint64 selection;
        const char* label;
        qint64 index;
    };
    // In these rows selection 0 has neither label nor index, selection 1 picks by an index counted
    // from 1, and selection 2 picks by label. Positions 8 and 13 of "Phone" both stand for the
    // home fax, and 9 and 14 for the work fax.
    const Case cases[] = {
        { "Address (complete)", 0, "kABSFullAddressProperty", 0, "", 0 },
        { "Address (complete)", 1, "kABSFullAddressProperty", 1, "", 1 },
        { "Address (complete)", 2, "kABSFullAddressProperty", 1, "", 2 },
        { "Address (complete)", 3, "kABSFullAddressProperty", 2, "_$!<Home>!$_", 0 },
        { "Address (complete)", 4, "kABSFullAddressProperty", 2, "_$!<Work>!$_", 0 },
        { "Address (1-line)", 0, "kABSFullSingleAddressProperty", 0, "", 0 },
        { "Address (1-line)", 4, "kABSFullSingleAddressProperty", 2, "_$!<Work>!$_", 0 },
        { "Internet", 1, "Email", 0, "", 0 },
        { "Internet", 2, "Email", 1, "", 1 },
        { "Internet", 3, "Email", 1, "", 2 },
        { "Internet", 4, "Email", 2, "_$!<Home>!$_", 0 },
        { "Internet", 5, "Email", 2, "_$!<Work>!$_", 0 },
        { "Phone", 0, "Phone", 0, "", 0 },
        { "Phone", 1, "Phone", 1, "", 1 },
        { "Phone", 2, "Phone", 1, "", 2 },
        { "Phone", 3, "Phone", 2, "_$!<Work>!$_", 0 },
        { "Phone", 4, "Phone", 2, "_$!<Home>!$_", 0 },
        { "Phone", 5, "Phone", 2, "_$!<Mobile>!$_", 0 },
        { "Phone", 6, "Phone", 2, "_$!<Main>!$_", 0 },
        { "Phone", 7, "Phone", 2, "_$!<Pager>!$_", 0 },
        { "Phone", 8, "Phone", 2, "_$!<HomeFAX>!$_", 0 },
        { "Phone", 9, "Phone", 2, "_$!<WorkFAX>!$_", 0 },
        { "Phone", 13, "Phone", 2, "_$!<HomeFAX>!$_", 0 },
        { "Phone", 14, "Phone", 2, "_$!<WorkFAX>!$_", 0 },
    };
    for (const QVariantList* list : { &RBFieldsList, &RBMyFieldsList }) {
        for (const Case& c : cases) {
            const auto run = server().fieldStringAtIndex(c.position, c.group, *list);
            ASSERT_TRUE(run) << c.group << " " << c.position;
            // Goes the way a merge has to go: the position gives a run, and only the run's text is
            // used to find the record again. Two fields sharing a name but differing in selection,
            // label or index would make this land on the wrong one.
            const QVariantMap record = RBContactServer::fieldForFieldName(run->string(), *list);
            EXPECT_EQ(record.value("propertyName"), c.property) << run->string().toStdString();
            EXPECT_EQ(record.value("selectionType").toLongLong(), c.selection) << run->string().toStdString();
            EXPECT_EQ(record.value("labelName").toString(), c.label) << run->string().toStdString();
            EXPECT_EQ(record.value("indexNum").toLongLong(), c.index) << run->string().toStdString();
        }
    }
}

TEST_F(Fields, NewFieldsGetTheAttributesOfTheirKind)
{
    struct Case {
        const char* name;
        QStringList keys;
    };
    // The keys are written in alphabetical order because QVariantMap sorts them, and keys()
    // returns them that way. Plain and unknown names get nothing but the time stamp.
    const Case cases[] = {
        { "Birthday", { "RBDateFormatIndex", "RBFieldTimeStamp", "RBPropertyName" } },
        { "Anniversary", { "RBDateFormatIndex", "RBFieldTimeStamp", "RBPropertyName" } },
        { "Identity Phone", { "RBFieldTimeStamp", "RBIdentityFieldIndex", "RBPropertyName" } },
        { "Current Time", { "RBFieldTimeStamp", "RBPropertyName", "RBTimeFormatIndex" } },
        { "Mobile Phone", { "RBFieldTimeStamp", "RBPhoneFormatIndex", "RBPropertyName" } },
        { "Total Count", { "IncludeZeros", "NumDigits", "RBFieldTimeStamp", "RBPropertyName" } },
        { "Serial Number",
            { "IncludeZeros", "Increment", "NumDigits", "RBFieldTimeStamp", "RBPropertyName",
                "StartNumber" } },
        { "First", { "RBFieldTimeStamp" } },
        { "unknown", { "RBFieldTimeStamp" } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(server().fieldAttributeForFieldString(c.name).keys(), c.keys) << c.name;
    EXPECT_EQ(server().fieldAttributeForFieldString("Serial Number").value("IncludeZeros"), true);
    EXPECT_EQ(server().fieldAttributeForFieldString("Count of Total").value("IncludeZeros"), false);
    EXPECT_EQ(server().fieldAttributeForFieldString("Count of Total").value("StartNumber"), 1);

    // 2009-02-01 13:05:09 UTC is 255186309 seconds after the reference date.
    EXPECT_EQ(server().fieldAttributeForFieldString("First").value("RBFieldTimeStamp").toString(),
        "255186309.000000");

    // Two equal fields inserted one after the other stay two runs.
    const auto area = textWithFields(server(), { "First", "First" });
    // Were the two runs merged, the result would be the single name "FirstFirst". The fixture's
    // clock stands still, so its reading alone cannot keep them apart.
    EXPECT_EQ(fieldNamesOf(*area->contents()), QStringList({ "First", "First" }));
}

TEST_F(Fields, TheFirstFieldMetDecidesBetweenContactsAndActivities)
{
    struct Case {
        QList<QPair<QStringList, qint64>> texts;
        bool contact;
        bool delivery;
        bool activity;
    };
    // A box of type 2 counts as a delivery address even when empty, while the field in a box of
    // type 1 is passed over. Counters, import fields, My fields, dates, brackets and unknown names
    // decide nothing, so "unknown" followed by "Title" still ends as an activity report. "Mobile
    // Phone" before "Title" ends as contacts.
    const Case cases[] = {
        { { { {}, 2 } }, true, true, false },
        { { { { "Title" }, 0 }, { { "First", "Last" }, 0 } }, false, false, true },
        { { { { "Serial Number", "Import Field 1", "My First", "Current Date" }, 0 } }, false, false, false },
        { { { { "First" }, 1 } }, false, false, false },
        { { { { "[", "]" }, 0 } }, false, false, false },
        { { { { "Mobile Phone" }, 0 }, { { "Title" }, 0 } }, true, false, false },
        { { { { "unknown" }, 0 }, { { "Title" }, 0 } }, false, false, true },
    };
    for (const Case& c : cases) {
        RBLayer layer;
        for (const auto& [names, type] : c.texts)
            layer.append(textWithFields(server(), names, type));
        RBDocument design;
        design.addPageWithGraphics({ layer });
        server().setDocument(&design);
        server().scanGraphicsForContactFields();
        EXPECT_EQ(server().foundOtherContactField(), c.contact);
        EXPECT_EQ(server().foundDeliveryAddress(), c.delivery);
        EXPECT_EQ(server().isActivityReport(), c.activity);
        // The design lives for one pass of the loop and the server was given its address, so the
        // fixture's document goes back in before the design is destroyed.
        server().setDocument(&document);
    }
}

TEST_F(Fields, PreformattedBlocksHoldFieldsOfTheLists)
{
    struct Case {
        const char* block;
        bool mine;
        QString text;
    };
    // Lines are separated by a carriage return. A My block puts "My" before its field names but
    // not before fixed words such as "and", and a block name that is not known falls back to the
    // name and address form.
    const Case cases[] = {
        { "Name + Spouse", false, "First [and Spouse ]Last\rAddress" },
        { "My Name + Spouse", true, "My First [and My Spouse ]My Last\rMy Address" },
        { "Prefix + Name", false, "[Prefix ]Name or Company\rAddress" },
        { "Company + Attention", false, "Company\rAttention: First Last\rAddress" },
        { "Name + Title + Dept + Company", false,
            "Name or Company\rJob Title\rDepartment\rCompany or Name\rAddress" },
        { "My Name + Company", true, "My Name or Company\rMy Company or Name\rMy Address" },
        { "Family", false, "The Last Family\rAddress" },
        { "Wedding Invitation", false, "Mr. and Mrs. First Last\rAddress" },
        { "Something else", false, "Name or Company\rAddress" },
    };
    for (const Case& c : cases) {
        const platform::AttributedString block
            = server().preformattedAddressStringForFieldStr(c.block, c.mine);
        EXPECT_EQ(block.string(), c.text) << c.block;
        for (const QString& name : fieldNamesOf(block)) {
            bool isMyField = false;
            EXPECT_FALSE(server().fieldForFieldName(name, &isMyField).isEmpty()) << name.toStdString();
            // The brackets are fields of the lists themselves, but they belong to neither card, so
            // the flag is not compared for them.
            if (name != "[" && name != "]")
                EXPECT_EQ(isMyField, c.mine) << name.toStdString();
        }
    }
}

TEST_F(Fields, APreformattedBoxShrinksItsFontUntilItFitsTheLabel)
{
    document.dimensionInfo() = { { "labelWidth", 100.0 }, { "labelHeight", 40.0 } };
    const auto box = server().textObjForPreformattedFieldStr("My Name + Title + Dept + Company");
    ASSERT_TRUE(box);
    EXPECT_EQ(box->textBoxType(), RBTextArea::ReturnAddressBox);
    // The box takes 80 of the 100 points here and 200 of the 400 below, so its width is not a
    // fixed share of the label's.
    EXPECT_DOUBLE_EQ(box->bounds().width(), 80);
    EXPECT_LT(box->bounds().height(), 40.0);
    const auto font = platform::Font::fontFromAttributeValue(
        box->contents()->attributeAtIndex(platform::FontAttributeName, 0));
    // Below 12 and still a whole number: the size goes down in full points until the box's height
    // is under the label's 40.
    EXPECT_LT(font.pointSize(), 12);
    EXPECT_EQ(font.pointSize(), std::floor(font.pointSize()));

    document.dimensionInfo() = { { "labelWidth", 400.0 }, { "labelHeight", 300.0 } };
    const auto wide = server().textObjForPreformattedFieldStr("Name + Company");
    EXPECT_EQ(wide->textBoxType(), RBTextArea::DeliveryAddressBox);
    EXPECT_DOUBLE_EQ(wide->bounds().width(), 200);
}

TEST_F(Fields, ListsComeFromTheResourcesAndOnlyCustomFieldsAndStatesAreSaved)
{
    const QString fieldsResource = resources().pathForResource("Fields", "plist");
    // The resource is read before anything is saved, so that its bytes can be compared after the
    // save.
    const QByteArray shipped = testing_support::readBytes(fieldsResource);
    ASSERT_FALSE(RBFieldsList.isEmpty());
    EXPECT_EQ(RBCalendarFieldsList, RBCalendarFieldGroupList());
    EXPECT_EQ(RBCalendarFieldGroupList().first().toMap().value("childArray").toList().size(), 20);
    // Nothing has been saved yet in this test and the support folder is new, so it was the load in
    // SetUp that wrote this file.
    EXPECT_TRUE(QFileInfo::exists(QDir(supportFolder()).filePath("CalendarFields.plist")));

    // toMap() returns a copy, so the changed record must be assigned back into the list before
    // saving.
    QVariantMap phone = RBFieldsList[6].toMap();
    ASSERT_EQ(phone.value("fieldName"), "Phone");
    phone.insert("expanded", true);
    RBFieldsList[6] = phone;
    RBCustomFieldsList = { QVariantMap {
        { "fieldName", "Custom" }, { "expanded", true }, { "childArray", QVariantList() } } };
    ASSERT_TRUE(RBSaveFieldLists(supportFolder()));
    EXPECT_EQ(testing_support::readBytes(fieldsResource), shipped);

    RBLoadFieldLists(resources(), supportFolder());
    // The opened state of "Phone" survives the reload although the resource did not change, so it
    // comes from the support folder. The neighbour at 5 stays closed, which shows that the state
    // is matched to its own group.
    EXPECT_TRUE(RBFieldsList[6].toMap().value("expanded").toBool());
    EXPECT_FALSE(RBFieldsList[5].toMap().value("expanded").toBool());
    EXPECT_EQ(RBCustomFieldsList.size(), 1);
    EXPECT_TRUE(RBCustomFieldsList[0].toMap().value("expanded").toBool());
    RBCustomFieldsList.clear();
    ASSERT_TRUE(RBSaveFieldLists(supportFolder()));
}

// A pipe or a link to a device as a support file neither blocks nor fills the
// memory at start-up: the defaults stand and the item is moved aside untouched.
TEST_F(Fields, HostileSupportFilesAreMovedAsideAndTheDefaultsStand)
{
    const QDir support(supportFolder());
    const QString expanded = support.filePath("ExpandedFields.plist");
    const QString custom = support.filePath("CustomFields.plist");
    // The load in SetUp may have written these files, and neither mkfifo nor QFile::link replaces
    // an existing name.
    QFile::remove(expanded);
    QFile::remove(custom);
    // Opening a pipe for reading waits for a writer, and reading /dev/zero never reaches an end,
    // so the load has to look at the kind of item before it opens one.
    ASSERT_EQ(::mkfifo(QFile::encodeName(expanded).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", custom));
    // A leftover entry shows whether the load really resets the list when its file cannot be used.
    RBCustomFieldsList = { QVariantMap { { "fieldName", "Stale" } } };

    RBLoadFieldLists(resources(), supportFolder());
    EXPECT_TRUE(RBCustomFieldsList.isEmpty());
    EXPECT_FALSE(RBFieldsList.isEmpty());
    EXPECT_FALSE(platform::itemExists(expanded));
    EXPECT_FALSE(platform::itemExists(custom));
    // It exists but is not a regular file, so the pipe itself was renamed and no copy of it was
    // made. The link below likewise still points to its device.
    EXPECT_FALSE(QFileInfo(expanded + ".unreadable").isFile());
    EXPECT_TRUE(QFileInfo(expanded + ".unreadable").exists());
    EXPECT_EQ(QFileInfo(custom + ".unreadable").symLinkTarget(), "/dev/zero");

    ASSERT_TRUE(RBSaveFieldLists(supportFolder()));
    // With the pipe out of the way, the next save can put a regular file under the old name.
    EXPECT_TRUE(QFileInfo(expanded).isFile());
}
