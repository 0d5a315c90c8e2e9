/*
 * Tests contact editing from single helpers up to whole user actions on a contact tab. The fixture
 * cases store people in an emptied library, select them in the tab, trigger an action and then
 * compare the alerts, the stored names and the records themselves. Alerts are answered from a
 * fixture value that is set before the action; real modal panels are answered by a zero-delay
 * timer queued before the blocking call. Drops are played by filling a pasteboard, copying its
 * data and handing that to the view's delegate. A check for staged changes at the end shows that
 * the action also saved.
 */
#include "Organizer/Source/contacts/LWConflictResolutionWindowController.h"
#include "Organizer/Source/contacts/LWContactDragProvider.h"
#include "Organizer/Source/contacts/LWContactEmailLink.h"
#include "Organizer/Source/contacts/LWContactFieldTemplates.h"
#include "Organizer/Source/contacts/LWContactGroupEditing.h"
#include "Organizer/Source/contacts/LWContactGroupOutline.h"
#include "Organizer/Source/contacts/LWContactImportPlan.h"
#include "Organizer/Source/contacts/LWContactMerge.h"
#include "Organizer/Source/contacts/LWContactMergeWindowController.h"
#include "Organizer/Source/contacts/LWContactPicture.h"
#include "Organizer/Source/contacts/LWContactPreferencePane.h"
#include "Organizer/Source/contacts/LWContactViewController.h"
#include "Organizer/Source/contacts/LWNewGroupPanel.h"
#include "Organizer/Source/contacts/LWOrganizerVExporter.h"
#include "Organizer/Source/contacts/LWRecordFetchOperation.h"
#include "Organizer/Source/contacts/tests/EmptiedLibraryTest.h"
#include "Organizer/Source/shell/LWPreferences.h"
#include "Organizer/Source/shell/controls/LWOutlineView.h"
#include "frameworks/QKDataModel/QKCalendarAttendee.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKGroup.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKPersonFileAttachment.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModel/QKRecordPasteboard.h"
#include "frameworks/QKDataModel/QKVCardConverter.h"
#include "frameworks/QKDataModelGUI/LWTableView.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/DragSession.h"
#include "platform/appkit/ModalWindow.h"
#include "platform/appkit/PasteboardTypes.h"
#include "platform/appkit/RadioMatrix.h"
#include "platform/foundation/StandardFolders.h"
#include "platform/workspace/DesktopLauncher.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimer>

#include <gmock/gmock.h>

namespace {

// Builds a person that belongs to no library; a test adds it itself or hands it over as an import.
QKPersonRef contactEditingPerson(const QString& first, const QString& last, const QString& email = {})
{
    auto person = std::make_shared<QKPerson>();
    person->setValue(first, QKFirstNameProperty);
    person->setValue(last, QKLastNameProperty);
    // Without an address the property stays unset, so a test can have a person who has no e-mail
    // at all.
    if (!email.isEmpty()) {
        QKMultiValue emails;
        emails.addValue(email, QKLabelWork);
        person->setValue(QVariant::fromValue(emails), QKEmailAddressesProperty);
    }
    return person;
}

QStringList contactEditingNames(const QList<QKPersonRef>& people)
{
    QStringList names;
    for (const QKPersonRef& person : people)
        names.append(person->fullName());
    return names;
}

// Keeps the encoding the chooser offers first (UTF-8) once it runs.
void contactEditingAnswerEncodingChooser()
{
    // The timer fires once an event loop runs, which is the chooser's own modal loop. Queue it
    // before the import, because the import call blocks until the chooser is answered.
    QTimer::singleShot(0, [] {
        if (QWidget* chooser = platform::ModalWindow::modalWindow())
            chooser->findChild<QPushButton*>("_okButton")->click();
    });
}

// The local library emptied; alerts are answered by `answer` and kept.
class ContactEditing : public contacts_testing::EmptiedLibraryTest {
protected:
    // The object returned is the one given to the library, so tests can compare pointers to prove
    // that a record kept its identity.
    QKPersonRef stored(const QString& first, const QString& last, const QString& email = {})
    {
        QKPersonRef person = contactEditingPerson(first, last, email);
        library->addRecord(person);
        // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(library->save());
        return person;
    }

    // The group's row in a tab's group outline, or null.
    static platform::OutlineItem groupRow(platform::OutlineView* outline, const QString& uniqueID)
    {
        // Only rows the outline currently has are searched; a subgroup is not found until its
        // parent is expanded.
        for (int row = 0; row < outline->numberOfRows(); ++row) {
            const auto* item = static_cast<const LWGroupOutlineItem*>(outline->itemAtRow(row));
            // Rows such as the library's carry no group and are passed over.
            if (item && item->group && item->group->uniqueId() == uniqueID)
                return item;
        }
        return nullptr;
    }

    QStringList storedNames()
    {
        QStringList names;
        for (const QKRecordRef& person : library->people())
            names.append(qkRecordCast<QKPerson>(person)->fullName());
        // Sorting makes the expected lists independent of the library's order. Equal names stay,
        // so a duplicate shows up as a second entry.
        names.sort();
        return names;
    }
};

TEST(ContactEmailLink, EachAddressIsEncodedAndFollowedByASeparatorButTheLast)
{
    // The separator depends on a person's place, not on what follows. In "a, b, none" b is not
    // last and gets its separator although no address comes after it; in "a, none, b" the person
    // without an address adds nothing. Two people without addresses give an empty link.
    const struct {
        QStringList addresses; // "" for a person without one
        QString link;
    } cases[] = {
        { { "a@x.org", "b@y.org", "" }, "mailto:a@x.org,%20b@y.org,%20" },
        { { "a@x.org", "", "b@y.org" }, "mailto:a@x.org,%20b@y.org" },
        { { "x?bcc=y@z" }, "mailto:x%3Fbcc%3Dy@z" },
        { { "a&cc=b@c", "50%@d.org" }, "mailto:a%26cc%3Db@c,%2050%25@d.org" },
        { { "", "" }, "" },
    };
    for (const auto& c : cases) {
        QKRecordList people;
        for (const QString& address : c.addresses)
            people.append(contactEditingPerson("A", "B", address));
        const QUrl link = LWContactEmailLink::mailtoURLForPeople(people);
        EXPECT_EQ(QString::fromLatin1(link.toEncoded()), c.link) << c.addresses.join(u'|').toStdString();
        // The ? and = of "x?bcc=y@z" are encoded, so the text remains one recipient and does not
        // become a header field of the message.
        EXPECT_TRUE(link.query().isEmpty());
    }
}

TEST(ContactPicture, LargePicturesFitInto256Points)
{
    // The longer side becomes 256 and the other follows in proportion, cut to a whole number: 257
    // by 1000 gives 257 * 256 / 1000 = 65.79, hence 65. Pictures that already fit are not
    // enlarged.
    const struct {
        QSize in, out;
    } cases[]
        = { { { 1000, 500 }, { 256, 128 } }, { { 300, 600 }, { 128, 256 } }, { { 512, 512 }, { 256, 256 } },
              { { 256, 256 }, { 256, 256 } }, { { 100, 40 }, { 100, 40 } }, { { 257, 1000 }, { 65, 256 } } };
    for (const auto& c : cases)
        EXPECT_EQ(LWContactPicture::scaledSize(c.in), c.out) << c.in.width() << "x" << c.in.height();

    QTemporaryDir folder;
    const QString picture = folder.filePath("wide.png");
    // The same limit is checked through a real file: the picture is written, loaded, and its
    // returned bytes are decoded again to measure them.
    QImage(1000, 500, QImage::Format_RGB32).save(picture);
    const std::optional<QByteArray> data = LWContactPicture::imageDataFromFile(picture);
    // The optional is dereferenced on the next line, so the test has to stop here if it is empty.
    ASSERT_TRUE(data);
    EXPECT_EQ(QImage::fromData(*data).size(), QSize(256, 128));
    // The name ends in .png but the content is text; the content has to decide.
    QFile text(folder.filePath("notes.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    EXPECT_FALSE(LWContactPicture::imageDataFromFile(text.fileName()));
}

TEST_F(ContactEditing, AnImportReplacesThePersonItMatchedAndASecondMatchIsNew)
{
    // Zoe can be matched by her address, while Yan has none and can only be matched by name.
    const QKPersonRef zoe = stored("Zoe", "Adams", "z@x.org");
    const QKPersonRef yan = stored("Yan", "Baker");
    // Sorted by name the imports are Baker, Baker, Zulu (equal names in import
    // order); the stored people Adams, Baker.
    const QKPersonRef yanAgain = contactEditingPerson("Yan", "Baker", "yan@x.org");
    // Equal in name to the import before it. The stored Yan can be taken once, so this one is left
    // over as new.
    const QKPersonRef yanThird = contactEditingPerson("Yan", "Baker");
    // Matches Zoe by address alone: the names differ and so does the case of the letters.
    const QKPersonRef aaron = contactEditingPerson("Aaron", "Zulu", "Z@X.org");
    const LWContactImportPlan plan(*library, { aaron, yanAgain, yanThird });
    // This list and the replacements run in parallel: Zoe Adams is replaced by aaron and Yan Baker
    // by yanAgain.
    EXPECT_EQ(contactEditingNames(plan.matchedPeople()), QStringList({ "Zoe Adams", "Yan Baker" }));
    EXPECT_EQ(plan.replacements(), QList<QKPersonRef>({ aaron, yanAgain }));
    EXPECT_EQ(plan.newPeople(), QList<QKPersonRef> { yanThird });
    EXPECT_EQ(plan.sortedImports().size(), 3);
}

TEST_F(ContactEditing, ExportedContactsImportedBackReplaceThemselves)
{
    stored("Ada", "Lovelace", "ada@x.org");
    stored("Bob", "Young", "bob@x.org");
    stored("Cy", "Zed", "cy@x.org");
    QList<QKPersonRef> people;
    for (const QKRecordRef& person : library->people())
        people.append(qkRecordCast<QKPerson>(person));
    // All three people go into one block of data, one card after another.
    const QByteArray cards = qkVCardRepresentation(people);
    EXPECT_EQ(cards.count("BEGIN:VCARD"), 3);

    LWContactViewController tab;
    // Has to be queued before importVCardData, which opens the encoding chooser and waits for it.
    contactEditingAnswerEncodingChooser();
    EXPECT_TRUE(tab.importVCardData(cards));
    ASSERT_EQ(alerts.size(), 1);
    // All the cards match stored people, so the text speaks of replacing only and mentions no new
    // contacts.
    EXPECT_EQ(alerts[0],
        "3 contacts already exist in your personal database. Would you like to replace them with the "
        "imported "
        "contacts?");
    EXPECT_EQ(buttons[0], QStringList({ "OK", "Cancel", "Review Changes\u2026" }));
    // Three names and not six: each card replaced the person it came from.
    EXPECT_EQ(storedNames(), QStringList({ "Ada Lovelace", "Bob Young", "Cy Zed" }));
    tab.disconnectViewDelegates();
}

TEST_F(ContactEditing, ImportingNewAndKnownPeopleAddsAndReplacesOnOK)
{
    const QKPersonRef ada = stored("Ada", "Lovelace", "ada@x.org");
    LWContactViewController tab;
    // The address matches the stored Ada, so the differing last name counts as a change to her and
    // not as another person.
    const QKPersonRef newAda = contactEditingPerson("Ada", "Byron", "ada@x.org");
    tab.importContacts({ newAda, contactEditingPerson("New", "Person") });
    ASSERT_EQ(alerts.size(), 1);
    // One import is new and one matches, so the alert counts the two kinds separately.
    EXPECT_EQ(alerts[0],
        "1 new contact and 1 existing contact will be imported into your personal database. Would you like "
        "to "
        "add the new contacts and replace the duplicate contacts?");
    EXPECT_EQ(storedNames(), QStringList({ "Ada Byron", "New Person" }));
    // Replacing copies the new values into the stored object; its identifier and its pointer both
    // survive.
    EXPECT_EQ(library->recordWithUniqueId(ada->uniqueId()), ada) << "the stored person keeps its identity";

    // The second button is Cancel in this alert. The answer has to be set before the import that
    // raises it.
    answer = platform::AlertSecondButtonReturn;
    tab.importContacts({ contactEditingPerson("Other", "One") });
    // A single new contact is named in the text instead of being counted.
    EXPECT_EQ(alerts.last(), "The contact \u201COther One\u201D will be added to your personal database.");
    EXPECT_EQ(storedNames().size(), 2) << "Cancel adds nothing";
    tab.disconnectViewDelegates();
}

TEST_F(ContactEditing, BadVCardDataIsReportedAndImportsNothing)
{
    stored("Ada", "Lovelace");
    LWContactViewController tab;
    contactEditingAnswerEncodingChooser();
    // The card has no END:VCARD line, so it is incomplete and the import has to fail as a whole.
    EXPECT_FALSE(tab.importVCardData("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Half\r\n"));
    ASSERT_FALSE(alerts.isEmpty());
    // Only the last alert is compared, so the test does not depend on how many came before it.
    EXPECT_EQ(alerts.last(), "Could not import the dragged contacts.");
    EXPECT_EQ(storedNames(), QStringList { "Ada Lovelace" });
    tab.disconnectViewDelegates();
}

TEST_F(ContactEditing, DeletingInAGroupOffersRemovalAndEveryAnswerSaves)
{
    const QKPersonRef ada = stored("Ada", "Lovelace");
    const QKPersonRef bob = stored("Bob", "Young");
    auto group = std::make_shared<QKGroup>();
    group->setValue(QStringLiteral("Friends"), QKGroupNameProperty);
    library->addRecord(group);
    group->addMember(ada);
    group->addMember(bob);
    // Membership is changed on the group, so the group is the record to mark as updated before
    // saving.
    library->updateRecord(group);
    ASSERT_TRUE(library->save());

    LWContactViewController tab;
    // The group is selected first, because the question asked on removal depends on the group
    // being shown.
    tab.selectGroupWithUniqueID(group->uniqueId());
    tab.selectPersonWithUniqueID(ada->uniqueId());
    tab.removeSelectedContacts();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0],
        "Do you want to delete \u201CAda Lovelace\u201D or simply remove it from the group "
        "\u201CFriends\u201D?");
    // The first button only takes the person out of the group; deleting needs the third.
    EXPECT_EQ(buttons[0], QStringList({ "Remove from Group", "Cancel", "Delete" }));
    EXPECT_EQ(group->members().size(), 1);
    EXPECT_EQ(storedNames().size(), 2) << "removed from the group only";
    // The removal was saved by the action itself, without a save call from the test.
    EXPECT_FALSE(library->hasStagedChanges());

    // Ada has left the group by now, so Bob, its remaining member, is used for the other two
    // answers.
    tab.selectPersonWithUniqueID(bob->uniqueId());
    answer = platform::AlertSecondButtonReturn;
    tab.removeSelectedContacts();
    EXPECT_EQ(storedNames().size(), 2) << "Cancel deletes nothing";
    // Cancel left Bob selected, so the same call can be made again with the answer for Delete.
    answer = platform::AlertThirdButtonReturn;
    tab.removeSelectedContacts();
    // Ada was only taken out of the group earlier and is still stored; Bob is gone from the
    // library.
    EXPECT_EQ(storedNames(), QStringList { "Ada Lovelace" });
    EXPECT_FALSE(library->hasStagedChanges());
    tab.disconnectViewDelegates();
}

TEST_F(ContactEditing, DeletingInAllContactsAsksOnlyWhetherToDelete)
{
    const QKPersonRef ada = stored("Ada", "Lovelace");
    stored("Bob", "Young");
    LWContactViewController tab;
    QString allContacts;
    // The all-contacts group is found by its type, which does not depend on its displayed name.
    for (const QKRecordRef& group : library->groups())
        if (qkRecordCast<QKGroup>(group)->groupType() == QKGroup::AllContacts)
            allContacts = group->uniqueId();
    ASSERT_FALSE(allContacts.isEmpty());
    tab.selectGroupWithUniqueID(allContacts);
    tab.selectPersonWithUniqueID(ada->uniqueId());
    tab.removeSelectedContacts();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0], "Are you sure you want to delete the contact \u201CAda Lovelace\u201D?");
    // There is no membership to give up here, so the removal button is absent and Delete comes
    // first.
    EXPECT_EQ(buttons[0], QStringList({ "Delete", "Cancel" }));
    EXPECT_EQ(storedNames(), QStringList { "Bob Young" });
    tab.disconnectViewDelegates();
}

TEST_F(ContactEditing, DuplicatesJoinTheGroupsOfTheirSource)
{
    // One person and one group with that person in it, saved, so that changes after the
    // duplication can be told apart.
    const QKPersonRef ada = stored("Ada", "Lovelace");
    auto group = std::make_shared<QKGroup>();
    group->setValue(QStringLiteral("Friends"), QKGroupNameProperty);
    library->addRecord(group);
    group->addMember(ada);
    library->updateRecord(group);
    ASSERT_TRUE(library->save());

    LWContactViewController tab;
    tab.selectPersonWithUniqueID(ada->uniqueId());
    tab.duplicateSelectedObjects();
    // The copy has the same name, so only the second entry shows that it exists.
    EXPECT_EQ(storedNames(), QStringList({ "Ada Lovelace", "Ada Lovelace" }));
    // The source and its copy are both members; without the copied membership the count would stay
    // at one.
    EXPECT_EQ(group->members().size(), 2);
    EXPECT_FALSE(library->hasStagedChanges());
    tab.disconnectViewDelegates();
}

TEST_F(ContactEditing, AMixedSelectionBecomesOrganizationsWhenTheFirstIsAPerson)
{
    const QKPersonRef ada = stored("Ada", "Lovelace");
    const QKPersonRef firm = stored("Bob", "Young");
    // Makes the second person a company, so the selection holds one of each kind.
    firm->setValue(true, QKIsCompanyProperty);
    library->updateRecord(firm);
    ASSERT_TRUE(library->save());
    LWContactViewController tab;
    tab.selectPeopleWithUniqueIDs(QStringList { ada->uniqueId(), firm->uniqueId() });
    ASSERT_EQ(tab.selectedPeople().size(), 2);
    // The first person decides for the whole selection: Ada is no company, so everyone becomes
    // one. Flipping each record on its own would have turned firm back into a person.
    tab.toggleSelectedContactsAsOrganization();
    EXPECT_TRUE(ada->isCompany());
    EXPECT_TRUE(firm->isCompany());
    EXPECT_FALSE(library->hasStagedChanges());
    tab.disconnectViewDelegates();
}

TEST_F(ContactEditing, EmailGoesToTheSelectedPeople)
{
    const QKPersonRef ada = stored("Ada", "Lovelace", "ada@x.org");
    // An address with reserved characters shows that the encoding survives the whole way from the
    // tab to the launcher.
    const QKPersonRef bob = stored("Bob", "Young", "x?bcc=y@z");
    const QKPersonRef cy = stored("Cy", "Zed");
    QStringList opened;
    const auto runner
        = platform::DesktopLauncher::setRunnerForTesting([&](const QString&, const QStringList& arguments) {
              opened += arguments;
              return true;
          });
    LWContactViewController tab;
    tab.selectPeopleWithUniqueIDs(QStringList { ada->uniqueId(), bob->uniqueId(), cy->uniqueId() });
    tab.sendEmailToSelectedContacts();
    // Cy has no address, so sending to Cy alone opens nothing and the list keeps its single link.
    tab.selectPersonWithUniqueID(cy->uniqueId());
    tab.sendEmailToSelectedContacts();
    platform::DesktopLauncher::setRunnerForTesting(runner);
    // Bob's address is followed by a separator because Cy comes after him in the selection, even
    // though Cy adds no address.
    EXPECT_EQ(opened, QStringList { "mailto:ada@x.org,%20x%3Fbcc%3Dy@z,%20" });
    tab.disconnectViewDelegates();
}

} // namespace

namespace {

TEST(ContactVCardFileName, NamesComeFromThePeopleWithoutSlashesOrLeadingDots)
{
    // One person gives a name built from first and last name; several give a count. A slash would
    // split the path, so it becomes a hyphen.
    const struct {
        QStringList lastNames;
        QString name;
    } cases[] = {
        { { "Lovelace" }, "A Lovelace.vcf" },
        { { "AC/DC" }, "A AC-DC.vcf" },
        { { "x", "y", "z" }, "3 vCards.vcf" },
    };
    for (const auto& c : cases) {
        QList<QKPersonRef> people;
        for (const QString& last : c.lastNames)
            people.append(contactEditingPerson("A", last));
        EXPECT_EQ(qkVCardSuggestedFileName(people), c.name);
    }
    // Traced: "../.." first becomes "..-..", then each of the two leading dots becomes an
    // underscore, giving "__-.."; the extension adds the last dot. Dots further inside are kept.
    EXPECT_EQ(qkVCardSuggestedFileName({ contactEditingPerson("", "../..") }), "__-...vcf");
}

TEST(ContactDragProvider, DataIsMadeWhenAskedAndTheFileIsNew)
{
    const QList<QKPersonRef> people { contactEditingPerson("Ada", "Lovelace", "ada@x.org"),
        contactEditingPerson("Bob", "Young") };
    auto provider = std::make_shared<LWContactDragProvider>(people);
    platform::Pasteboard pasteboard;
    // Only the types are announced here, with the provider standing by; the data is asked for in
    // the lines that follow.
    pasteboard.declareTypes(LWContactDragProvider::draggedTypes(), provider);
    EXPECT_EQ(pasteboard.types(), LWContactDragProvider::draggedTypes());

    // The card data is parsed back instead of compared as text, so the check does not depend on
    // formatting.
    EXPECT_EQ(qkPeopleWithVCardRepresentation(pasteboard.dataForType(platform::VCardPboardType)).size(), 2);
    // Asking for file names makes the provider write a file; both people share it, so one path is
    // expected.
    const QStringList paths = pasteboard.propertyListForType(platform::FilenamesPboardType).toStringList();
    ASSERT_EQ(paths.size(), 1);
    EXPECT_EQ(QFileInfo(paths[0]).fileName(), "2 vCards.vcf");
    EXPECT_TRUE(paths[0].startsWith(platform::temporaryFolder()));
    QFile file(paths[0]);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(qkPeopleWithVCardRepresentation(file.readAll()).size(), 2);
    // The file URL has to name the file already written and not a second one.
    EXPECT_EQ(QUrl(pasteboard.stringForType(platform::FileURLPboardType)).toLocalFile(), paths[0]);
    EXPECT_EQ(provider->vCardFilePath(), paths[0]) << "one file per drag";
    // A second provider for the same people gets a path of its own, so a file handed out by an
    // earlier drag is not overwritten.
    EXPECT_NE(LWContactDragProvider(people).vCardFilePath(), paths[0]) << "another drag never reuses a file";
}

TEST_F(ContactEditing, TablesTakeVCardsButNotOtherFiles)
{
    stored("Ada", "Lovelace");
    LWContactViewController tab;
    platform::TableViewDelegate* delegate = tab.personTable()->delegate();
    QMimeData vcf, text, cards;
    // One card file among other files is enough, and its extension may be in capitals. The paths
    // do not exist, so validation must go by the name alone.
    vcf.setUrls({ QUrl::fromLocalFile("/nowhere/a.txt"), QUrl::fromLocalFile("/nowhere/b.VCF") });
    text.setUrls({ QUrl::fromLocalFile("/nowhere/a.txt") });
    // Card data on the pasteboard itself, without a file.
    cards.setData(platform::mimeTypeForPasteboardType(platform::VCardPboardType), "BEGIN:VCARD\r\n");
    EXPECT_EQ(delegate->tableViewValidateDrop(tab.personTable(), vcf, 0), 1);
    // Row -1 stands for no particular row; an import does not need one.
    EXPECT_EQ(delegate->tableViewValidateDrop(tab.personTable(), cards, -1), 1);
    EXPECT_EQ(delegate->tableViewValidateDrop(tab.personTable(), text, 0), 0);
    tab.disconnectViewDelegates();
}

} // namespace

namespace {

TEST_F(ContactEditing, ADraggedPersonJoinsAGroupAsItself)
{
    const QKPersonRef ada = stored("Ada", "Lovelace");
    auto group = std::make_shared<QKGroup>();
    group->setValue(QStringLiteral("Friends"), QKGroupNameProperty);
    library->addRecord(group);
    ASSERT_TRUE(library->save());
    // The archive claims other values; the library's own record counts.
    const QByteArray data = qkPasteboardDataWithRecords({ ada, contactEditingPerson("New", "Comer") });

    LWContactGroupEditing editing(*library);
    platform::Error error;
    // Ada is recognized as the stored record and joins as that object; the other person is first
    // added to the library.
    ASSERT_TRUE(editing.dropPeopleOnGroup(data, group, &error)) << error.localizedDescription().toStdString();
    ASSERT_EQ(group->members().size(), 2);
    EXPECT_EQ(group->members()[0], ada);
    EXPECT_EQ(storedNames(), QStringList({ "Ada Lovelace", "New Comer" }));
    // Unreadable data has to fail before anything changes, so the member count is checked again
    // afterwards.
    EXPECT_FALSE(editing.dropPeopleOnGroup("not an archive", group));
    EXPECT_EQ(group->members().size(), 2);

    // A drop on the library stores the unknown person and returns those already there, so the
    // caller can decide what to do with them.
    const std::optional<QList<QKPersonRef>> duplicates = editing.dropPeopleOnLibrary(
        qkPasteboardDataWithRecords({ ada, contactEditingPerson("Third", "One") }));
    ASSERT_TRUE(duplicates);
    EXPECT_EQ(*duplicates, QList<QKPersonRef> { ada });
    // Two people from the first drop plus "Third One"; Ada was not stored again.
    EXPECT_EQ(storedNames().size(), 3);
}

TEST_F(ContactEditing, GroupsAreMadeRenamedAndDeletedWithTheirSaves)
{
    LWContactGroupEditing editing(*library);
    // An empty name falls back to "Group Name", and a null parent makes a top-level group.
    const QKGroupRef parent = editing.addGroup(QString(), nullptr);
    ASSERT_TRUE(parent);
    EXPECT_EQ(parent->name(), "Group Name");
    // With a parent given, the new group is added as its subgroup in the same call.
    const QKGroupRef child = editing.addGroup("Child", parent);
    ASSERT_TRUE(child);
    EXPECT_EQ(parent->subgroups(), QKRecordList { child });
    EXPECT_TRUE(editing.renameGroup(parent, "Family"));
    EXPECT_EQ(parent->name(), "Family");
    EXPECT_FALSE(library->hasStagedChanges());

    // Ends the link between the two groups only; the child remains a record of the library until
    // deleteGroup.
    EXPECT_TRUE(editing.removeGroupFromParent(child, parent));
    EXPECT_TRUE(parent->subgroups().isEmpty());
    EXPECT_TRUE(library->recordWithUniqueId(child->uniqueId())) << "taken out, not deleted";
    EXPECT_TRUE(editing.deleteGroup(child));
    EXPECT_FALSE(library->recordWithUniqueId(child->uniqueId()));
    // The library's own group is refused, and the refusal leaves nothing staged either.
    EXPECT_FALSE(editing.deleteGroup(library->allContactsGroup())) << "the all-contacts group stays";
    EXPECT_FALSE(library->hasStagedChanges());
}

TEST_F(ContactEditing, DeletingTheSelectedGroupAsksFirst)
{
    LWContactGroupEditing editing(*library);
    // Made through the editing helper, which also saves, so the tab made next finds the group in
    // the library.
    const QKGroupRef group = editing.addGroup("Club", nullptr);
    LWContactViewController tab;
    tab.selectGroupWithUniqueID(group->uniqueId());
    // The second button cancels: the group must still be found afterwards, and the selection stays
    // for the next attempt.
    answer = platform::AlertSecondButtonReturn;
    tab.removeSelectedGroup();
    EXPECT_TRUE(library->recordWithUniqueId(group->uniqueId()));
    answer = platform::AlertFirstButtonReturn;
    tab.removeSelectedGroup();
    // Each attempt asks anew. The count is asserted because the next line reads the second alert.
    ASSERT_EQ(alerts.size(), 2);
    EXPECT_EQ(alerts[1], "Are you sure you want to delete the group \u201CClub\u201D?");
    EXPECT_FALSE(library->recordWithUniqueId(group->uniqueId()));
    tab.disconnectViewDelegates();
}

} // namespace

namespace {

TEST_F(ContactEditing, FetchesReportProgressInStepsAndSkipMissingRecords)
{
    QStringList ids;
    for (int i = 0; i < 3; ++i)
        ids.append(stored("P", QString::number(i))->uniqueId());
    // Put among the valid identifiers, not at the end, so the fetch has to carry on past it.
    ids.insert(1, QStringLiteral("missing"));
    LWRecordFetchOperation fetch;
    fetch.setLibrary(library);
    fetch.setRecordIDs(ids);
    QList<double> reported;
    fetch.setProgressCallback([&](double value) { reported.append(value); });
    fetch.main();
    EXPECT_EQ(fetch.result().size(), 3);
    // Progress counts identifiers, not records: four of them give steps of a quarter, though only
    // three records are found.
    EXPECT_EQ(reported, QList<double>({ 0.25, 0.5, 0.75, 1.0 }));

    LWRecordFetchOperation cancelled;
    cancelled.setLibrary(library);
    cancelled.setRecordIDs(ids);
    // The callback cancels after the first identifier. The loop sees the flag before it looks up
    // the second, so exactly one record has been collected.
    cancelled.setProgressCallback([&](double) { cancelled.cancel(); });
    cancelled.main();
    EXPECT_EQ(cancelled.result().size(), 1) << "what was fetched before the cancel stays";
}

TEST_F(ContactEditing, SeveralContactsExportIntoOneFileWrittenAtomically)
{
    QStringList ids;
    for (const char* name : { "Ada", "Bob", "Cy" })
        ids.append(stored(name, "Smith", QString::fromLatin1(name).toLower() + "@x.org")->uniqueId());
    QTemporaryDir folder;
    const QString path = folder.filePath("out.vcf");
    {
        LWOrganizerVExporter exporter(*library, ids);
        // The proposed name has no extension; several contacts give a count and a single one gives
        // its name.
        EXPECT_EQ(exporter.proposedFileName(), "3 vCards");
        platform::Error error;
        ASSERT_TRUE(exporter.writeVCards(path, &error)) << error.localizedDescription().toStdString();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QKPersonRef> read = qkPeopleWithVCardRepresentation(file.readAll());
    // Reading the file back shows both the content and the order, which follows the identifiers.
    EXPECT_EQ(contactEditingNames(read), QStringList({ "Ada Smith", "Bob Smith", "Cy Smith" }));

    LWOrganizerVExporter one(*library, { ids[1] });
    EXPECT_EQ(one.proposedFileName(), "Bob Smith");
    platform::Error error;
    // The folder does not exist, so writing must return false and fill the error.
    EXPECT_FALSE(one.writeVCards(folder.filePath("no/such/folder/x.vcf"), &error));
    EXPECT_FALSE(error.isNull());
    // Only the earlier export is in the folder; the failed one left no temporary or partial file
    // there.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList { "out.vcf" })
        << "nothing half written";
}

} // namespace

namespace {

// Three exported contacts read by an independent strict parser (python3-vobject).
TEST_F(ContactEditing, ExportedContactsPassAStrictIndependentParser)
{
    QStringList ids;
    for (const char* name : { "Ada", "Bob", "Cy" }) {
        const QKPersonRef person = stored(name, "Smith", QString::fromLatin1(name).toLower() + "@x.org");
        QKMultiValue phones;
        // The list grows by one with each person, so its size gives the numbers ending in 0, 1 and
        // 2 that the expected output lists.
        phones.addValue(QStringLiteral("+44 20 %1").arg(ids.size()), QKLabelWork);
        person->setValue(QVariant::fromValue(phones), QKPhoneNumbersProperty);
        library->updateRecord(person);
        ids.append(person->uniqueId());
    }
    ASSERT_TRUE(library->save());
    // QTemporaryDir puts unique characters in place of XXXXXX and removes the folder when the
    // object goes out of scope.
    QTemporaryDir folder(QDir::home().filePath(QStringLiteral("export-XXXXXX")));
    const QString path = folder.filePath("three.vcf");
    ASSERT_TRUE(LWOrganizerVExporter(*library, ids).writeVCards(path));

    // With validate=True the parser raises an exception on a card that breaks the format. The
    // script then ends with a non-zero code, and its error text appears in the failure message.
    const char* script = R"(
import sys, vobject
for card in vobject.readComponents(open(sys.argv[1], encoding='utf-8').read(), validate=True):
    print(card.version.value, card.fn.value, card.tel.value, card.email.value, sep='|')
)";
    QProcess python;
    python.start("/usr/bin/python3", { "-c", script, path });
    // Needs python3 at the given path with vobject installed; the wait is limited to thirty
    // seconds.
    ASSERT_TRUE(python.waitForFinished(30000));
    EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(python.readAllStandardOutput()).toStdString(),
        "3.0|Ada Smith|+44 20 0|ada@x.org\n"
        "3.0|Bob Smith|+44 20 1|bob@x.org\n"
        "3.0|Cy Smith|+44 20 2|cy@x.org\n");
}

} // namespace

namespace {

TEST_F(ContactEditing, AContactDroppedOnAGroupRowJoinsItAsTheSamePerson)
{
    const QKPersonRef ada = stored("Ada", "Lovelace");
    LWContactGroupEditing editing(*library);
    const QKGroupRef group = editing.addGroup("Club", nullptr);
    LWContactViewController tab;
    // The group was stored before the tab was made, so its row can be looked up right away.
    platform::OutlineView* outline = tab.groupTable();
    const platform::OutlineItem clubRow = groupRow(outline, group->uniqueId());
    ASSERT_TRUE(clubRow);
    platform::Pasteboard pasteboard;
    // The type tells the outline that people are being dragged; the data is an archive of the
    // records.
    pasteboard.declareTypes({ QKPersonPboardType });
    pasteboard.setData(qkPasteboardDataWithRecords({ ada }), QKPersonPboardType);
    const std::unique_ptr<QMimeData> data = pasteboard.copyMimeData();
    platform::OutlineViewDelegate* delegate = outline->delegate();
    EXPECT_EQ(delegate->outlineViewValidateDropOnItem(outline, *data, clubRow), platform::DragOperationCopy);
    // A null item means that the drop is not on a row, and there is no group for the person to
    // join.
    EXPECT_EQ(delegate->outlineViewValidateDropOnItem(outline, *data, nullptr), 0) << "between rows";
    EXPECT_TRUE(delegate->outlineViewAcceptDropOnItem(outline, *data, clubRow));
    // Comparing with ada itself proves that the archived record was traced back to the stored one.
    EXPECT_EQ(group->members(), QKRecordList { ada });
    EXPECT_EQ(storedNames(), QStringList { "Ada Lovelace" }) << "no copy was added";
    tab.disconnectViewDelegates();
}

} // namespace

namespace {

TEST(ContactFieldTemplates, FieldsGetTheBlockLabelOrTheTemplateLabels)
{
    // Two shapes of template are covered: plain label strings for blocks 2 and 9, and maps that
    // hold a service beside the label for block 5.
    const QVariantList defaults {
        QVariantMap { { "ID", 2 }, { "LabelTemplate", QVariantList { "*$*Home*$*", "*$*Mobile*$*" } } },
        QVariantMap { { "ID", 5 },
            { "LabelTemplate",
                QVariantList { QVariantMap { { "service", 2 }, { "label", "*$*Home*$*" } } } } },
        QVariantMap { { "ID", 9 }, { "LabelTemplate", QVariantList { "*$*Other*$*" } } },
    };
    // Collects the labels of a multi-value property in order; their count also tells how many
    // entries were made.
    const auto labels = [](const QKPerson& person, const QString& property) {
        QStringList result;
        const QKMultiValue multi = person.valueForProperty(property).value<QKMultiValue>();
        for (int i = 0; i < multi.count(); ++i)
            result.append(multi.labelAtIndex(i));
        return result;
    };
    // Block 2 gets one entry for each template label, and block 5 takes the label out of its map.
    // Block 3 has no template and falls back to work. Block 9 keeps its own keyword label although
    // a template is present; block 10 fills the same property with another label.
    const struct {
        int blockID;
        QString property;
        QStringList labels;
    } cases[] = {
        { 2, QKPhoneNumbersProperty, { "*$*Home*$*", "*$*Mobile*$*" } },
        { 3, QKEmailAddressesProperty, { QKLabelWork } },
        { 5, QKIMJabberProperty, { "*$*Home*$*" } },
        { 9, QKCustomFieldProperty, { QKLabelKeyword } },
        { 10, QKCustomFieldProperty, { QKLabelBirthplace } },
    };
    for (const auto& c : cases) {
        QKPerson person;
        ASSERT_TRUE(LWContactFieldTemplates::addField(person, c.blockID, defaults));
        EXPECT_EQ(labels(person, c.property), c.labels) << c.blockID;
    }
    QKPerson withPhone;
    ASSERT_TRUE(LWContactFieldTemplates::addField(withPhone, 2, defaults));
    // The phone field already has entries, so the second call ignores the template and adds a
    // single work entry: two plus one makes three.
    ASSERT_TRUE(LWContactFieldTemplates::addField(withPhone, 2, defaults));
    EXPECT_EQ(
        labels(withPhone, QKPhoneNumbersProperty), QStringList({ "*$*Home*$*", "*$*Mobile*$*", QKLabelWork }))
        << "the template only fills an empty field";
    QKPerson notes;
    ASSERT_TRUE(LWContactFieldTemplates::addField(notes, 8, defaults));
    // The note is a single text and not a list, so adding the field sets it to an empty string.
    EXPECT_EQ(notes.valueForProperty(QKNotesProperty), QVariant(QString("")));
    // 11 and 0 are not accepted as blocks, and the return value says so.
    EXPECT_FALSE(LWContactFieldTemplates::addField(notes, 11, defaults));
    EXPECT_FALSE(LWContactFieldTemplates::addField(notes, 0, defaults));
}

} // namespace

namespace {

TEST_F(ContactEditing, AttachmentsNeedALibraryThatHoldsThemAndReportFailedSaves)
{
    QTemporaryDir folder;
    // A second library in its own file, apart from the fixture's.
    auto owned = std::make_unique<QKLibrary>(folder.filePath("Cards.qkdb"), QStringLiteral("Cards"), 1);
    platform::Error error;
    ASSERT_TRUE(owned->connectWithError(&error));
    // The manager takes over ownership just below, so the plain pointer is kept for later use; it
    // is valid until removeLibrary.
    QKLibrary* cards = owned.get();
    QKLibraryManager::sharedManager().addLibrary(std::move(owned));
    const QKPersonRef ann = contactEditingPerson("Ann", "Other");
    cards->addRecord(ann);
    ASSERT_TRUE(cards->save(&error));
    {
        LWContactViewController tab;
        // The library is selected first, since Ann is not in the one the fixture uses.
        tab.selectLibraryWithID(cards->libraryID());
        tab.selectPersonWithUniqueID(ann->uniqueId());
        ASSERT_EQ(tab.editingPerson(), ann);
        tab.newNoteForSelectedContact();
        tab.newCalendarEvent();
        // Each refused action reports once: one alert for the note and one for the calendar event.
        EXPECT_EQ(alerts,
            QStringList(
                { "You cannot attach items to this contact.", "You cannot attach items to this contact." }));
        EXPECT_TRUE(cards->notes().isEmpty());

        QTemporaryFile linked;
        ASSERT_TRUE(linked.open());
        // Links to files are accepted by the very library that refused notes and events, and they
        // are saved at once.
        EXPECT_TRUE(tab.attachFilesToSelectedContact({ linked.fileName() }));
        EXPECT_EQ(qkFileAttachmentsOfPerson(*ann).size(), 1);
        EXPECT_FALSE(cards->hasStagedChanges());
        // Disconnecting makes the next save fail, while Ann stays selected in the tab.
        cards->disconnect();
        alerts.clear();
        EXPECT_FALSE(tab.attachFilesToSelectedContact({ linked.fileName() }));
        EXPECT_EQ(alerts.size(), 1) << "a failed save is reported";
        tab.disconnectViewDelegates();
    }
    // The manager is shared by the whole process, so the library has to go. The block above ends
    // first, so the tab no longer exists by then.
    QKLibraryManager::sharedManager().removeLibrary(cards);
}

} // namespace

namespace {

TEST_F(ContactEditing, ReviewingChangesAppliesEachChoiceToItsPair)
{
    const QKPersonRef ada = stored("Ada", "Lovelace", "ada@x.org");
    const QKPersonRef bob = stored("Bob", "Young", "bob@x.org");
    const QKPersonRef cy = stored("Cy", "Zed", "cy@x.org");
    // Each import shares its address with one stored person but differs in name, which yields
    // three pairs to review.
    const QKPersonRef newAda = contactEditingPerson("Ada", "Byron", "ada@x.org");
    newAda->setValue("Countess", QKJobTitleProperty);
    const QKPersonRef newBob = contactEditingPerson("Robert", "Young", "bob@x.org");
    const QKPersonRef newCy = contactEditingPerson("Cyrus", "Zed", "cy@x.org");

    LWContactViewController tab;
    // The third button opens the review in place of importing at once.
    answer = platform::AlertThirdButtonReturn; // "Review Changes…"
    tab.importContacts({ newAda, newBob, newCy });
    LWConflictResolutionWindowController* review = tab.conflictReview();
    ASSERT_TRUE(review);
    // Opening the review must leave the library alone; a pair is applied only when its choice is
    // confirmed.
    EXPECT_EQ(storedNames(), QStringList({ "Ada Lovelace", "Bob Young", "Cy Zed" }))
        << "nothing changes before";
    EXPECT_EQ(review->windowTitle(), "Reviewing Changes: Contact 1 of 3");
    // The button reads "Next" while further pairs are waiting.
    EXPECT_EQ(review->okButton()->text(), "Next");

    // Merging works on the stored object: ada takes the new last name and gains the job title.
    review->setOption(LWConflictResolutionWindowController::Merge);
    review->okClicked();
    EXPECT_EQ(ada->fullName(), "Ada Byron");
    EXPECT_EQ(ada->valueForProperty(QKJobTitleProperty), "Countess");
    review->setOption(LWConflictResolutionWindowController::KeepBoth);
    // One click now settles the two remaining pairs. Keeping both leaves Bob and Cy and adds
    // Robert and Cyrus, so five names are stored.
    review->setApplyToAll(true);
    review->okClicked();
    // Whether the tab drops the review or merely hides it, either counts as closed.
    EXPECT_FALSE(tab.conflictReview() && tab.conflictReview()->isVisible()) << "closed after the last pair";
    EXPECT_EQ(
        storedNames(), QStringList({ "Ada Byron", "Bob Young", "Cy Zed", "Cyrus Zed", "Robert Young" }));
    EXPECT_FALSE(library->hasStagedChanges());
    tab.disconnectViewDelegates();
}

} // namespace

namespace {

TEST_F(ContactEditing, AnEventDroppedOnAContactGetsItAsAnAttendee)
{
    const QKPersonRef ada = stored("Ada", "Lovelace");
    // The event is stored first, so the drop refers to a record the library can find.
    auto event = std::make_shared<QKDMCalendarEvent>();
    event->setSummary(QStringLiteral("Lecture"));
    library->addRecord(event);
    ASSERT_TRUE(library->save());
    LWContactViewController tab;
    platform::Pasteboard pasteboard;
    pasteboard.declareTypes({ QKDMCalendarEventPboardType });
    pasteboard.setData(qkPasteboardDataWithRecords({ event }), QKDMCalendarEventPboardType);
    const std::unique_ptr<QMimeData> data = pasteboard.copyMimeData();
    platform::TableViewDelegate* delegate = tab.personTable()->delegate();
    // An event needs a person to attach to, so the drop is refused without a row, unlike a drop of
    // card files.
    EXPECT_EQ(delegate->tableViewValidateDrop(tab.personTable(), *data, -1), 0) << "between rows";
    ASSERT_EQ(delegate->tableViewValidateDrop(tab.personTable(), *data, 0), platform::DragOperationLink);
    EXPECT_TRUE(delegate->tableViewAcceptDrop(tab.personTable(), *data, 0));
    const QKRecordList attendees = event->attendees();
    ASSERT_EQ(attendees.size(), 1);
    // The attendee is a record of its own that points to the stored contact; the pointer
    // comparison shows that no copy of Ada was made.
    EXPECT_EQ(qkRecordCast<QKCalendarAttendee>(attendees[0])->localRecord(), ada);
    EXPECT_FALSE(library->hasStagedChanges());
    tab.disconnectViewDelegates();
}

} // namespace

namespace {

TEST_F(ContactEditing, MergingDuplicatesKeepsTheirGroupsAndFileLinks)
{
    const QKPersonRef older = stored("Ada", "Lovelace", "ada@x.org");
    older->setValue("Analyst", QKJobTitleProperty);
    // Explicit dates settle which record is newer, however quickly the two are created.
    older->setValue(QDateTime(QDate(2020, 1, 1), QTime(9, 0)), QKModificationDateProperty);
    auto link = std::make_shared<QKPersonFileAttachment>();
    link->setURL("file:///notes/ada.txt");
    library->addRecord(link);
    // The file link hangs on the older record and the group membership, set below, on the newer.
    // The merged person has to collect from both.
    older->addChild(link);
    library->updateRecord(older);
    const QKPersonRef newer = stored("Ada", "Lovelace", "countess@y.org");
    newer->setValue("Countess", QKJobTitleProperty);
    newer->setValue(QDateTime(QDate(2024, 1, 1), QTime(9, 0)), QKModificationDateProperty);
    library->updateRecord(newer);
    auto group = std::make_shared<QKGroup>();
    group->setValue(QStringLiteral("Club"), QKGroupNameProperty);
    library->addRecord(group);
    group->addMember(newer);
    library->updateRecord(group);
    ASSERT_TRUE(library->save());

    // The flag picks the side that wins a conflict: with false the older job title stays, with
    // true the newer one is taken.
    EXPECT_EQ(LWContactMerge::mergedPerson({ older, newer }, false)->valueForProperty(QKJobTitleProperty),
        "Analyst");
    const QKPersonRef merged = LWContactMerge::merge(*library, { older, newer }, true);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->valueForProperty(QKJobTitleProperty), "Countess") << "the newest values win";
    // Addresses do not compete like the job title does: the two differ, so both are kept.
    EXPECT_EQ(merged->valueForProperty(QKEmailAddressesProperty).value<QKMultiValue>().count(), 2);
    EXPECT_EQ(storedNames(), QStringList { "Ada Lovelace" });
    // The group must list the merged person once, with no reference left to a record that was
    // merged away.
    EXPECT_EQ(group->members(), QKRecordList { merged });
    ASSERT_EQ(qkFileAttachmentsOfPerson(*merged).size(), 1);
    EXPECT_EQ(qkRecordCast<QKPersonFileAttachment>(qkFileAttachmentsOfPerson(*merged)[0])->URL(),
        "file:///notes/ada.txt");
}

} // namespace

namespace {

TEST_F(ContactEditing, CheckingForDuplicatesReviewsEachSet)
{
    LWContactViewController tab;
    // With no people stored there is nothing to review: the result is null and an alert says so.
    EXPECT_FALSE(tab.checkForDuplicateContacts());
    EXPECT_EQ(alerts.last(), "No duplicate contacts were found.");

    // The five people form two sets: the Adas have the same name, and Bob and Robert share an
    // address apart from its case. Cy belongs to none.
    stored("Ada", "Lovelace", "ada@x.org");
    const QKPersonRef keep = stored("Ada", "Lovelace");
    stored("Bob", "Young", "bob@x.org");
    stored("Robert", "Young", "BOB@x.org");
    stored("Cy", "Zed");
    LWContactMergeWindowController* window = tab.checkForDuplicateContacts();
    ASSERT_TRUE(window);
    // The number counts the sets to review and not the four people in them.
    EXPECT_EQ(alerts.last(),
        "2 duplicate contact(s) were found in your personal database. Would you like to review them?");
    EXPECT_EQ(window->windowTitle(), "Reviewing Changes: Contact 1 of 2");
    EXPECT_EQ(window->okButton()->text(), "Next");
    window->setOption(LWContactMergeWindowController::KeepSelected);
    // Indexes start at zero, so the second Ada stays, the one without an address. Five people
    // become four.
    window->setKeptIndex(1);
    window->okClicked();
    EXPECT_EQ(library->people().size(), 4);
    EXPECT_TRUE(library->recordWithUniqueId(keep->uniqueId()));
    // The last set is showing, so the button no longer promises another.
    EXPECT_EQ(window->okButton()->text(), "OK");
    window->setOption(LWContactMergeWindowController::Merge);
    window->okClicked();
    // The second set ends as one person named Robert Young, which makes three in all.
    EXPECT_EQ(storedNames(), QStringList({ "Ada Lovelace", "Cy Zed", "Robert Young" }));
    EXPECT_FALSE(library->hasStagedChanges());
    tab.disconnectViewDelegates();
}

} // namespace

namespace {

TEST(ContactPreferencePane, SizesStayBetween9And100AndControlsWriteAtOnce)
{
    // Fractions are cut, not rounded, so 12.7 gives 12. Text that is no number ends at the lower
    // limit, as 0 and -3 do, and 250 is held at 100.
    const struct {
        const char* typed;
        int size;
    } cases[] = { { "12", 12 }, { "12.7", 12 }, { "0", 9 }, { "-3", 9 }, { "big", 9 }, { "250", 100 } };
    for (const auto& c : cases)
        EXPECT_EQ(LWContactPreferencePane::correctedFontSize(c.typed), c.size) << c.typed;

    LWPreferences& preferences = LWPreferences::sharedPreferences();
    // The preferences are shared by the process, so the values changed below are remembered here
    // and restored at the end.
    const qint32 ordering = preferences.defaultNameOrdering();
    const QFont font = preferences.contactListFont();
    LWContactPreferencePane pane;
    pane.loadMainView();
    const bool bold = LWPreferences::sharedPreferences().showsSortKeyInBold();
    pane.showSortKeyInBoldBox()->click();
    // Compared with the value read before the click, so the test works whichever way the
    // preference was set.
    EXPECT_EQ(LWPreferences::sharedPreferences().showsSortKeyInBold(), !bold);
    pane.nameOrderMatrix()->performClickOnRow(1);
    EXPECT_EQ(LWPreferences::sharedPreferences().defaultNameOrdering(), 1);
    pane.listViewFontSizeBox()->setEditText("0");
    // Setting the text from code does not emit editingFinished, so the signal is raised by hand,
    // as if the user had left the field.
    pane.listViewFontSizeBox()->lineEdit()->editingFinished();
    EXPECT_EQ(LWPreferences::sharedPreferences().contactListFont().pointSize(), 9);
    // The corrected size is also written back into the box, so it does not go on showing the 0
    // that was typed.
    EXPECT_EQ(pane.listViewFontSizeBox()->currentText(), "9");
    preferences.setDefaultNameOrdering(ordering);
    preferences.setShowsSortKeyInBold(bold);
    preferences.setContactListFont(font);
}

} // namespace

namespace {

TEST_F(ContactEditing, RenamingAGroupRowSavesTheName)
{
    const QKGroupRef group = LWContactGroupEditing(*library).addGroup("Club", nullptr);
    LWContactViewController tab;
    platform::OutlineView* outline = tab.groupTable();
    const platform::OutlineItem clubRow = groupRow(outline, group->uniqueId());
    ASSERT_TRUE(clubRow);
    // Stands for the end of editing in the row: the view passes the new text to its data source.
    // The rename must reach the group and be saved in that one call.
    outline->dataSource()->setObjectValue(outline, QStringLiteral("Society"), nullptr, clubRow);
    EXPECT_EQ(group->name(), "Society");
    EXPECT_FALSE(library->hasStagedChanges());
    tab.disconnectViewDelegates();
}

} // namespace

namespace {

TEST_F(ContactEditing, AGroupDraggedOntoAnotherOrItsLibraryMoves)
{
    LWContactGroupEditing editing(*library);
    const QKGroupRef family = editing.addGroup("Family", nullptr);
    const QKGroupRef friends = editing.addGroup("Friends", nullptr);
    // Cousins starts inside Family and is the group dragged throughout the test.
    const QKGroupRef cousins = editing.addGroup("Cousins", family);
    LWContactViewController tab;
    platform::OutlineView* outline = tab.groupTable();
    // Looks a row up afresh on each use, by the group's identifier.
    const auto rowOf = [outline](const QString& uniqueID) { return groupRow(outline, uniqueID); };
    ASSERT_TRUE(rowOf(family->uniqueId()));
    // Cousins has a row of its own only once its parent is expanded.
    outline->expandItem(rowOf(family->uniqueId()));
    ASSERT_TRUE(rowOf(cousins->uniqueId()));
    platform::OutlineViewDelegate* delegate = outline->delegate();
    platform::Pasteboard pasteboard;
    ASSERT_TRUE(
        delegate->outlineViewWriteItemsToPasteboard(outline, { rowOf(cousins->uniqueId()) }, pasteboard));
    // The parent travels along with the drag, because a group can sit in several parents and the
    // drop must know which one it came from.
    EXPECT_EQ(
        pasteboard.stringForType(LWContactGroupOutline::draggedGroupParentPboardType), family->uniqueId());
    platform::Pasteboard twoGroups;
    // One group can be dragged at a time; two at once are refused.
    EXPECT_FALSE(delegate->outlineViewWriteItemsToPasteboard(
        outline, { rowOf(family->uniqueId()), rowOf(friends->uniqueId()) }, twoGroups));
    const std::unique_ptr<QMimeData> data = pasteboard.copyMimeData();
    // A group cannot be dropped on itself.
    EXPECT_EQ(delegate->outlineViewValidateDropOnItem(outline, *data, rowOf(cousins->uniqueId())), 0);
    ASSERT_TRUE(delegate->outlineViewAcceptDropOnItem(outline, *data, rowOf(friends->uniqueId())));
    EXPECT_EQ(friends->subgroups(), QKRecordList { cousins });
    EXPECT_EQ(family->subgroups(), QKRecordList { cousins }) << "a drop on a group adds it there";

    // Onto the library row: out of the parent it was dragged from only.
    platform::OutlineItem libraryRow = nullptr;
    // The library's row has no group, so groupRow cannot find it; it is recognized by its kind and
    // library.
    for (int row = 0; row < outline->numberOfRows(); ++row) {
        const auto* item = static_cast<const LWGroupOutlineItem*>(outline->itemAtRow(row));
        if (item && item->kind == LWGroupOutlineItem::Library && item->library == library)
            libraryRow = item;
    }
    ASSERT_TRUE(libraryRow);
    ASSERT_TRUE(delegate->outlineViewAcceptDropOnItem(outline, *data, libraryRow));
    EXPECT_TRUE(family->subgroups().isEmpty());
    // Friends was not the parent recorded in the drag, so its link to Cousins must survive.
    EXPECT_EQ(friends->subgroups(), QKRecordList { cousins });
    EXPECT_FALSE(library->hasStagedChanges());
    tab.disconnectViewDelegates();
}

} // namespace

namespace {

TEST_F(ContactEditing, ANewContactIsStoredWithItsFirstSave)
{
    stored("Ada", "Lovelace");
    LWContactViewController tab;
    // The tab makes the organization and selects it for editing, but it belongs to no library yet.
    tab.addNewOrganization();
    const std::shared_ptr<QKPerson> person = tab.editingPerson();
    ASSERT_TRUE(person);
    EXPECT_FALSE(person->library());
    EXPECT_TRUE(person->isCompany());
    tab.addNewContact();
    EXPECT_EQ(tab.editingPerson(), person) << "an untouched new contact is not replaced";
    person->setValue(QStringLiteral("Analytical Engines"), QKOrganizationProperty);
    // The value was set directly on the person, so the tab has to be told of the change before it
    // is asked to save.
    tab.setSelectedPersonWasUpdated(true);
    tab.forceSelectedUserToBeSaved();
    EXPECT_EQ(person->library(), library);
    // The organization has no first or last name, so its company name serves as the full name.
    EXPECT_EQ(storedNames(), QStringList({ "Ada Lovelace", "Analytical Engines" }));
    tab.disconnectViewDelegates();
}

} // namespace

namespace {

TEST_F(ContactEditing, ARowDraggedFromThePersonTableCarriesItsPersonOntoAGroup)
{
    const QKPersonRef ada = stored("Ada", "Lovelace");
    stored("Bob", "Young");
    const QKGroupRef group = LWContactGroupEditing(*library).addGroup("Club", nullptr);
    LWContactViewController tab;
    // The row comes from the table's own array, so the test assumes nothing about the sort order.
    const int adaRow = int(tab.personArrayForTableView(tab.personTable()).indexOf(ada));
    ASSERT_GE(adaRow, 0);
    // What a drag does: the rows are written, and the data is copied for the drag at once.
    platform::Pasteboard pasteboard;
    // Here the table's delegate fills the pasteboard itself, which joins the writing and the
    // receiving end of a drag in one test.
    ASSERT_TRUE(tab.personTable()->delegate()->tableViewWriteRows(tab.personTable(), { adaRow }, pasteboard));
    const std::unique_ptr<QMimeData> data = pasteboard.copyMimeData();
    EXPECT_FALSE(data->formats().isEmpty());
    platform::OutlineView* outline = tab.groupTable();
    const platform::OutlineItem clubRow = groupRow(outline, group->uniqueId());
    ASSERT_TRUE(clubRow);
    EXPECT_TRUE(outline->delegate()->outlineViewAcceptDropOnItem(outline, *data, clubRow));
    EXPECT_EQ(group->members(), QKRecordList { ada });
    tab.disconnectViewDelegates();
}

TEST_F(ContactEditing, AContactDroppedOnAContactRelatesThem)
{
    const QKPersonRef ada = stored("Ada", "Lovelace");
    const QKPersonRef byron = stored("George", "Byron");
    // Both people are stored before the tab is made, so they have rows in its table.
    LWContactViewController tab;
    const QKRecordList rows = tab.personArrayForTableView(tab.personTable());
    const int adaRow = rows.indexOf(ada);
    ASSERT_GE(adaRow, 0);
    platform::Pasteboard pasteboard;
    pasteboard.declareTypes({ QKPersonPboardType });
    pasteboard.setData(qkPasteboardDataWithRecords({ byron }), QKPersonPboardType);
    const std::unique_ptr<QMimeData> data = pasteboard.copyMimeData();
    platform::TableViewDelegate* delegate = tab.personTable()->delegate();
    EXPECT_EQ(delegate->tableViewValidateDrop(tab.personTable(), *data, -1), 0) << "between rows";
    // A contact dropped on a contact is offered as a link, not as a copy.
    ASSERT_EQ(delegate->tableViewValidateDrop(tab.personTable(), *data, adaRow), platform::DragOperationLink);
    // The drop opens the panel and waits for it, so the answer has to be queued first.
    QTimer::singleShot(0, [] {
        QWidget* panel = platform::ModalWindow::modalWindow();
        ASSERT_TRUE(panel);
        // Index 1 is the mother label. The first box is left at index 0, the father label, so the
        // two directions can be told apart.
        panel->findChildren<QComboBox*>()[1]->setCurrentIndex(1); // the second line: Byron is ... of Ada
        panel->findChild<QPushButton*>("okButton")->click();
    });
    EXPECT_TRUE(delegate->tableViewAcceptDrop(tab.personTable(), *data, adaRow));
    // Gives name and label only when there is exactly one entry, so a relation stored twice would
    // fail the comparison as well.
    const auto related = [](const QKPersonRef& person) {
        const QKMultiValue multi = person->valueForProperty(QKRelatedNamesProperty).value<QKMultiValue>();
        return multi.count() == 1 ? multi.valueAtIndex(0).toString() + "|" + multi.labelAtIndex(0)
                                  : QString();
    };
    // Each label is stored on the other person: "Ada is father of Byron" goes to Byron's record
    // under Ada's name, and the second line goes to Ada's.
    EXPECT_EQ(related(byron), "Ada Lovelace|" + QKLabelFather);
    EXPECT_EQ(related(ada), "George Byron|" + QKLabelMother);
    EXPECT_FALSE(library->hasStagedChanges());
    tab.disconnectViewDelegates();
}

} // namespace

namespace {

TEST_F(ContactEditing, TheNewGroupPanelMakesASubgroupOfTheSelectedGroup)
{
    const QKGroupRef club = LWContactGroupEditing(*library).addGroup("Club", nullptr);
    LWContactViewController tab;
    // The selection decides the parent: the new group goes below the selected one.
    tab.selectGroupWithUniqueID(club->uniqueId());
    QString description;
    QTimer::singleShot(0, [&description] {
        QWidget* panel = platform::ModalWindow::modalWindow();
        ASSERT_TRUE(panel);
        // Copied out while the panel is open, to be checked after addNewGroup returns.
        description = static_cast<LWNewGroupPanel*>(panel)->description();
        // An emptied name field leads to the name "Group Name" checked below.
        panel->findChild<QLineEdit*>("_groupNameTxt")->clear();
        panel->findChild<QPushButton*>("okButton")->click();
    });
    tab.addNewGroup();
    EXPECT_EQ(description,
        "Enter the name of the new group to be created as a subgroup of \u201C" + QString("Club")
            + "\u201D.");
    // The count is asserted first, because the next line reads the first subgroup.
    ASSERT_EQ(club->subgroups().size(), 1);
    EXPECT_EQ(qkRecordCast<QKGroup>(club->subgroups()[0])->name(), "Group Name");
    tab.disconnectViewDelegates();
}

} // namespace
