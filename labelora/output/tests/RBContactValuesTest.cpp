/*
 * Checks the text and pictures that a merge server puts in place of a design's fields. The fixture
 * writes three cards, selects them through the group and person tables and builds the list of
 * selected people, whose positions are the record indexes used by the tests. Most tests look up a
 * field by name and pass it to the server method for its kind, while others change the
 * preferences, the document or the main bundle first to see how these alter the result.
 */
#include "labelora/output/tests/RBMergeTestSupport.h"

#include "labelora/model/RBBarcodeImage.h"
#include "labelora/model/RBImage.h"

#include "platform/addressbook/ABGlobals.h"

#include <QBuffer>
#include <QImage>

using namespace merge_test;

namespace {

class ContactValues : public MergeTest {
protected:
    // The steps depend on each other: the group must be selected before the address book is read,
    // and the people before their array is built. The last check guards the order of the records;
    // if it fails, the test body does not run.
    void SetUp() override
    {
        MergeTest::SetUp();
        // This card fills nearly every property. The two ORG parts become company and department,
        // PREF marks the preferred phone, email and address, and X-ABADR gives each address the
        // country that decides its layout.
        writeCard("ada",
            { "UID:ada", "N:Lovelace;Ada;Augusta;Countess;of L.", "FN:Ada Lovelace",
                "ORG:Analytical Engines;Research", "TITLE:Countess", "BDAY:1815-12-10",
                "TEL;TYPE=CELL,PREF:+1 (555) 123-4567", "TEL;TYPE=WORK:555 1234",
                "TEL;TYPE=WORK,FAX:030 7654321", "EMAIL;TYPE=HOME:ada@home.example",
                "EMAIL;TYPE=WORK,PREF:ada@work.example",
                "item1.ADR;TYPE=HOME,PREF:;;Hauptstr. 5;Berlin;;10115;Deutschland", "item1.X-ABADR:de",
                "item2.ADR;TYPE=WORK:;;1 Infinite Loop;Cupertino;CA;95014;USA", "item2.X-ABADR:us",
                "item3.X-ABDATE:2009-02-01", "item3.X-ABLabel:_$!<Anniversary>!$_",
                "item4.X-ABRELATEDNAMES:William", "item4.X-ABLabel:_$!<Spouse>!$_",
                "URL:https://ada.example" });
        // A company card that also has a first name, so that the choice between name and company
        // can be told apart.
        writeCard("acme", { "UID:acme", "N:;Wile;;;", "ORG:Acme", "X-ABShowAs:COMPANY" });
        writeCard("solo", { "UID:solo", "N:Babbage;;;;" });
        server().groupTable().selectRowIndexes({ 0 });
        server().readAddressBook();
        server().personTable().selectRowIndexes({ 0, 1, 2 });
        server().buildSelectedPeopleArray();
        ASSERT_EQ(selectedLastNames(), QStringList({ "", "Babbage", "Lovelace" }));
    }
    // These are positions in the sorted selection, not in the order of writing: the card without a
    // last name comes first, then Babbage, then Lovelace.
    static constexpr qint64 acme = 0;
    static constexpr qint64 babbage = 1;
    static constexpr qint64 ada = 2;

    // Sends the field to the server method for its property type. An attribute from the caller
    // replaces the field's default one entirely and is not merged with it; an empty map means the
    // default. Custom and standard fields take no attribute, so one passed for them has no effect.
    QString value(const QString& name, qint64 index, const QVariantMap& attribute = {})
    {
        const QVariantMap found = field(name);
        const QVariantMap withProperty
            = attribute.isEmpty() ? server().fieldAttributeForFieldString(name) : attribute;
        // A missing property type reads as 0 and so ends in the standard branch.
        switch (found.value("propertyType").toLongLong()) {
        case 3:
            return server().stringForDateField(found, withProperty, index);
        case 7:
            return server().stringForCustomField(found, index);
        case 13:
            return server().stringForTimeField(found, withProperty, index);
        case 14:
            return server().stringForPhoneField(found, withProperty, index);
        case 16:
            return server().stringForMultiDateField(found, withProperty, index);
        default:
            return server().stringForStandardField(found, index);
        }
    }
};

} // namespace

TEST_F(ContactValues, PropertiesAndPseudoProperties)
{
    struct Case {
        const char* field;
        qint64 index;
        QString text;
    };
    // Plain names such as "Phone" give the preferred entry, and numbered ones count through the
    // card, so "Phone 4" is empty after three numbers. "Company or Name" gives a person's
    // organisation and a company card's personal name, so Babbage, who has no organisation, gives
    // nothing. Record 7 is past the selection and gives an empty text, while fields that need no
    // card also work with -1.
    const Case cases[] = {
        { "First", ada, "Ada" },
        { "Company", ada, "Analytical Engines" },
        { "Department", ada, "Research" },
        { "Phone", ada, "+1 (555) 123-4567" },
        { "Work Phone", ada, "555 1234" },
        { "Phone 3", ada, "030 7654321" },
        { "Phone 4", ada, QString() },
        { "Email", ada, "ada@work.example" },
        { "Home Email", ada, "ada@home.example" },
        { "Home Page", ada, "https://ada.example" },
        { "Spouse", ada, "William" },
        { "Anniversary", ada, "Sunday, February 1, 2009" },
        { "Birthday", ada, "Sunday, December 10, 1815" },
        { "First", 7, QString() },
        { "First Last", ada, "Ada Lovelace" },
        { "First Last", babbage, "Babbage" },
        { "Name or Company", ada, "Ada Lovelace" },
        { "Full Name or Company", ada, "Countess Ada Augusta Lovelace of L." },
        { "Name or Company", acme, "Acme" },
        { "Company or Name", babbage, QString() },
        { "Company or Name", acme, "Wile" },
        { "Company or Full Name", ada, "Analytical Engines" },
        { "First Initial", ada, "A" },
        { "Middle Initial", babbage, QString() },
        { "Company Initial", acme, "A" },
        { "[", ada, "kABSLeftBracketProperty" },
        { "Repeat Stop", -1, "kABSRepeatStopProperty" },
        { "Today (long)", ada, "Sunday, February 1, 2009" },
        { "Today (short)", ada, "2/1/09" },
        { "Current Date", -1, "Sunday, February 1, 2009" },
        { "Address (1-line)", ada, "Hauptstr. 5 10115 Berlin" },
        { "Work Address (1-line)", ada, "1 Infinite Loop Cupertino CA 95014 USA" },
        { "Address 2", ada, "1 Infinite Loop\nCupertino CA 95014\nUSA" },
        { "Address", babbage, QString() },
        { "Home ZIP Code", ada, "10115" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(value(c.field, c.index), c.text) << c.field << " " << c.index;
    // Some locale data puts a narrow no-break space (U+202F) before PM; it is made a plain space
    // so that either form passes.
    EXPECT_EQ(value("Current Time", -1).replace(QChar(0x202F), ' '), "2:05 PM");
    // A phone format regroups the digits and drops the old punctuation: "+1 (555) 123-4567"
    // becomes "1 555-123-4567".
    EXPECT_EQ(value("Mobile Phone", ada, { { "RBPhoneFormatIndex", 6 } }), "1 555-123-4567");
    EXPECT_EQ(value("Work Phone", ada, { { "RBPhoneFormatIndex", 1 } }), "555-1234");
    // The result is the day of the year: 334 days to the end of November 1815 plus 10 make 344.
    EXPECT_EQ(
        value("Birthday", ada, { { "RBPropertyName", "Birthday" }, { "RBDateFormatIndex", 21 } }), "344");
    // An attribute that is not a map is tolerated, and the number appears as the card has it.
    EXPECT_EQ(server().stringForPhoneField(field("Work Phone"), "not a dictionary", ada), "555 1234");
}

TEST_F(ContactValues, WholeAddressesShowTheCountryAsPrintCountrySays)
{
    struct Case {
        qint64 printCountry;
        const char* defaultCountry;
        const char* field;
        QString text;
    };
    // With 2 the country appears only if it differs from the default country, with 1 it appears
    // even at home, and with 0 it is left out even abroad. The last case shows that an American
    // address also drops its country when the default is "us".
    const Case cases[] = {
        { 2, "de", "Address", "Hauptstr. 5\n10115 Berlin" },
        { 2, "us", "Address", "Hauptstr. 5\n10115 Berlin\nDeutschland" },
        { 1, "de", "Address", "Hauptstr. 5\n10115 Berlin\nDeutschland" },
        { 0, "us", "Address", "Hauptstr. 5\n10115 Berlin" },
        { 2, "us", "Work Address", "1 Infinite Loop\nCupertino CA 95014" },
    };
    for (const Case& c : cases) {
        defaults.setInteger(c.printCountry, "Print Country");
        // The call needs "this->" because the new variable already hides the method of the same
        // name in its own initialiser.
        RBMergeEnvironment environment = this->environment();
        environment.defaultCountryCode = c.defaultCountry;
        // Each case gets its own server, since the default country comes in with the environment
        // at construction.
        TestServer local(&book(), nullptr, environment);
        local.setDocument(&document);
        local.groupTable().selectRowIndexes({ 0 });
        local.readAddressBook();
        // Only Lovelace's row is selected here, so her record index in this server is 0 and not
        // the fixture's 2.
        local.personTable().selectRowIndexes({ 2 });
        local.buildSelectedPeopleArray();
        EXPECT_EQ(local.stringForCustomField(field(c.field), 0), c.text)
            << c.printCountry << c.defaultCountry;
    }
}

TEST_F(ContactValues, IdentityFieldsBecomeTheFieldOfTheirIndex)
{
    struct Case {
        const char* identity;
        qint64 index;
        qint64 override;
        qint64 record;
        const char* field;
    };
    // An override of -1 leaves the choice to the index in the attribute; any other value here wins
    // over it, so index 4 with override 1 gives "Address 1" and not "Work Address". The "My" field
    // is resolved with record -1, as it needs no selected card.
    const Case cases[] = {
        { "Identity Email", 0, -1, ada, "Email" },
        { "Identity Email", 3, -1, ada, "Home Email" },
        { "Identity Address", 4, -1, ada, "Work Address" },
        { "Identity Address", 4, 1, ada, "Address 1" },
        { "Identity Address (1-line)", 0, -1, ada, "Address (1-line)" },
        { "Identity Phone", 3, -1, ada, "Work Phone" },
        { "Identity Phone", 9, -1, ada, "Work Fax" },
        // Without a home fax the work fax.
        { "Identity Fax", 0, -1, ada, "Fax (work)" },
        { "Identity Fax", 1, -1, ada, "Fax (home)" },
        { "Identity Fax", 2, -1, ada, "Fax (work)" },
        { "My Identity Phone", 5, -1, -1, "My Mobile Phone" },
    };
    for (const Case& c : cases) {
        const QVariantMap attribute { { "RBIdentityFieldIndex", c.index }, { "RBPhoneFormatIndex", 4 } };
        const auto run
            = server().fieldStringForIdentityField(field(c.identity), attribute, c.record, c.override);
        // This must be an ASSERT, because the run is dereferenced right after it.
        ASSERT_TRUE(run) << c.identity << " " << c.index;
        EXPECT_EQ(run->string(), c.field) << c.identity << " " << c.index;
        // The chosen phone format has to survive the change of field, or the number would be
        // printed in another format than the one set on the identity field.
        const QVariantMap runAttribute = run->attributeAtIndex(ABSFieldAttributeName, 0).toMap();
        if (run->string().contains("Phone") || run->string().contains("Fax"))
            EXPECT_EQ(runAttribute.value("RBPhoneFormatIndex"), 4) << c.field;
    }
    EXPECT_FALSE(server().fieldStringForIdentityField(field("First"), {}, ada, -1));
    // Index 40 names no phone field, so there is no run, just as for a field that is no identity
    // field.
    EXPECT_FALSE(server().fieldStringForIdentityField(
        field("Identity Phone"), QVariantMap { { "RBIdentityFieldIndex", 40 } }, ada, -1));
}

TEST_F(ContactValues, PicturesOfCardsAndSettings)
{
    QImage square(4, 4, QImage::Format_ARGB32);
    square.fill(Qt::red);
    // The preference holds the encoded PNG bytes, so the square is first written to memory.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    square.save(&buffer, "PNG");
    defaults.setObject(png, "My Logo");
    // The logo comes from the preferences and needs no record, hence -1. A setting that is absent,
    // a card without a picture and a field that is no picture all give no image.
    EXPECT_TRUE(server().imageForField(field("My Logo"), -1));
    EXPECT_FALSE(server().imageForField(field("My Signature"), -1));
    EXPECT_FALSE(server().imageForField(field("Picture"), ada));
    EXPECT_FALSE(server().imageForField(field("First"), ada));

    RBImage logo;
    logo.setSpecialImageType(RBImage::LogoImage);
    EXPECT_TRUE(server().substituteImageForGraphic(logo, 0));
    RBImage contact;
    contact.setSpecialImageType(RBImage::ContactImage);
    // A contact picture needs a record within the selection; -1 and 9 both lie outside it and
    // leave the graphic without a substitute.
    EXPECT_FALSE(server().substituteImageForGraphic(contact, -1));
    EXPECT_FALSE(server().substituteImageForGraphic(contact, 9));
}

TEST_F(ContactValues, ImportedColumnsCountersAndTheOwnCard)
{
    // Six texts in three columns make two rows. Column 2 of row 1 is text 1 * 3 + 1 = 4, counted
    // from 0, which is "b2".
    document.setImportTextArray(QStringList({ "a1", "b1", "c1", "a2", "b2", "c2" }), 3);
    EXPECT_EQ(server().stringForImportField(field("Import Field 2"), 1), "b2");
    EXPECT_EQ(server().stringForImportField(field("Import Field 20"), 1), QString());
    // A column number out of range in the property name ends in the first column, while "Import
    // Field 20" above gives an empty text.
    EXPECT_EQ(server().stringForImportField({ { "propertyName", "kRBImport99Field" } }, 0), "a1");
    // The imported rows now count as the records, although three cards are still selected.
    EXPECT_EQ(server().numSelectedPeople(), 2);

    // The record index counts from 0: start 1 plus 2 steps of 1 gives 3.
    EXPECT_EQ(server().stringForCounterField(
                  field("Count of Total"), QVariantMap { { "StartNumber", 1 }, { "Increment", 1 } }, 2, 10),
        "3 of 10");

    EXPECT_EQ(value("My First", -1), QString());
    // No card was found, so none is kept: the next field looks again.
    defaults.setObject("ada", "My Person ID");
    EXPECT_EQ(value("My First", -1), "Ada");
    EXPECT_EQ(value("My Company or Name", -1), "Analytical Engines");
    // The card found is kept until the preferences say it changed.
    defaults.setObject("solo", "My Person ID");
    EXPECT_EQ(value("My Last", -1), "Lovelace");
    // This drops the kept card, so the next field looks up the ID "solo".
    platform::NotificationCenter::defaultCenter().postNotification(RBMePersonChangedNotification);
    EXPECT_EQ(value("My Last", -1), "Babbage");
}

TEST_F(ContactValues, BarcodesTakeTheDigitsOfTheirRecordsField)
{
    // The barcode names its field from the application's string table.
    const platform::Bundle saved = platform::Bundle::mainBundle();
    // The main bundle is shared by the whole process and is put back at the end. The checks
    // between are EXPECTs, which do not leave the test early and skip that step.
    platform::Bundle::setMainBundle(resources());
    RBBarcodeImage barcode(RBBarcodeImage::POSTNET);
    barcode.setBarcodeDataSource(RBBarcodeImage::AddressBookFieldDataSource);
    barcode.setAddressBookFieldIndex(3);
    barcode.setBounds(QRectF(10, 20, 5, 30));
    EXPECT_FALSE(server().substituteImageForGraphic(barcode, -1));
    // The digits come from the preferred home address, 10115, and not from the work address,
    // 95014.
    EXPECT_TRUE(server().substituteImageForGraphic(barcode, ada));
    EXPECT_EQ(barcode.barcodeDataString(), "10115");
    // Filling in the data keeps the origin and height but replaces the width of 5 by the one that
    // the new bars need.
    EXPECT_EQ(barcode.bounds().topLeft(), QPointF(10, 20));
    EXPECT_DOUBLE_EQ(barcode.bounds().height(), 30);
    EXPECT_DOUBLE_EQ(barcode.bounds().width(), barcode.barcodeImageSize().width());

    // A design with such a barcode needs contacts.
    document.addPageWithGraphics({ { barcode.copy() } });
    server().scanGraphicsForContactFields();
    EXPECT_TRUE(server().foundOtherContactField());
    platform::Bundle::setMainBundle(saved);
}
