/*
 * Sends a notes library through the sync truth to a second client and back, then checks that
 * nothing was lost or mixed up on the way. The tests start with enableNotes(), fill and save the
 * library, and call runTandrel() to push it; organizer() then syncs as the other client and
 * organizerRecords() looks into what it holds. Setting the replace flag on the Tandrel client and
 * running again makes the library take its notes back from the truth. The order matters: a save
 * must precede a run, and a run must precede the organizer's sync.
 */
#include "Tandrel/Source/tests/TandrelFixture.h"

#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKFormDefinition.h"
#include "frameworks/QKDataModel/QKNote.h"
#include "frameworks/QKDataModel/QKNoteColor.h"
#include "frameworks/QKDataModel/QKNoteFolder.h"
#include "frameworks/QKDataModel/QKNoteIcon.h"
#include "frameworks/QKDataModel/QKNoteKeyword.h"
#include "frameworks/QKDataModel/QKNoteLabel.h"
#include "frameworks/QKDataModel/QKNoteSmartFolder.h"
#include "frameworks/QKDataModel/QKNoteSmartFolderRule.h"

#include <QCryptographicHash>

using platform::ISyncRecordEntityNameKey;

namespace {

const QString noteEntity = QStringLiteral("com.varimel.notes.Note");
const QString folderEntity = QStringLiteral("com.varimel.notes.Folder");
// A fixed UTC moment, so no expected value depends on the clock or the machine's time zone.
const QDateTime created(QDate(2025, 6, 1), QTime(8, 30), QTimeZone::utc());

// Gives a record a readable name for the snapshot lines. A null reference becomes "-", so a folder
// without a parent prints "in -". Otherwise the first valid property of the three wins, in the
// order listed, and a record with none of them falls back to its class name.
QString nameOf(const QKRecordRef& record)
{
    if (!record)
        return QStringLiteral("-");
    for (const char* property : { "name", "title", "label" }) {
        const QVariant value = record->valueForProperty(QString::fromLatin1(property));
        if (value.isValid())
            return value.toString();
    }
    return record->className();
}

} // namespace

class TandrelNotesTest : public TandrelTest {
protected:
    // The first run registers the client; then notes are turned on.
    void enableNotes()
    {
        database();
        ASSERT_EQ(runTandrel(), 0);
        const auto client = manager().clientWithIdentifier(tandrelClient);
        // ASSERT macros can only return from a void function, which is why this helper returns
        // nothing, while organizer(), which returns a reference, has to use EXPECT.
        ASSERT_TRUE(client);
        client->setEnabled(true, notesEntities(*client));
        platform::UserDefaults settings(tandrelClient);
        settings.setBool(true, "TandrelDebug");
        settings.synchronize();
    }

    // Keeps just the entities under the "com.varimel." prefix. That covers both
    // com.varimel.notes.Note and com.varimel.quomkeywords.KeywordsRepository, so keywords travel
    // along with the notes.
    static QStringList notesEntities(const platform::SyncClient& client)
    {
        QStringList names;
        for (const QString& name : client.supportedEntityNames()) {
            if (name.startsWith(QLatin1String("com.varimel.")))
                names.append(name);
        }
        return names;
    }

    // Another organizer, syncing the notes entities only.
    TestSyncClient& organizer()
    {
        // Built on first use and reused afterwards, so repeated calls in one test see the same
        // client and the records it has synced.
        if (!_organizer) {
            const QString id = QStringLiteral("com.example.organizer");
            // The same entities as the organizer here.
            for (const char* schema : { "/Notes.syncschema", "/QUOMKeywords.syncschema" })
                EXPECT_TRUE(
                    manager().registerSchemaWithBundlePath(QStringLiteral(TANDREL_RESOURCES_DIR) + schema));
            if (!manager().clientWithIdentifier(id))
                EXPECT_TRUE(manager().registerClientWithIdentifier(
                    id, QStringLiteral(TANDREL_RESOURCES_DIR) + "/TandrelClientDescription.plist"));
            _organizer = std::make_unique<TestSyncClient>(manager(), id);
            // Everything is switched off before the notes entities are switched on, so entities
            // enabled at registration do not stay enabled.
            _organizer->client()->setEnabled(false, _organizer->client()->enabledEntityNames());
            _organizer->client()->setEnabled(true, notesEntities(*_organizer->client()));
        }
        return *_organizer;
    }

    // Scans what the organizer holds, so call its sync() first. A record without the property
    // yields an invalid variant, which does not equal a real value and is skipped. The result may
    // be empty; check its size before indexing.
    QList<QVariantMap> organizerRecords(const QString& entity, const QString& property, const QVariant& value)
    {
        QList<QVariantMap> result;
        for (const QVariantMap& record : organizer().records()) {
            if (record.value(ISyncRecordEntityNameKey) == entity && record.value(property) == value)
                result.append(record);
        }
        return result;
    }

    // What the library holds of notes, named by names instead of identifiers.
    QStringList describeNotes()
    {
        // Each folder and note becomes one line of text, so two snapshots can be compared as a
        // whole and a difference points at the record concerned.
        QKLibrary& db = database();
        QStringList lines;
        for (const QKRecordRef& record : db.folders()) {
            const auto folder = qkRecordCast<QKNoteFolder>(record);
            QStringList rules;
            for (const QKRecordRef& child : folder->children()) {
                // Children that are not rules, such as subfolders, fail the cast and are left out.
                // The rule's value is looked up as an identifier and printed by name, giving for
                // example "12/5/Projects".
                if (const auto rule = qkRecordCast<QKNoteSmartFolderRule>(child))
                    rules.append(QStringLiteral("%1/%2/%3")
                                     .arg(rule->attribute())
                                     .arg(rule->ruleOperator())
                                     .arg(nameOf(db.recordWithUniqueId(rule->value1AsString()))));
            }
            rules.sort();
            // A folder without an icon prints -1, which cannot be confused with the icon types
            // used here, as those start at 0.
            lines.append(QStringLiteral("folder %1 %2 in %3 icon %4 size %5 rules %6")
                             .arg(folder->name(), record->className(), nameOf(folder->parentFolder()))
                             .arg(folder->icon() ? qkRecordCast<QKNoteIcon>(folder->icon())->iconType() : -1)
                             .arg(folder->valueForProperty("defaultNoteSize").toString(), rules.join(',')));
        }
        for (const QKRecordRef& record : db.notes()) {
            const auto note = qkRecordCast<QKNote>(record);
            QStringList linked;
            // Linked notes, people and tasks share one list, sorted so that link order does not
            // count. The note "First" ends up with "Ada,Second,Write the report".
            for (const QKRecordRef& other : note->linkedNotes())
                linked.append(nameOf(other));
            for (const QKRecordRef& other : note->linkedPeople())
                linked.append(other->valueForProperty(QKFirstNameProperty).toString());
            for (const QKRecordRef& other : note->linkedTasks())
                linked.append(other->valueForProperty(QKCalendarSummaryProperty).toString());
            linked.sort();
            // Each arg() call fills the lowest markers still open, so the calls must follow the
            // marker order. Contents appear as size and digest, which keeps a note of 5 MB to one
            // short line. Keywords are joined unsorted, so their order is part of the comparison.
            lines.append(QStringLiteral(
                "note %1 in %2 type %3 size %4 md5 %5 call %6 keywords %7 form %8 label %9 links %10")
                             .arg(note->title(), nameOf(note->folder()))
                             .arg(note->windowType())
                             .arg(note->contentsSize())
                             .arg(QString::fromLatin1(
                                 QCryptographicHash::hash(note->contents(), QCryptographicHash::Md5).toHex()))
                             .arg(note->communication().value(QKNoteCommunicationPhoneNumberKey).toString())
                             .arg(note->keywords().join('|'), nameOf(note->formDefinition()),
                                 nameOf(note->label()), linked.join(',')));
        }
        QList<int> icons;
        for (const QKRecordRef& icon : db.noteIcons())
            icons.append(qkRecordCast<QKNoteIcon>(icon)->iconType());
        // Sorted as numbers before they become text; as strings, 10 would come before 2.
        std::sort(icons.begin(), icons.end());
        QStringList types;
        for (int type : icons)
            types.append(QString::number(type));
        lines.append(QStringLiteral("icons ") + types.join(','));
        lines.append(QStringLiteral("keywords ") + db.keywords().join('|'));
        // The order in which the library returns its records must not affect the comparison.
        lines.sort();
        return lines;
    }

private:
    // Null until organizer() is first called. The test framework builds a new fixture for each
    // test, so the tests do not share this object.
    std::unique_ptr<TestSyncClient> _organizer;
};

TEST_F(TandrelNotesTest, ALibraryOfEveryKindReachesAnotherOrganizerAndComesBackWhole)
{
    enableNotes();
    QKLibrary& db = database();
    QList<std::shared_ptr<QKNoteIcon>> icons;
    // One icon for each type from 0 to 15, each with its own image bytes: type 0 is filled with
    // 'a', type 15 with 'p'. The list index equals the type, so icons[12] below has type 12, and
    // the organizer must later count 16.
    for (int type = 0; type <= 15; ++type) {
        icons.append(std::make_shared<QKNoteIcon>());
        icons.last()->setIconType(type);
        icons.last()->setImageData(QByteArray(16, char('a' + type)));
        db.addRecord(icons.last());
    }
    auto label = std::make_shared<QKNoteLabel>();
    label->setLabel("Urgent");
    label->setColorString("NSCalibratedRGBColorSpace:3F8000003F47C7C53F47C7C53F800000:4");
    db.addRecord(label);
    auto form = std::make_shared<QKFormDefinition>();
    form->setName("Expense");
    form->setFieldsXML("<fields><field name=\"amount\"/></fields>");
    db.addRecord(form);
    auto work = std::make_shared<QKNoteFolder>();
    work->setName("Work");
    work->setIcon(icons[12]);
    work->setDefaultNoteSize(QSizeF(320, 240));
    auto projects = std::make_shared<QKNoteFolder>();
    projects->setName("Projects");
    auto flagged = std::make_shared<QKNoteSmartFolder>();
    flagged->setName("Flagged");
    flagged->setFolderType(10);
    // A braced list needs a single element type, hence the cast of the smart folder to its base
    // class.
    for (const auto& folder : { work, projects, std::static_pointer_cast<QKNoteFolder>(flagged) })
        db.addRecord(folder);
    auto inProjects = std::make_shared<QKNoteSmartFolderRule>();
    inProjects->setAttribute(12);
    inProjects->setRuleOperator(5);
    inProjects->setLogic(1);
    inProjects->setValue1(projects);
    auto labelled = std::make_shared<QKNoteSmartFolderRule>();
    labelled->setAttribute(6);
    labelled->setRuleOperator(5);
    labelled->setLogic(2);
    labelled->setValue1(label);
    for (const auto& rule : { inProjects, labelled }) {
        flagged->addRule(rule);
        db.addRecord(rule);
    }
    auto ada = addPerson("Ada", "Lovelace", { "+44 20 7946 0001" }, { "ada@example.org" });
    auto task = std::make_shared<QKDMCalendarTask>();
    task->setValue("Write the report", QKCalendarSummaryProperty);
    task->setValue(created, QKCalendarStartDateProperty);
    db.addRecord(task);
    ASSERT_TRUE(db.save());
    // The move under Work comes after the first save, so it changes an already stored record and
    // is reported with updateRecord().
    work->addSubfolder(projects);
    db.updateRecord(projects);

    const auto addNote = [&](const QString& title, const std::shared_ptr<QKNoteFolder>& folder) {
        auto note = std::make_shared<QKNote>();
        note->setTitle(title);
        note->setContents(title.toUtf8() + " body");
        // Notes are spaced a minute apart by the number already held: with two present, the next
        // gets 08:32. The count is taken before addRecord(), so the new note does not count
        // itself.
        note->setCreationDate(created.addSecs(db.notes().size() * 60));
        folder->addNote(note);
        db.addRecord(note);
        return note;
    };
    auto formNote = addNote("Taxi", projects);
    formNote->setWindowType(10);
    formNote->setFormDefinition(form);
    formNote->setLabel(label);
    auto callNote = addNote("Call with Ada", work);
    // Type 2 is what the organizer must later show as "outgoing call".
    callNote->setCommunication({ { QKNoteCommunicationTypeKey, 2 },
        { QKNoteCommunicationPhoneNumberKey, "555 0100" }, { QKNoteCommunicationStartDateKey, created } });
    auto first = addNote("First", work);
    auto second = addNote("Second", work);
    // The first keyword contains a comma itself. On the organizer's side keywords form one
    // comma-separated string, so this comma must arrive escaped with a backslash while the
    // separator stays bare.
    first->setKeywords({ "red, green", "blue" });
    auto large = addNote("Large", work);
    // One byte more than 5 MiB (5 × 1048576 = 5242880), enough for the organizer to receive a
    // placeholder text in place of the contents.
    large->setContents(QByteArray(5242881, 'L'));
    // A day earlier, 31 May at 08:30, keeps this note's date apart from the minute-by-minute dates
    // of the others.
    large->setCreationDate(created.addDays(-1));
    ASSERT_TRUE(db.save());
    // The link is set from both sides, so the snapshot lists Second under First and First under
    // Second.
    first->linkToNote(second);
    second->linkToNote(first);
    first->linkToPerson(ada);
    first->linkToTask(task);
    db.updateRecord(first);
    db.updateRecord(second);
    ASSERT_TRUE(db.addKeyword("red, green").size() > 0);
    ASSERT_TRUE(db.save());
    // Taken after the last save and before any sync; a later local edit would show up as a
    // difference at the end.
    const QStringList before = describeNotes();

    ASSERT_EQ(runTandrel(), 0);
    ASSERT_TRUE(organizer().sync());

    // The other organizer holds every kind; large contents stay on their machine.
    ASSERT_EQ(organizerRecords(noteEntity, "title", "Large").size(), 1);
    EXPECT_EQ(organizerRecords(noteEntity, "title", "Large")[0].value("contents").toByteArray(),
        "^*$data too large$*^");
    ASSERT_EQ(organizerRecords(noteEntity, "title", "First").size(), 1);
    EXPECT_EQ(organizerRecords(noteEntity, "title", "First")[0].value("keywords"), "red\\, green,blue");
    EXPECT_EQ(organizerRecords(noteEntity, "title", "Call with Ada")[0].value("communication type"),
        "outgoing call");
    EXPECT_EQ(organizerRecords("com.varimel.notes.Contact", "common name", "Ada Lovelace").size(), 1);
    EXPECT_EQ(organizerRecords("com.varimel.notes.Task", "summary", "Write the report").size(), 1);
    EXPECT_EQ(
        organizerRecords("com.varimel.quomkeywords.KeywordsRepository", "keyword", "red, green").size(), 1);
    const QString projectsId = organizer().idWhere("name", "Projects");
    ASSERT_FALSE(projectsId.isEmpty());
    // References arrive as lists of record identifiers, even for a single parent, and these are
    // the organizer's identifiers, so the expected one is looked up there too.
    EXPECT_EQ(organizerRecords(folderEntity, "name", "Projects")[0].value("parent folder").toStringList(),
        QStringList { organizer().idWhere("name", "Work") });
    // value(0) gives an empty map when no rule matched, so a missing rule fails the comparison
    // instead of indexing out of range.
    EXPECT_EQ(organizerRecords("com.varimel.notes.SmartFolderRule", "attribute", "is in folder")
                  .value(0)
                  .value("folder in question")
                  .toStringList(),
        QStringList { projectsId });
    int iconCount = 0;
    for (const QVariantMap& record : organizer().records())
        iconCount += record.value(ISyncRecordEntityNameKey) == "com.varimel.notes.Icon";
    EXPECT_EQ(iconCount, 16);

    // The truth replaces the organizer's notes: everything comes back as it was.
    manager()
        .clientWithIdentifier(tandrelClient)
        ->setShouldReplaceClientRecords(true, notesEntities(*manager().clientWithIdentifier(tandrelClient)));
    // This run must also restore the full contents of "Large", although the organizer was given
    // only the placeholder; the size and digest in its line prove it.
    ASSERT_EQ(runTandrel(), 0);
    EXPECT_EQ(describeNotes().join('\n').toStdString(), before.join('\n').toStdString());
}

TEST_F(TandrelNotesTest, AReplaceAllKeepsLargeContentsThatNoPulledNoteTookBack)
{
    enableNotes();
    QKLibrary& db = database();
    auto folder = std::make_shared<QKNoteFolder>();
    folder->setName("Scans");
    db.addRecord(folder);
    auto large = std::make_shared<QKNote>();
    large->setTitle("Scan");
    large->setContents(QByteArray(5242881, 'S'));
    // The date is set explicitly because the organizer later changes exactly this property.
    large->setCreationDate(created);
    folder->addNote(large);
    db.addRecord(large);
    auto small = std::make_shared<QKNote>();
    small->setTitle("Small");
    small->setContents("small");
    folder->addNote(small);
    db.addRecord(small);
    ASSERT_TRUE(db.save());
    ASSERT_EQ(runTandrel(), 0);

    // The other organizer moves the placeholder note to another time: nothing
    // pulled can give the contents back.
    ASSERT_TRUE(organizer().sync());
    const QString scan = organizer().idWhere("title", "Scan");
    ASSERT_FALSE(scan.isEmpty());
    // The date moves from 1 June to 4 June while the title stays "Scan". The sync that follows
    // sends the change to the truth before the Tandrel client is told to replace its records.
    organizer().set(scan, "creation date", created.addDays(3));
    ASSERT_TRUE(organizer().sync());
    const auto client = manager().clientWithIdentifier(tandrelClient);
    client->setShouldReplaceClientRecords(true, notesEntities(*client));
    ASSERT_EQ(runTandrel(), 0);

    int largeNotes = 0;
    QStringList titles;
    for (const QKRecordRef& record : database().notes()) {
        const auto note = qkRecordCast<QKNote>(record);
        titles.append(note->title());
        // The size is compared first, so the 5 MB comparison runs only for a note of the right
        // length.
        if (note->contentsSize() == 5242881 && note->contents() == QByteArray(5242881, 'S')) {
            ++largeNotes;
            // Its folder was replaced: the note waits in the unfiled folder.
            EXPECT_EQ(note->ownerId(), database().unfiledFolder()->uniqueId());
        }
    }
    // Exactly one: the original survives once, and the truth's copy, dated 4 June, must not have
    // received the large contents.
    EXPECT_EQ(largeNotes, 1);
    titles.sort();
    // The truth's copies and the kept original.
    EXPECT_EQ(titles, (QStringList { "Scan", "Scan", "Small" }));
}
