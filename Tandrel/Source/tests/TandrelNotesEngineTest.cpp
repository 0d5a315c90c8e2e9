/*
 * Checks how note records become sync changes and how pulled changes become records again. For a
 * push, a record goes to addChangeForNoteRecord() or modifyChangeForNoteRecord() and the entries
 * of the change are examined. For a pull, a change goes to the engine method for its kind; an add
 * gives the id of the new record, or an empty one when refused. Pulled records are looked up in
 * the library after the write-back, while keywords change the library's list directly. The engine,
 * library and settings come from the fixture and are shared by the steps of a test.
 */
#include "Tandrel/Source/LWNotesSyncMapping.h"
#include "Tandrel/Source/tests/NotesEngineFixture.h"
#include "frameworks/QKDataModel/QKFormDefinition.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKNote.h"
#include "frameworks/QKDataModel/QKNoteAlarm.h"
#include "frameworks/QKDataModel/QKNoteColor.h"
#include "frameworks/QKDataModel/QKNoteFolder.h"
#include "frameworks/QKDataModel/QKNoteIcon.h"
#include "frameworks/QKDataModel/QKNoteKeyword.h"
#include "frameworks/QKDataModel/QKNoteLabel.h"
#include "frameworks/QKDataModel/QKNoteSmartFolder.h"
#include "frameworks/QKDataModel/QKNoteSmartFolderRule.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/sync/SyncException.h"

#include <QTimeZone>

using platform::ISyncChangeTypeAdd;
using platform::ISyncChangeTypeDelete;
using platform::ISyncChangeTypeModify;
using platform::SyncChange;

namespace {

// Turns a table into texts such as "2=trash" in the table's own order, so that one comparison
// covers codes, words and order.
QStringList wordsOf(const LWWordTable& table)
{
    QStringList words;
    for (const auto& [code, word] : table.entries())
        words.append(QString::number(code) + "=" + word);
    return words;
}

// Counts the saves of the write-back and can make them fail.
class CountingStore : public LWNotesLibraryStore {
public:
    using LWNotesLibraryStore::LWNotesLibraryStore;
    // Counts before it fails, so failed attempts are in the number too. Otherwise the real save
    // runs, and the records do reach the library.
    bool save(platform::Error* error) override
    {
        ++saves;
        if (failing) {
            platform::setError(error,
                platform::Error::withDescription(QStringLiteral("test"), 1, QStringLiteral("disk full")));
            return false;
        }
        return LWNotesLibraryStore::save(error);
    }
    int saves = 0;
    bool failing = false;
};

} // namespace

// The words are what other clients see in the truth, so a changed letter would break the exchange.
// The codes have gaps: rule operators go from 5 straight to 50, and communication types and rule
// logic begin at 1. Later tests use such codes without a word to see what is pushed for them.
TEST_F(NotesEngineTest, EveryWordTableIsExact)
{
    // Pointers, because the accessors give references to their tables. The icon words are listed
    // in the order a pull uses, 11 after 2 for instance, and not by code.
    const QList<std::pair<const LWWordTable*, QStringList>> tables {
        { &lwHotKeyActionWords(),
            { "0=no action", "1=grab selection", "2=grab selection without style", "3=paste note",
                "4=paste note without style", "5=open note" } },
        { &lwWindowTypeWords(),
            { "0=wrap to window", "1=wrap to page", "2=sticky window", "3=PDF window", "4=image window",
                "5=movie window", "6=web archive window", "7=audio window", "8=bookmark window",
                "9=file window", "10=form window" } },
        { &lwFolderTypeWords(),
            { "0=book", "1=daily notes", "2=trash", "3=iPod", "4=journal", "5=library", "6=palm",
                "7=passwords", "8=receipts", "9=unfiled", "10=smart", "11=serial numbers" } },
        { &lwCommunicationWords(),
            { "1=incoming call", "2=outgoing call", "3=incoming SMS", "4=outgoing SMS" } },
        { &lwIconTypeWordsInPullOrder(),
            { "0=default library", "1=default book", "2=default unfiled", "11=default trash",
                "5=default iPod book", "7=default password book", "9=default receipt book",
                "8=default palm book", "12=book", "6=default journal folder", "3=default daily notes folder",
                "10=default smart folder", "4=default notes", "13=default flagged smart folder",
                "14=default recent notes folder", "15=default serial number folder" } },
        { &lwRuleLogicWords(), { "1=all", "2=any" } },
        { &lwRuleAttributeWords(),
            { "0=no rule", "1=entire note", "2=title", "3=contents", "4=date created", "5=date modified",
                "6=label is", "7=type is", "8=type is not", "9=is flagged", "10=is private",
                "11=has shortcut", "12=is in folder", "13=is not in folder", "14=keywords", "15=comments",
                "16=has attachments" } },
        { &lwRuleOperatorWords(),
            { "0=is null string", "1=contains", "2=does not contain", "3=begins with", "4=ends with",
                "5=is equal to", "50=is null date", "51=is today", "52=is yesterday", "53=is this week",
                "54=is last week", "55=is exactly", "56=is in the last", "57=is not in the last",
                "58=is between", "59=is the date", "60=is after the date", "61=is before the date",
                "62=is in the date range" } },
        { &lwDateUnitWords(), { "0=days", "1=weeks", "2=months", "3=years" } },
    };
    for (const auto& [table, expected] : tables)
        EXPECT_EQ(wordsOf(*table), expected);
    // The other icon table is looked up by code, where the order of the list above plays no part.
    EXPECT_EQ(lwIconTypeWords().word(13), "default flagged smart folder");
}

// An absent switch counts as on. A threshold below 1,048,576 bytes, which is 1024 * 1024, is
// replaced by 5,242,880, five times as much.
TEST_F(NotesEngineTest, SizeSettingsTakeTheirDefaultsAndWriteThemBack)
{
    // An invalid QVariant in the first two fields means that the setting is absent, which is not
    // the same as false or 0.
    struct Case {
        QVariant enabled;
        QVariant threshold;
        bool enabledAfter;
        quint64 thresholdAfter;
        QVariant storedEnabled;
    };
    // The second and third rows stand on both sides of the lower limit: 1,048,575 gives way to the
    // default, 1,048,576 is kept. The second also shows that a switch that is off stays off while
    // the threshold is corrected.
    const Case cases[] = {
        { QVariant(), QVariant(), true, 5242880, true },
        { false, qint64(1048575), false, 5242880, false },
        { true, qint64(1048576), true, 1048576, true },
        { QVariant(), qint64(0), true, 5242880, true },
    };
    for (const Case& c : cases) {
        // Dropped before the settings change, so that notes() works with this row's values and not
        // with those of the row before.
        engine.reset();
        settings->removeObjectForKey("EnableNoteSizeThreshold");
        settings->removeObjectForKey("NoteSizeThresholdInBytes");
        if (c.enabled.isValid())
            settings->setObject(c.enabled, "EnableNoteSizeThreshold");
        if (c.threshold.isValid())
            settings->setObject(c.threshold, "NoteSizeThresholdInBytes");
        // The engine is asked before the stored settings are read: after the reset it is this call
        // that brings it back, and with it the defaults that must be found in the settings below.
        EXPECT_EQ(notes().noteSizeThresholdEnabled(), c.enabledAfter);
        EXPECT_EQ(notes().noteSizeThresholdInBytes(), c.thresholdAfter);
        EXPECT_EQ(settings->boolForKey("EnableNoteSizeThreshold"), c.storedEnabled.toBool());
        EXPECT_EQ(settings->integerForKey("NoteSizeThresholdInBytes"), qint64(c.thresholdAfter));
    }
}

// A person is no note record, so both push methods must throw, each with its own method name in
// the reason. For the known kinds, the entity name has to be the first entry of the change.
TEST_F(NotesEngineTest, UnknownRecordsRaiseAndEveryChangeStartsWithItsEntity)
{
    const auto person = std::make_shared<QKPerson>();
    for (const auto& [type, text] :
        { std::pair { ISyncChangeTypeAdd, "-pushAddChangeForNoteRecord:syncSession:" },
            std::pair { ISyncChangeTypeModify, "-pushModifyChangeForNoteRecord:syncSession:" } }) {
        try {
            type == ISyncChangeTypeAdd ? notes().addChangeForNoteRecord(person)
                                       : notes().modifyChangeForNoteRecord(person);
            // Reached only when nothing was thrown, which would otherwise pass unnoticed.
            ADD_FAILURE() << "no exception";
        } catch (const platform::SyncException& exception) {
            EXPECT_EQ(exception.name(), platform::NSObjectInaccessibleException);
            EXPECT_EQ(exception.reason(), QStringLiteral("Unknown class (QKPerson) in %1").arg(text));
        }
    }
    // A smart folder is a class of its own but travels under the folder entity; its "type" word
    // tells the two apart.
    const QList<std::pair<QKRecordRef, QString>> kinds { { std::make_shared<QKNote>(),
                                                             LWNotesNoteEntityName },
        { std::make_shared<QKNoteSmartFolder>(), LWNotesFolderEntityName },
        { std::make_shared<QKNoteColor>(), LWNotesColorEntityName },
        { std::make_shared<QKNoteAlarm>(), LWNotesAlarmEntityName },
        { std::make_shared<QKNoteIcon>(), LWNotesIconEntityName },
        { std::make_shared<QKNoteLabel>(), LWNotesLabelEntityName },
        { std::make_shared<QKNoteSmartFolderRule>(), LWNotesSmartFolderRuleEntityName },
        { std::make_shared<QKFormDefinition>(), LWNotesFormDefinitionEntityName } };
    for (const auto& [record, entity] : kinds) {
        const std::optional<SyncChange> change = notes().modifyChangeForNoteRecord(record);
        ASSERT_TRUE(change);
        EXPECT_EQ(change->type(), ISyncChangeTypeModify);
        EXPECT_EQ(change->recordIdentifier(), record->uniqueId());
        // value(0) gives an invalid variant for an empty list, so a change without entries fails
        // the comparison below instead of reading past the end.
        const QVariantMap first = change->changes().value(0).toMap();
        EXPECT_EQ(first.value(platform::ISyncChangePropertyNameKey), platform::ISyncRecordEntityNameKey);
        EXPECT_EQ(valueOf(first), entity);
        // A full picture: an unchanged record still carries its properties.
        EXPECT_GT(change->changes().size(), 2) << entity.toStdString();
    }
}

// Each row edits a new note, pushes it as an add and looks at one property. There are three
// outcomes: the property is set to a value, it is cleared, or it is left out of the change
// altogether.
TEST_F(NotesEngineTest, NotesPushTheirValuesByTheirRules)
{
    // Colour and form are saved first, so the notes below refer to records the library can find.
    const auto color = std::make_shared<QKNoteColor>();
    library->addRecord(color);
    const auto form = std::make_shared<QKFormDefinition>();
    library->addRecord(form);
    ASSERT_TRUE(library->save());

    // An entry with present = false must not appear at all, so the truth keeps what it has; a
    // Clear entry would remove the value there.
    struct Case {
        const char* what;
        std::function<void(QKNote&)> edit;
        const char* property;
        QVariant value; // invalid: a Clear entry
        bool present = true;
    };
    // Stands in the truth for contents that are too large to push. A note that holds this text
    // itself doesn't push it, as the last of the size rows shows.
    const QByteArray placeholder = "^*$data too large$*^";
    // Several rows sit on a limit. Contents of 5,242,880 bytes still go out, one byte more gives
    // the placeholder. Window type 10 has a word and 11 has none; hot key actions end at 5, so 6
    // clears. An unknown communication type is different: 7 gives "no communication", not a Clear
    // entry. In keywords a comma separates, so one inside a keyword gets a backslash before it,
    // and a backslash is doubled.
    const Case cases[] = {
        { "a title", [](QKNote& n) { n.setTitle("Plans"); }, "title", "Plans" },
        { "an empty title is set", [](QKNote& n) { n.setTitle(""); }, "title", "" },
        { "an empty comment is cleared", [](QKNote& n) { n.setComments(""); }, "comments", QVariant() },
        { "5,242,881 bytes give the placeholder", [](QKNote& n) { n.setContents(QByteArray(5242881, 'x')); },
            "contents", placeholder },
        { "and the placeholder text", [](QKNote& n) { n.setContents(QByteArray(5242881, 'x')); },
            "searchable contents", "^*$data too large$*^" },
        { "5,242,880 bytes are pushed", [](QKNote& n) { n.setContents(QByteArray(5242880, 'x')); },
            "contents", QByteArray(5242880, 'x') },
        { "placeholder contents stay out", [&](QKNote& n) { n.setContents(placeholder); }, "contents", {},
            false },
        { "window type 11 clears", [](QKNote& n) { n.setWindowType(11); }, "window type", QVariant() },
        { "window type 10", [](QKNote& n) { n.setWindowType(10); }, "window type", "form window" },
        { "hot key action 6 clears", [](QKNote& n) { n.setHotKey(1, 2, 6, false); }, "hotkey action",
            QVariant() },
        { "communication type 1",
            [](QKNote& n) {
                n.setCommunication({ { QKNoteCommunicationTypeKey, 1 } });
            },
            "communication type", "incoming call" },
        { "communication type 7 is none",
            [](QKNote& n) {
                n.setValue(QVariantMap { { QKNoteCommunicationTypeKey, 7 } }, QKNoteCommunicationProperty);
            },
            "communication type", "no communication" },
        { "no communication clears", [](QKNote&) {}, "communication phone number", QVariant() },
        { "keywords with a comma are escaped",
            [](QKNote& n) {
                n.setKeywords({ "red, green", "back\\slash", "blue" });
            },
            "keywords", "red\\, green,back\\\\slash,blue" },
        { "plain keywords join",
            [](QKNote& n) {
                n.setKeywords({ "a", "b" });
            },
            "keywords", "a,b" },
        { "a form only for a form note",
            [&](QKNote& n) {
                n.setWindowType(2);
                n.setValue(form->uniqueId(), "formDefinition");
            },
            "form definition", {}, false },
        { "a form note names its form",
            [&](QKNote& n) {
                n.setWindowType(10);
                n.setValue(form->uniqueId(), "formDefinition");
            },
            "form definition", QStringList { form->uniqueId() } },
        { "the colour as a list", [&](QKNote& n) { n.setValue(color->uniqueId(), "color"); }, "color",
            QStringList { color->uniqueId() } },
        { "no folder clears", [](QKNote&) {}, "folders", QVariant() },
        { "a frame as text", [](QKNote& n) { n.setWindowFrame(QRectF(1, 2, 30, 40)); }, "window frame",
            "{{1, 2}, {30, 40}}" },
    };
    for (const Case& c : cases) {
        const auto note = std::make_shared<QKNote>();
        c.edit(*note);
        const QMap<QString, QVariantMap> pushed = entries(notes().addChangeForNoteRecord(note));
        const QString property = QString::fromLatin1(c.property);
        // Ends the test at the first wrong row, because the lookups below need the entry to exist.
        ASSERT_EQ(pushed.contains(property), c.present) << c.what;
        if (!c.present)
            continue;
        // Checks both directions: a value where a Clear entry is expected fails, and so does a
        // Clear entry in place of a value.
        EXPECT_EQ(isClear(pushed[property]), !c.value.isValid()) << c.what;
        if (c.value.isValid())
            EXPECT_EQ(valueOf(pushed[property]), c.value) << c.what;
    }
}

// 6 * 1024 * 1024 is 6,291,456 bytes, above the default threshold of 5,242,880. With the switch
// off, the full contents must go out and not the placeholder.
TEST_F(NotesEngineTest, TheThresholdOffPushesLargeContents)
{
    // Set before the first call of notes() in this test, so the engine works with the changed
    // switch from the start.
    settings->setBool(false, "EnableNoteSizeThreshold");
    const auto note = std::make_shared<QKNote>();
    note->setContents(QByteArray(6 * 1024 * 1024, 'y'));
    EXPECT_EQ(valueOf(entries(notes().addChangeForNoteRecord(note))["contents"]).toByteArray().size(),
        6 * 1024 * 1024);
}

// One add mixes good values, cleared ones and values of the wrong kind. The good ones are taken
// over, cleared ones fall back to the note's defaults, and wrong ones are passed over without
// losing the rest of the note.
TEST_F(NotesEngineTest, PulledNotesAreMergedByTheirRules)
{
    const QDateTime created(QDate(2025, 3, 1), QTime(9, 0), QTimeZone::utc());
    // The result is the id of the record in the library; later lookups and the modify below use
    // it, not "truth-1".
    const QString id = notes().addNoteChangePulledFromTruth(pulled(ISyncChangeTypeAdd, "truth-1",
        { { "window type", "sticky window" }, { "collapsed", true }, { "keywords", "red\\, green,blue" },
            { "communication type", "outgoing call" }, { "communication phone number", "555" },
            { "window frame", "{{10, 20}, {300, 400}}" }, { "expanded frame", "not a frame" },
            { "selection", "{3, 4}" }, { "opacity", QVariant() }, { "left margin", QVariant() },
            { "folders", 42 }, { "creation date", created }, { "contents", QByteArray("hello") } }));
    ASSERT_FALSE(id.isEmpty());
    const QString plain = notes().addNoteChangePulledFromTruth(
        pulled(ISyncChangeTypeAdd, "truth-2", { { "window type", "wrap to page" }, { "collapsed", true } }));
    // The pulled notes are looked up in the library only after this step.
    writeBack();

    const auto note = qkRecordCast<QKNote>(library->recordWithUniqueId(id));
    ASSERT_TRUE(note);
    // "sticky window" has code 2 in the window type table, and "outgoing call" below has code 2
    // among the communication types.
    EXPECT_EQ(note->windowType(), 2);
    EXPECT_TRUE(note->isCollapsed());
    // The escaped comma belongs to the first keyword and the plain one separates, so the text
    // gives two keywords and not three.
    EXPECT_EQ(note->keywords(), (QStringList { "red, green", "blue" }));
    EXPECT_EQ(note->communication().value(QKNoteCommunicationTypeKey).toInt(), 2);
    EXPECT_EQ(note->communication().value(QKNoteCommunicationPhoneNumberKey), "555");
    EXPECT_EQ(note->windowFrame(), QRectF(10, 20, 300, 400));
    EXPECT_FALSE(note->valueForProperty("expandedFrame").isValid()); // the bad text is ignored
    EXPECT_EQ(note->selectionRange(), (platform::Range { 3, 4 }));
    // The cleared opacity becomes 1.0 and the cleared left margin -1.0.
    EXPECT_EQ(note->opacity(), 1.0);
    EXPECT_EQ(note->leftMargin(), -1.0);
    EXPECT_EQ(note->contents(), "hello");
    EXPECT_EQ(note->title(), ""); // no title gives the empty title
    EXPECT_TRUE(note->valueForProperty("title").isValid());
    // No folder that can be found: the unfiled folder.
    EXPECT_EQ(note->ownerId(), library->unfiledFolder()->uniqueId());
    // "collapsed" is only for sticky windows.
    EXPECT_FALSE(qkRecordCast<QKNote>(library->recordWithUniqueId(plain))->isCollapsed());

    // A modify leaves the window type; "no communication" removes the call.
    ASSERT_TRUE(notes().modifyNoteChangePulledFromTruth(pulled(ISyncChangeTypeModify, id,
        { { "window type", "form window" }, { "communication type", "no communication" } })));
    writeBack();
    const auto modified = qkRecordCast<QKNote>(library->recordWithUniqueId(id));
    // Still 2 for the sticky window, although the modify said "form window", which would be 10.
    EXPECT_EQ(modified->windowType(), 2);
    EXPECT_TRUE(modified->communication().isEmpty());
    // A modify for an id that nobody knows is reported as false and doesn't create a note.
    EXPECT_FALSE(notes().modifyNoteChangePulledFromTruth(pulled(ISyncChangeTypeModify, "unknown", {})));
}

// A pulled list is the complete new state, not an addition: ids that are new in it are linked and
// those no longer in it are unlinked.
TEST_F(NotesEngineTest, LinkedNotesArriveAsLinkAndUnlinkLists)
{
    const QString a
        = notes().addNoteChangePulledFromTruth(pulled(ISyncChangeTypeAdd, "a", { { "title", "A" } }));
    const QString b
        = notes().addNoteChangePulledFromTruth(pulled(ISyncChangeTypeAdd, "b", { { "title", "B" } }));
    // Linked to notes pulled earlier in the same session.
    const QString c = notes().addNoteChangePulledFromTruth(pulled(
        ISyncChangeTypeAdd, "c", { { "title", "C" }, { "linked notes", QStringList { a, b, "missing" } } }));
    // All three notes are written in one go, so c's links must work although a and b weren't
    // stored when c was pulled. The id "missing" is dropped without harm to the others.
    writeBack();
    // Fetches the note again on every call, so it shows the state after the latest write-back. The
    // ids are sorted, as the order of the links isn't part of the check.
    const auto linkedIds = [&] {
        QStringList ids;
        for (const QKRecordRef& note : qkRecordCast<QKNote>(library->recordWithUniqueId(c))->linkedNotes())
            ids.append(note->uniqueId());
        ids.sort();
        return ids;
    };
    QStringList both { a, b };
    both.sort();
    EXPECT_EQ(linkedIds(), both);

    // The list now names b alone: the link to a has to go and the one to b has to stay.
    ASSERT_TRUE(notes().modifyNoteChangePulledFromTruth(
        pulled(ISyncChangeTypeModify, c, { { "linked notes", QStringList { b } } })));
    writeBack();
    EXPECT_EQ(linkedIds(), QStringList { b });
    // A cleared property counts as an empty list and removes the last link.
    ASSERT_TRUE(notes().modifyNoteChangePulledFromTruth(
        pulled(ISyncChangeTypeModify, c, { { "linked notes", QVariant() } })));
    writeBack();
    EXPECT_TRUE(linkedIds().isEmpty());
}

// Contents over the threshold never reach the truth, so a replace of all records would lose them.
// The pulled placeholder note therefore takes the contents of the old note with the same creation
// date.
TEST_F(NotesEngineTest, APlaceholderNoteTakesItsContentsBackByCreationDate)
{
    const QDateTime created(QDate(2024, 1, 2), QTime(3, 4), QTimeZone::utc());
    const auto large = std::make_shared<QKNote>();
    large->setContents(QByteArray(5242881, 'L'));
    large->setSearchableContents("large text");
    large->setCreationDate(created);
    // Plays the part of the notes that were there before the replace; the large note is not in the
    // library itself.
    oldNotes = { large };
    // The creation date is the link between the two notes: the change carries a different id and
    // no title.
    const QString id = notes().addNoteChangePulledFromTruth(pulled(ISyncChangeTypeAdd, "p",
        { { "contents", QByteArray("^*$data too large$*^") }, { "creation date", created } }));
    const auto note = qkRecordCast<QKNote>(library->recordWithUniqueId(id));
    writeBack();
    const auto stored = qkRecordCast<QKNote>(library->recordWithUniqueId(id));
    ASSERT_TRUE(stored);
    // The size is that of the old note, far more than the placeholder text has, so the real
    // contents were taken over. The searchable text comes along with them.
    EXPECT_EQ(stored->contentsSize(), 5242881);
    EXPECT_EQ(stored->searchableContents(), "large text");
    // Its contents live on in the pulled note, so keeping the old one as well would double it.
    EXPECT_FALSE(notes().keepsNoteDuringReplaceAll(large));

    const auto other = std::make_shared<QKNote>();
    other->setContents(QByteArray(5242881, 'O'));
    // As large as the note above, but no pulled note has taken its contents, so it must be kept.
    // One byte less, at 5,242,880, and the contents fit in the truth, so it needn't be.
    EXPECT_TRUE(notes().keepsNoteDuringReplaceAll(other));
    other->setContents(QByteArray(5242880, 'O'));
    EXPECT_FALSE(notes().keepsNoteDuringReplaceAll(other));
}

// Pushes a folder with several codes out of range, pulls the same change back as a smart folder,
// and adds two more folders: one with cleared and bad values, and one of a type that is refused.
TEST_F(NotesEngineTest, FoldersTravelBothWays)
{
    // Icon and parent are saved first, because the folder's change names them by id.
    const auto icon = std::make_shared<QKNoteIcon>();
    library->addRecord(icon);
    const auto parent = std::make_shared<QKNoteFolder>();
    parent->setName("Parent");
    library->addRecord(parent);
    ASSERT_TRUE(library->save());

    const auto folder = std::make_shared<QKNoteFolder>();
    folder->setName("");
    // A form window can't be a folder's default, folder types end at 11 and hot key actions at 5,
    // so the next three calls all set values that can't be pushed as they are.
    folder->setDefaultWindowType(10);
    folder->setFolderType(12);
    folder->setDefaultHotKey(3, 256, 9, true);
    folder->setDefaultNoteSize(QSizeF(300, 200));
    folder->setIcon(icon);
    parent->addSubfolder(folder);
    library->addRecord(folder);
    ASSERT_TRUE(library->save());
    const QMap<QString, QVariantMap> pushed = entries(notes().addChangeForNoteRecord(folder));
    // For a folder such values turn into the word of code 0, "wrap to window", "book" and "no
    // action", where a note pushes a Clear entry.
    EXPECT_EQ(valueOf(pushed["default window type"]), "wrap to window");
    EXPECT_EQ(valueOf(pushed["type"]), "book");
    EXPECT_EQ(valueOf(pushed["default hot key action"]), "no action");
    // An empty name is sent as an empty text; a Clear entry would say that there is no name.
    EXPECT_FALSE(isClear(pushed["name"]));
    EXPECT_EQ(valueOf(pushed["name"]), "");
    EXPECT_EQ(valueOf(pushed["default note size"]), "{300, 200}");
    EXPECT_EQ(valueOf(pushed["icon"]), QStringList { icon->uniqueId() });
    EXPECT_EQ(valueOf(pushed["parent folder"]), QStringList { parent->uniqueId() });
    // No colour was given to the folder, and a missing reference is cleared in the truth.
    EXPECT_TRUE(isClear(pushed["default note color"]));

    // Pulled back: the changes of the push, with "smart" anywhere making a smart folder.
    QVariantList changes = notes().addChangeForNoteRecord(folder)->changes();
    // Replaces the type entry in place and leaves its position and the other entries alone, so the
    // word "smart" alone decides the kind of record.
    for (QVariant& entry : changes) {
        if (entry.toMap().value(platform::ISyncChangePropertyNameKey) == "type")
            entry = SyncChange::setEntry("type", "smart");
    }
    const QString smart = notes().addFolderChangePulledFromTruth(
        SyncChange::changeWithType(ISyncChangeTypeAdd, "f", changes));
    // Clears several defaults, names a colour that doesn't exist and gives a text where the icon's
    // list belongs. The folder must still be made, with the bad references left empty.
    const QString cleared = notes().addFolderChangePulledFromTruth(pulled(ISyncChangeTypeAdd, "g",
        { { "default note opacity", QVariant() }, { "default note font name", QVariant() },
            { "default note size", QVariant() }, { "default hot key modifiers", 7 },
            { "default hot key", QVariant() }, { "default note color", QStringList { "nowhere" } },
            { "icon", "not a list" } }));
    // The "library" type is refused: the empty id says that no record was made.
    EXPECT_TRUE(
        notes()
            .addFolderChangePulledFromTruth(pulled(ISyncChangeTypeAdd, "h", { { "type", "library" } }))
            .isEmpty());
    writeBack();

    const auto back = qkRecordCast<QKNoteSmartFolder>(library->recordWithUniqueId(smart));
    ASSERT_TRUE(back);
    // 10 is the code of "smart" in the folder type table.
    EXPECT_EQ(back->folderType(), 10);
    // The original folder had 10, but the push sent "wrap to window", so 0 comes back.
    EXPECT_EQ(back->defaultWindowType(), 0);
    EXPECT_EQ(back->defaultNoteSize(), QSizeF(300, 200));
    EXPECT_EQ(back->parentFolderId(), parent->uniqueId());
    EXPECT_EQ(back->name(), "");
    EXPECT_TRUE(back->defaultIncludeInDock());
    const auto plain = qkRecordCast<QKNoteFolder>(library->recordWithUniqueId(cleared));
    ASSERT_TRUE(plain);
    // Cleared values take the folder's defaults: opacity 1.0, Helvetica, 475 by 475 and -1 for no
    // hot key. The modifiers were given as 7 and stay, even without a key.
    EXPECT_EQ(plain->defaultOpacity(), 1.0);
    EXPECT_EQ(plain->defaultNoteFontName(), "Helvetica");
    EXPECT_EQ(plain->defaultNoteSize(), QSizeF(475, 475));
    EXPECT_EQ(plain->defaultHotKey(), -1);
    EXPECT_EQ(plain->defaultHotKeyModifiers(), 7);
    EXPECT_FALSE(plain->defaultNoteColor());
    EXPECT_FALSE(plain->icon());
    // 5 is the code of "library", so this makes sure the refused folder left nothing behind.
    for (const QKRecordRef& record : library->folders())
        EXPECT_NE(record->valueForProperty("folderType").toInt(), 5);
}

// Covers four small record kinds at once, mainly what happens to values that can't be read, have
// no word or refer to something missing.
TEST_F(NotesEngineTest, ColoursIconsLabelsAndAlarmsKeepTheirRules)
{
    const QString white = [] {
        const auto color = std::make_shared<QKNoteColor>();
        return color->colorString();
    }();
    const auto color = std::make_shared<QKNoteColor>();
    color->setName("Sky");
    color->setColorString("NSCalibratedRGBColorSpace:3F33B3B73F5EDEDB3F8000003F800000:4");
    // A text that can't be read as a colour must push a Clear entry rather than the text itself.
    const auto unreadable = std::make_shared<QKNoteColor>();
    unreadable->setColorString("no colour at all");
    const QMap<QString, QVariantMap> pushed = entries(notes().addChangeForNoteRecord(color));
    EXPECT_EQ(valueOf(pushed["name"]), "Sky");
    ASSERT_FALSE(isClear(pushed["color"]));
    EXPECT_TRUE(isClear(entries(notes().addChangeForNoteRecord(unreadable))["color"]));

    // Feeds the pushed colour value straight back in; the colour string compared after the
    // write-back shows that nothing was lost either way.
    const QString sky = notes().addColorChangePulledFromTruth(
        pulled(ISyncChangeTypeAdd, "c1", { { "name", "Sky" }, { "color", valueOf(pushed["color"]) } }));
    // A colour without a value still becomes a record and gets a default colour string, while the
    // label below simply stays without one.
    const QString blank = notes().addColorChangePulledFromTruth(
        pulled(ISyncChangeTypeAdd, "c2", { { "color", QVariant() } }));
    const QString label = notes().addLabelChangePulledFromTruth(
        pulled(ISyncChangeTypeAdd, "l1", { { "name", "Work" }, { "color", QVariant() } }));

    const auto icon = std::make_shared<QKNoteIcon>();
    // Icon types end at 15, so 16 has no word and is cleared.
    icon->setIconType(16);
    EXPECT_TRUE(isClear(entries(notes().addChangeForNoteRecord(icon))["type"]));
    icon->setIconType(13);
    EXPECT_EQ(valueOf(entries(notes().addChangeForNoteRecord(icon))["type"]), "default flagged smart folder");
    // An icon type that isn't in the table doesn't refuse the icon; it is stored as type 1, the
    // code of "default book".
    const QString unknownType = notes().addIconChangePulledFromTruth(
        pulled(ISyncChangeTypeAdd, "i1", { { "type", "default attic" } }));
    const QString trash = notes().addIconChangePulledFromTruth(
        pulled(ISyncChangeTypeAdd, "i2", { { "type", "default trash" } }));
    // The alarm's note doesn't exist. The alarm is stored all the same, with its other values and
    // an empty owner.
    const QString lonely = notes().addAlarmChangePulledFromTruth(
        pulled(ISyncChangeTypeAdd, "a1", { { "note", QStringList { "missing" } }, { "should play", true } }));
    writeBack();

    EXPECT_EQ(
        qkRecordCast<QKNoteColor>(library->recordWithUniqueId(sky))->colorString(), color->colorString());
    EXPECT_EQ(qkRecordCast<QKNoteColor>(library->recordWithUniqueId(blank))->colorString(),
        "NSCalibratedWhiteColorSpace:3F8000003F800000:2");
    EXPECT_FALSE(library->recordWithUniqueId(label)->valueForProperty("colorString").isValid());
    EXPECT_EQ(qkRecordCast<QKNoteIcon>(library->recordWithUniqueId(unknownType))->iconType(), 1);
    EXPECT_EQ(qkRecordCast<QKNoteIcon>(library->recordWithUniqueId(trash))->iconType(), 11);
    const auto alarm = qkRecordCast<QKNoteAlarm>(library->recordWithUniqueId(lonely));
    EXPECT_TRUE(alarm->shouldPlay());
    EXPECT_TRUE(alarm->ownerId().isEmpty());
    (void)white;
}

// A rule keeps its folder in value1, but in the truth the folder has a property of its own. The
// push moves it there and clears value1, and the pull puts the id back into value1.
TEST_F(NotesEngineTest, RulesAndFormsKeepTheirRules)
{
    const auto folder = std::make_shared<QKNoteFolder>();
    library->addRecord(folder);
    ASSERT_TRUE(library->save());
    const auto rule = std::make_shared<QKNoteSmartFolderRule>();
    // Attribute 12 is "is in folder" and operator 55 "is exactly". Logic 0 and date unit 9 have no
    // words, as logic starts at 1 and date units end at 3, so both must be cleared.
    rule->setAttribute(12);
    rule->setRuleOperator(55);
    rule->setLogic(0);
    rule->setValue1(folder);
    rule->setDateUnit(9);
    const QMap<QString, QVariantMap> pushed = entries(notes().addChangeForNoteRecord(rule));
    EXPECT_TRUE(isClear(pushed["value1"]));
    EXPECT_EQ(valueOf(pushed["folder in question"]), QStringList { folder->uniqueId() });
    EXPECT_TRUE(isClear(pushed["label in question"]));
    EXPECT_EQ(valueOf(pushed["operator"]), "is exactly");
    EXPECT_TRUE(isClear(pushed["logic"]));
    EXPECT_TRUE(isClear(pushed["date unit"]));
    // 6 lies in the gap between the operators 5 and 50.
    rule->setRuleOperator(6);
    EXPECT_TRUE(isClear(entries(notes().addChangeForNoteRecord(rule))["operator"]));

    // A cleared logic comes back as 1, "all". The smart folder can't be found, so the rule is
    // stored without an owner instead of being refused.
    const QString back = notes().addSmartFolderRuleChangePulledFromTruth(pulled(ISyncChangeTypeAdd, "r",
        { { "logic", QVariant() }, { "attribute", "is in folder" }, { "operator", "is exactly" },
            { "folder in question", QStringList { folder->uniqueId() } },
            { "smart folder", QStringList { "nowhere" } } }));
    const auto form = std::make_shared<QKFormDefinition>();
    form->setName("");
    form->setFieldsXML("<fields/>");
    const QMap<QString, QVariantMap> formPushed = entries(notes().addChangeForNoteRecord(form));
    // Unlike a folder's name or a note's title, an empty form name is pushed as a Clear entry.
    EXPECT_TRUE(isClear(formPushed["name"]));
    EXPECT_EQ(valueOf(formPushed["data"]), "<fields/>");
    // On the way back the two cleared values differ: the name becomes an empty text that is set,
    // the data leaves its property unset.
    const QString formBack = notes().addFormDefinitionChangePulledFromTruth(
        pulled(ISyncChangeTypeAdd, "d", { { "name", QVariant() }, { "data", QVariant() } }));
    writeBack();

    const auto pulledRule = qkRecordCast<QKNoteSmartFolderRule>(library->recordWithUniqueId(back));
    EXPECT_EQ(pulledRule->logic(), 1);
    EXPECT_EQ(pulledRule->attribute(), 12);
    EXPECT_EQ(pulledRule->ruleOperator(), 55);
    EXPECT_EQ(pulledRule->value1AsString(), folder->uniqueId());
    EXPECT_TRUE(pulledRule->ownerId().isEmpty());
    const auto pulledForm = qkRecordCast<QKFormDefinition>(library->recordWithUniqueId(formBack));
    EXPECT_TRUE(pulledForm->valueForProperty("name").isValid());
    EXPECT_EQ(pulledForm->name(), "");
    EXPECT_FALSE(pulledForm->valueForProperty("fieldsXML").isValid());
}

// No write-back is called in this test: the library's keyword list must show each change as soon
// as the method returns.
TEST_F(NotesEngineTest, KeywordsChangeTheLibraryListAtOnce)
{
    const QString first = notes().addKeywordChangePulledFromTruth(
        pulled(ISyncChangeTypeAdd, "k1", { { "keyword", "same" } }));
    // The same text a second time is neither merged nor refused. Each add gets an entry and an id,
    // and the checks below depend on having both.
    const QString second = notes().addKeywordChangePulledFromTruth(
        pulled(ISyncChangeTypeAdd, "k2", { { "keyword", "same" } }));
    EXPECT_TRUE(notes()
                    .addKeywordChangePulledFromTruth(pulled(ISyncChangeTypeAdd, "k3", { { "keyword", "" } }))
                    .isEmpty());
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(library->keywords(), (QStringList { "same", "same" }));
    // A modify of either replaces the first equal text.
    EXPECT_TRUE(notes().modifyKeywordChangePulledFromTruth(
        pulled(ISyncChangeTypeModify, second, { { "keyword", "new" } })));
    // The change named the second id, yet the entry at the front was altered, because the list is
    // searched by text. The first id now stands for "new" and the second still for "same".
    EXPECT_EQ(library->keywords(), (QStringList { "new", "same" }));
    EXPECT_FALSE(notes().modifyKeywordChangePulledFromTruth(
        pulled(ISyncChangeTypeModify, "unknown", { { "keyword", "x" } })));
    EXPECT_FALSE(notes().deleteKeywordChangePulledFromTruth(pulled(ISyncChangeTypeDelete, "unknown", {})));
    // Removes the entry that the first id stands for by now, which is "new".
    EXPECT_TRUE(notes().deleteKeywordChangePulledFromTruth(pulled(ISyncChangeTypeDelete, first, {})));
    EXPECT_EQ(library->keywords(), QStringList { "same" });

    // The second id still finds its keyword after the first one was changed and deleted.
    const auto keyword = library->keywordWithUniqueID(second);
    ASSERT_TRUE(keyword);
    const QMap<QString, QVariantMap> pushed = entries(notes().addChangeForNoteRecord(keyword));
    EXPECT_EQ(valueOf(pushed["keyword"]), "same");
    // Just the entity name and the keyword's text.
    EXPECT_EQ(pushed.size(), 2);
}

// The write-back saves in batches and not once per record. The counter runs on from the adds to
// the updates: 12 adds and 8 updates make 20, a number that neither group reaches alone.
TEST_F(NotesEngineTest, TwelveAddsAndNineUpdatesSaveFourTimes)
{
    QStringList existing;
    // Saved before the changes are pulled, so the modifies below meet records the library already
    // has.
    for (int i = 0; i < 9; ++i) {
        const auto color = std::make_shared<QKNoteColor>();
        library->addRecord(color);
        existing.append(color->uniqueId());
    }
    ASSERT_TRUE(library->save());
    for (int i = 0; i < 12; ++i)
        notes().addColorChangePulledFromTruth(
            pulled(ISyncChangeTypeAdd, QString::number(i), { { "name", "new" } }));
    for (const QString& id : existing)
        ASSERT_TRUE(notes().modifyColorChangePulledFromTruth(
            pulled(ISyncChangeTypeModify, id, { { "name", "changed" } })));
    // Put in after the changes are pulled, so it counts the write-back's saves and not the
    // library's own save above. It has to outlive its use by the engine, which is given a plain
    // pointer.
    CountingStore store(*library);
    notes().setRecordStore(&store);
    int pings = 0;
    notes().writeBackPulledRecords([&] { ++pings; });
    EXPECT_EQ(store.saves, 4);
    EXPECT_EQ(pings, 1); // with the save at 20, the eighth update
    // A finished write-back leaves no pulled records waiting, so a second one wouldn't apply them
    // again.
    EXPECT_TRUE(notes().caches().isEmpty());
    // 9 existing colours and 12 new ones; the updates add none.
    EXPECT_EQ(library->noteColors().size(), 21);
    // This setting asks for a refresh sync after a failed save, and here every save went through.
    EXPECT_FALSE(settings->boolForKey("DoRefreshSyncOfNotes"));
}

// Two separate parts: a record that is added and deleted before it was ever written, and a
// write-back whose save fails.
TEST_F(NotesEngineTest, AFailedAddSaveAsksForARefreshAndADeleteAfterAnAddRemovesTheRecord)
{
    const QString added
        = notes().addLabelChangePulledFromTruth(pulled(ISyncChangeTypeAdd, "l", { { "name", "Gone" } }));
    // The delete finds the record although it was only pulled so far. After that the id is gone,
    // so the modify below gives false like one for an unknown record.
    ASSERT_TRUE(notes().deleteLabelChangePulledFromTruth(pulled(ISyncChangeTypeDelete, added, {})));
    EXPECT_FALSE(
        notes().modifyLabelChangePulledFromTruth(pulled(ISyncChangeTypeModify, added, { { "name", "x" } })));
    EXPECT_FALSE(notes().deleteLabelChangePulledFromTruth(pulled(ISyncChangeTypeDelete, "unknown", {})));
    writeBack();
    // The add must not come through in spite of the delete.
    EXPECT_FALSE(library->recordWithUniqueId(added));
    // An emptied library gets its stock records.
    EXPECT_FALSE(library->noteIcons().isEmpty());
    EXPECT_FALSE(library->noteColors().isEmpty());

    notes().addLabelChangePulledFromTruth(pulled(ISyncChangeTypeAdd, "m", { { "name", "Kept" } }));
    CountingStore store(*library);
    // Every save now gives "disk full". The write-back is expected to return as usual and to leave
    // the refresh setting on, so that the lost records can be fetched again.
    store.failing = true;
    notes().setRecordStore(&store);
    notes().writeBackPulledRecords([] {});
    EXPECT_TRUE(settings->boolForKey("DoRefreshSyncOfNotes"));
}

// A library has an unfiled folder from the start, so a pulled one must not simply be added beside
// it. The first is matched to the library's own folder; a further one becomes a separate record.
TEST_F(NotesEngineTest, TheUnfiledFolderTravelsAsTheLibrarysOwn)
{
    const QKRecordRef unfiled = library->unfiledFolder();
    ASSERT_TRUE(unfiled);
    EXPECT_EQ(valueOf(entries(notes().addChangeForNoteRecord(unfiled))["type"]), "unfiled");
    const QString first = notes().addFolderChangePulledFromTruth(
        pulled(ISyncChangeTypeAdd, "u1", { { "type", "unfiled" }, { "name", "Unfiled" } }));
    const QString second
        = notes().addFolderChangePulledFromTruth(pulled(ISyncChangeTypeAdd, "u2", { { "type", "unfiled" } }));
    // The add answers with the id of the existing folder, so changes that follow for it reach the
    // library's own.
    EXPECT_EQ(first, unfiled->uniqueId());
    EXPECT_NE(second, unfiled->uniqueId());
    writeBack();
    // The pulled values are written to the existing folder, here its name.
    EXPECT_EQ(qkRecordCast<QKNoteFolder>(library->unfiledFolder())->name(), "Unfiled");
}

// A link carries the contact's name and addresses instead of an id that both sides know. The
// contact is found by trying searches in turn until one gives exactly one person.
TEST_F(NotesEngineTest, ALinkFindsItsContactByTheFirstSearchWithOneResult)
{
    // Makes people who share a name and differ in their e-mail address, so the name alone can't
    // decide between them.
    const auto person = [&](const QString& email) {
        auto ada = std::make_shared<QKPerson>();
        ada->setValue("Ada", QKFirstNameProperty);
        ada->setValue("Lovelace", QKLastNameProperty);
        QKMultiValue emails;
        emails.addValue(email, QKLabelHome);
        ada->setValue(QVariant::fromValue(emails), QKEmailAddressesProperty);
        library->addRecord(ada);
        return ada;
    };
    person("ada@example.org");
    const auto second = person("countess@example.org");
    const auto note = std::make_shared<QKNote>();
    library->addRecord(note);
    ASSERT_TRUE(library->save());

    // The pushed link names its note and the contact's values.
    note->linkToPerson(second);
    const QMap<QString, QVariantMap> pushed = entries(notes().addChangeForNoteRecord(note));
    // Pushing the note queues a second change for the link, which is a record of its own in the
    // truth.
    ASSERT_EQ(queued.size(), 1);
    // The link's id is made of both ids, as in "N/LinkedTo/P", and the note refers to the link by
    // it.
    EXPECT_EQ(valueOf(pushed["linked contacts"]),
        QStringList { QStringLiteral("%1/LinkedTo/%2").arg(note->uniqueId(), second->uniqueId()) });
    const QMap<QString, QVariantMap> link = entries(queued.first());
    EXPECT_EQ(valueOf(link["common name"]), "Ada Lovelace");
    // The person has no company, so the property is cleared rather than sent as an empty text.
    EXPECT_TRUE(isClear(link["company name"]));
    EXPECT_EQ(valueOf(link["note"]), QStringList { note->uniqueId() });

    // "Ada Lovelace" fits two people and settles nothing; the e-mail address fits one, and that
    // person is taken.
    const QList<std::pair<QString, QVariant>> byName { { "common name", "Ada Lovelace" },
        { "email address", "countess@example.org" }, { "note", QStringList { note->uniqueId() } } };
    // The result is built in the same way as the pushed link's id, so a link that was pushed and
    // one that is pulled agree.
    EXPECT_EQ(notes().addLinkedContactChangePulledFromTruth(pulled(ISyncChangeTypeAdd, "l1", byName)),
        QStringLiteral("%1/LinkedTo/%2").arg(note->uniqueId(), second->uniqueId()));
    // Only the ambiguous name: refused.
    EXPECT_TRUE(notes()
                    .addLinkedContactChangePulledFromTruth(pulled(ISyncChangeTypeAdd, "l2",
                        { { "common name", "Ada Lovelace" }, { "note", QStringList { note->uniqueId() } } }))
                    .isEmpty());
    // The contact is clear this time, but the note is missing, and a link needs both ends.
    EXPECT_TRUE(
        notes()
            .addLinkedContactChangePulledFromTruth(pulled(ISyncChangeTypeAdd, "l3",
                { { "email address", "countess@example.org" }, { "note", QStringList { "missing" } } }))
            .isEmpty());
    // The delete names the link by the id it had in the pulled add, "l1", not by the composed one.
    EXPECT_TRUE(notes().deleteLinkedContactChangePulledFromTruth(pulled(ISyncChangeTypeDelete, "l1", {})));
}
