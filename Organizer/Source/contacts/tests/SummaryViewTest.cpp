#include "Organizer/Source/contacts/LWSummaryViewController.h"
#include "Organizer/Source/shell/LWPreferences.h"

#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

// The arguments are positional and those after the first name have defaults, so a case lists
// values only up to the last one it needs: { false, "Ada", "", "", "", "", "", "555-1234" } sets
// just a first name and a phone number.
struct Person {
    Person(bool company, QString first, QString last = {}, QString phoneticFirst = {}, QString job = {},
        QString department = {}, QString organization = {}, QString phone = {}, QString email = {},
        QVariantMap address = {})
        : company(company)
        , first(std::move(first))
        , last(std::move(last))
        , phoneticFirst(std::move(phoneticFirst))
        , job(std::move(job))
        , department(std::move(department))
        , organization(std::move(organization))
        , phone(std::move(phone))
        , email(std::move(email))
        , address(std::move(address))
    {
    }
    bool company;
    QString first, last, phoneticFirst, job, department, organization, phone, email;
    QVariantMap address;
};

std::shared_ptr<QKPerson> makePerson(const Person& p)
{
    auto person = std::make_shared<QKPerson>();
    const QList<std::pair<QString, QString>> values
        = { { QKFirstNameProperty, p.first }, { QKLastNameProperty, p.last },
              { QKFirstNamePhoneticProperty, p.phoneticFirst }, { QKJobTitleProperty, p.job },
              { QKDepartmentProperty, p.department }, { QKOrganizationProperty, p.organization } };
    // Empty values are left out, so the summary meets missing properties, as in a contact where
    // the field was never filled in.
    for (const auto& [property, value] : values) {
        if (!value.isEmpty())
            person->setValue(value, property);
    }
    if (p.company)
        person->setValue(true, QKIsCompanyProperty);
    // Phone, e-mail and address properties hold lists of labelled values, so the single value is
    // wrapped in a list of one with the work label.
    auto multi = [&](const QString& property, const QVariant& value) {
        QKMultiValue values;
        values.addValue(value, QKLabelWork);
        person->setValue(QVariant::fromValue(values), property);
    };
    if (!p.phone.isEmpty())
        multi(QKPhoneNumbersProperty, p.phone);
    if (!p.email.isEmpty())
        multi(QKEmailAddressesProperty, p.email);
    if (!p.address.isEmpty())
        multi(QKAddressesProperty, p.address);
    return person;
}

// A null label means that the layout has no such line. The marker cannot be confused with the
// empty text of an existing label.
QString text(QLabel* line)
{
    return line ? line->text() : QStringLiteral("<none>");
}

struct Case {
    const char* what;
    int layout;
    Person person;
    const char* name;
    const char* jobTitle;
    const char* organization;
    const char* phone;
    const char* email;
    const char* address;
};

// Built on first use: the address keys are other files' constants.
QVariantMap springfieldAddress()
{
    return { { QKAddressStreetKey, "1 Main St" }, { QKAddressCityKey, "Springfield" },
        { QKAddressStateKey, "IL" }, { QKAddressPostalCodeKey, "62701" }, { QKAddressCountryCodeKey, "us" } };
}

// After the person come six expected texts: name, job title, organization, phone, e-mail, address.
// On a person's card an empty job-title line is filled by the organization, but in layout 0, which
// lacks that line, the organization stays where it is. On an organization card the organization
// takes the name line; the contact person and the job title follow, so without a person "Buyer"
// moves up from the organization line to the job-title line.
QList<Case> summaryCases()
{
    // An e-mail without a phone number moves to the phone line and leaves its own empty; in layout
    // 2 the address line, having no address, shows it as well. Layout 1 has neither line, so a
    // missing address is replaced by both values, one below the other. A US address is written as
    // street, then "Springfield, IL 62701", without the country.
    return {
        { "phonetic name, job title without department", 2,
            { false, "Ada", "Lovelace", "Ay-da", "Analyst", "", "Engines Ltd" }, "Ada Lovelace (Ay-da)",
            "Analyst", "Engines Ltd", "", "", "" },
        { "job title and department", 2,
            { false, "Ada", "Lovelace", "", "Analyst", "Research", "Engines Ltd" }, "Ada Lovelace",
            "Analyst - Research", "Engines Ltd", "", "", "" },
        { "no position: the organization moves up", 1,
            { false, "Ada", "Lovelace", "", "", "", "Engines Ltd" }, "Ada Lovelace", "Engines Ltd", "",
            "<none>", "<none>", "" },
        { "no job-title line", 0, { false, "Ada", "Lovelace", "", "Analyst", "", "Engines Ltd" },
            "Ada Lovelace", "<none>", "Engines Ltd", "", "", "<none>" },
        { "organization card with a contact person", 3, { true, "Bob", "Smith", "", "Buyer", "", "Acme" },
            "Acme", "Bob Smith", "Buyer", "", "", "" },
        { "organization card without a person", 2, { true, "", "", "", "Buyer", "", "Acme" }, "Acme", "Buyer",
            "", "", "", "" },
        { "phone without e-mail", 0, { false, "Ada", "", "", "", "", "", "555-1234" }, "Ada", "<none>", "",
            "555-1234", "", "<none>" },
        { "e-mail alone stands on the phone line", 2,
            { false, "Ada", "", "", "", "", "", "", "ada@example.com" }, "Ada", "", "", "ada@example.com", "",
            "ada@example.com" },
        { "no phone or e-mail line: the address line takes them", 1,
            { false, "Ada", "", "", "", "", "", "555-1234", "ada@example.com" }, "Ada", "", "", "<none>",
            "<none>", "555-1234\nada@example.com" },
        { "a US address keeps the city's comma", 2,
            { false, "Ada", "", "", "", "", "", "", "", springfieldAddress() }, "Ada", "", "", "", "",
            "1 Main St\nSpringfield, IL 62701" },
        { "an address without country takes the default format", 1,
            { false, "Ada", "", "", "", "", "", "", "",
                { { QKAddressCityKey, "Springfield" }, { QKAddressStateKey, "IL" },
                    { QKAddressPostalCodeKey, "62701" } } },
            "Ada", "", "", "<none>", "<none>", "Springfield, IL 62701" },
    };
}

} // namespace

TEST(SummaryView, LinesFollowTheRulesOfEachLayout)
{
    // The case without a country code relies on this default to get the US form. With phone
    // formatting off, "555-1234" is expected back exactly as entered.
    LWPreferences::sharedPreferences().setDefaultCountryFormat(QStringLiteral("us"));
    LWPreferences::sharedPreferences().setPhoneFormattingEnabled(false);
    for (const Case& c : summaryCases()) {
        // Adds the case's description to each failure message, since all cases share the same
        // checks.
        SCOPED_TRACE(c.what);
        LWSummaryViewController summary(c.layout, nullptr);
        summary.setRepresentedObject(makePerson(c.person));
        // Setting the person comes first; this call then fills the labels that are compared below.
        summary.generateSummaryForPerson();
        EXPECT_EQ(text(summary.nameText()), c.name);
        EXPECT_EQ(text(summary.jobTitleText()), c.jobTitle);
        EXPECT_EQ(text(summary.organizationText()), c.organization);
        EXPECT_EQ(text(summary.phoneText()), c.phone);
        EXPECT_EQ(text(summary.emailText()), c.email);
        EXPECT_EQ(text(summary.addressText()), c.address);
    }
}

TEST(SummaryView, LayoutNamesDatesAndPicture)
{
    const char* names[]
        = { "SummaryView2Lines", "SummaryView3Lines", "SummaryView4Lines", "SummaryView4LinesAndPicture" };
    // The position in the array is the layout number. A number outside 0 to 3, such as 9 below,
    // falls back to the name of layout 0.
    for (int layout = 0; layout < 4; ++layout)
        EXPECT_EQ(LWSummaryViewController(layout, nullptr).nibName(), names[layout]);
    EXPECT_EQ(LWSummaryViewController(9, nullptr).nibName(), "SummaryView2Lines");

    LWSummaryViewController summary(3, nullptr);
    // This person has no creation date, which the summary words as "New Contact", while the
    // missing modification date gives an empty line.
    auto person = makePerson({ false, "Ada" });
    summary.setRepresentedObject(person);
    summary.generateSummaryForPerson();
    EXPECT_EQ(summary.creationDateText()->text(), "New Contact");
    EXPECT_TRUE(summary.modificationDateText()->text().isEmpty());
    ASSERT_TRUE(summary.personImageView());
    EXPECT_FALSE(summary.personImageView()->pixmap().isNull()); // the placeholder
    person->setValue(QDateTime(QDate(2020, 1, 2), QTime(3, 4)), QKCreationDateProperty);
    // Refreshes the summary for the one property that changed, after the new date is on the
    // record.
    summary.generateSummaryForPersonUsingProperty(QKCreationDateProperty);
    // Only the prefix is compared, so the test does not depend on how the date itself is written.
    EXPECT_TRUE(summary.creationDateText()->text().startsWith("Created: "));
    // Without any person the creation line becomes empty; "New Contact" is kept for a person who
    // has no date.
    summary.setRepresentedObject(nullptr);
    summary.generateSummaryForPersonUsingProperty(QKCreationDateProperty);
    EXPECT_TRUE(summary.creationDateText()->text().isEmpty());
    // An unknown property changes nothing.
    summary.generateSummaryForPersonUsingProperty(QStringLiteral("shoeSize"));
}
