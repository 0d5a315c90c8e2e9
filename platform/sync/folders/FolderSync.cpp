// The folder client's session.
#include "platform/sync/folders/FolderSync.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Uuid.h"
#include "platform/sync/SyncClient.h"
#include "platform/sync/SyncManager.h"
#include "platform/sync/SyncSession.h"
#include "platform/sync/SyncTruth.h"
#include "platform/sync/folders/FolderSyncMapping.h"
#include "platform/sync/folders/FolderSyncSession.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace platform {

// Syncs the cards of an address-book folder with the truth in both directions, one session per
// call of syncOnce. The push compares each card's hash with the one kept in _cards from the last
// run and sends only what differs, unless the session wants everything. The pull then applies
// changes to records in memory, gathers them in _touched and _removed, and writeBack puts them on
// disk at the end. _cards also keeps the identifier given to each value of a card, and _pulled
// maps the identifiers of added records to local ones until a session finishes.
const QString FolderSyncClientIdentifier = QStringLiteral("com.varimel.AddressBook");

namespace {

// Client object that holds _cards between runs: file, size, time, hash, group flag and entry
// identifiers of each card. Without it every card counts as unknown and is pushed as an add.
const QString cardsKey = QStringLiteral("FolderSyncCards");
// Client object that holds _pulled from writeBack until a session finishes, so that a run that
// breaks off between the two can be repeated without making the same cards twice.
const QString pulledKey = QStringLiteral("FolderSyncPulledIdentifiers");
const QString contactName = QStringLiteral("com.apple.contacts.Contact");
const QString groupName = QStringLiteral("com.apple.contacts.Group");

// The hash serves only to tell whether a value changed since the last run. Equal values must
// therefore encode to equal bytes, and any change to what goes in makes every stored hash differ
// and every card go out again.
QString hashOfValue(const QVariant& value)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(SyncTruth::encode(value), QCryptographicHash::Sha1).toHex());
}

} // namespace

FolderSync::FolderSync(
    SyncManager& manager, ABAddressBook& book, QString descriptionPath, QString alertToolPath)
    : _manager(manager)
    , _book(book)
    , _descriptionPath(std::move(descriptionPath))
    , _alertToolPath(std::move(alertToolPath))
{
}

// Needs _client, so it runs after the session has begun. The map keys here must stay the same as
// those in saveState, since a missing one reads as an empty or zero value without an error.
void FolderSync::loadState()
{
    _cards.clear();
    const QVariantMap cards = _client->objectForKey(cardsKey).toMap();
    for (auto it = cards.constBegin(); it != cards.constEnd(); ++it) {
        const QVariantMap map = it.value().toMap();
        Card card { map.value("file").toString(), map.value("size").toLongLong(),
            map.value("time").toString(), map.value("hash").toString(), map.value("group").toBool(), {} };
        for (const QVariant& entry : map.value("entries").toList()) {
            const QVariantMap e = entry.toMap();
            card.entries.append(
                { e.value("id").toString(), e.value("property").toString(), e.value("index").toInt() });
        }
        _cards.insert(it.key(), card);
    }
    _pulled = _client->objectForKey(pulledKey).toMap();
}

// Writes _cards alone. _pulled is stored apart by writeBack and cleared by syncOnce, because it
// must outlive a failed session but not a finished one.
void FolderSync::saveState()
{
    QVariantMap cards;
    for (auto it = _cards.constBegin(); it != _cards.constEnd(); ++it) {
        QVariantList entries;
        for (const Entry& entry : it->entries)
            entries.append(
                QVariantMap { { "id", entry.id }, { "property", entry.property }, { "index", entry.index } });
        cards.insert(it.key(),
            QVariantMap { { "file", it->file }, { "size", it->size }, { "time", it->time },
                { "hash", it->hash }, { "group", it->group }, { "entries", entries } });
    }
    _client->setObject(cards, cardsKey);
}

// Identity goes by position, not by content. With phones A at 0 and B at 1, deleting the first
// leaves one phone at 0, which takes identifier A with the new number; B then matches nothing and
// pushPerson deletes it.
QList<FolderSync::Entry> FolderSync::matchEntries(const ABPerson& person, const QList<Entry>& known) const
{
    // Same property and place keep their identifier; the rest are new.
    QList<Entry> entries;
    for (const FolderSyncEntry& entry : folderSyncEntries(person, _manager)) {
        QString id;
        for (const Entry& old : known) {
            if (old.property == entry.property && old.index == entry.index)
                id = old.id;
        }
        entries.append({ id.isEmpty() ? uuidString() : id, entry.property, entry.index });
    }
    return entries;
}

// Covers everything pushPerson sends: the contact's own record, the entry records, their
// identifiers and which entry is primary. The entries must come from matchEntries for the same
// person, or the identifiers would not belong to the records hashed here.
QString FolderSync::hashOf(const ABPerson& person, const QList<Entry>& entries) const
{
    QVariantList parts { folderSyncContactRecord(person) };
    for (const FolderSyncEntry& entry : folderSyncEntries(person, _manager))
        parts.append(entry.record);
    QVariantList ids;
    for (const Entry& entry : entries)
        ids.append(entry.id);
    parts.append(QVariant(ids));
    // Choosing another primary value changes no entry record, so without these flags such an edit
    // would leave the hash as it was and never be pushed.
    for (const FolderSyncEntry& entry : folderSyncEntries(person, _manager)) {
        const ABMultiValue values = person.valueForProperty(entry.property).value<ABMultiValue>();
        parts.append(values.identifierAtIndex(entry.index) == values.primaryIdentifier());
    }
    return hashOfValue(parts);
}

// People and subgroups share one member list, people first; pullGroup tells them apart again by
// the type of the record found. An empty name or list is left out of the record instead of being
// stored as an empty value.
QVariantMap FolderSync::groupRecord(const ABGroup& group) const
{
    QVariantMap record { { ISyncRecordEntityNameKey, groupName } };
    const QString name = group.valueForProperty(kABGroupNameProperty).toString();
    if (!name.isEmpty())
        record.insert(QStringLiteral("name"), name);
    QStringList members;
    for (const ABPersonRef& person : group.members())
        members.append(person->uniqueId());
    for (const ABGroupRef& subgroup : group.subgroups())
        members.append(subgroup->uniqueId());
    if (!members.isEmpty())
        record.insert(QStringLiteral("members"), members);
    return record;
}

QString FolderSync::hashOf(const ABGroup& group) const
{
    return hashOfValue(groupRecord(group));
}

// Describes the record as it is on disk now, so a changed record has to be saved before this is
// called; otherwise size and time would belong to the old file. The record must be a person or a
// group, as whatever is not a person is taken for a group.
FolderSync::Card FolderSync::cardOf(
    const std::shared_ptr<ABRecord>& record, const QList<Entry>& entries) const
{
    Card card;
    card.file = _book.fileNameOfRecord(record->uniqueId());
    const QFileInfo info(QDir(_book.folder()).filePath(card.file));
    card.size = info.size();
    card.time = info.lastModified().toUTC().toString(Qt::ISODateWithMs);
    card.entries = entries;
    if (const auto person = std::dynamic_pointer_cast<ABPerson>(record)) {
        card.hash = hashOf(*person, entries);
    } else {
        card.group = true;
        card.hash = hashOf(*std::dynamic_pointer_cast<ABGroup>(record));
    }
    return card;
}

// Returns false when no session could be had or a later phase failed. The order is fixed: the
// stored state needs the client, the push needs the state and the reloaded book, and the pull
// builds on the cards the push brought up to date.
bool FolderSync::syncOnce()
{
    FolderSyncSession run
        = FolderSyncSession::begin(_manager, FolderSyncClientIdentifier, _descriptionPath, _alertToolPath);
    _client = run.client;
    if (!run.session)
        return false;
    loadState();
    _book.reload();
    push(*run.session);
    // Contacts come first because pullEntry looks for the entry's owner among the people already
    // touched and reads the primary relationship from the contact pulled before it. Groups follow
    // them, as their members may be new people. If email addresses and contacts are enabled, the
    // order becomes contacts, groups, email addresses.
    QStringList ordered { contactName, groupName };
    for (const QString& name : run.enabledNames) {
        if (!ordered.contains(name))
            ordered.append(name);
    }
    ordered.removeIf([&](const QString& name) { return !run.session->entityNames().contains(name); });
    if (!run.preparePull(ordered))
        return false;
    pull(*run.session, ordered);
    if (!run.finish(QStringLiteral("The address-book folder's")))
        return false;
    // Only a finished session makes the map obsolete. After an earlier return it stays stored, and
    // the next loadState reads it back so that repeated adds find their cards.
    _pulled.clear();
    _client->setObject(QVariant(), pulledKey);
    return true;
}

void FolderSync::push(SyncSession& session)
{
    // The answer for contacts decides for groups and entries as well. When it is true, every card
    // goes out as an add and no deletes are sent.
    const bool all = session.shouldPushAllRecordsForEntityName(contactName);
    QSet<QString> present;
    for (const ABPersonRef& person : _book.people()) {
        present.insert(person->uniqueId());
        pushPerson(session, *person, all);
    }
    for (const ABGroupRef& group : _book.groups()) {
        // Categories have no card of their own to write back to.
        if (group->uniqueId().startsWith(QLatin1String("category:")))
            continue;
        present.insert(group->uniqueId());
        const auto known = _cards.constFind(group->uniqueId());
        const QString hash = hashOf(*group);
        // The hash of a card written by the last pull was stored after the write, so pulled
        // changes are not sent straight back.
        if (!all && known != _cards.cend() && known->hash == hash)
            continue;
        const int type = all || known == _cards.cend() ? ISyncChangeTypeAdd : ISyncChangeTypeModify;
        session.pushChange(SyncChange::changeWithType(type, group->uniqueId(),
            folderSyncChanges(groupRecord(*group), { QStringLiteral("name"), QStringLiteral("members") })));
        _cards.insert(group->uniqueId(), cardOf(group, {}));
    }
    // What is left in _cards but not in the book has been deleted since the last run. Its entries
    // are deleted before the card itself, and erase hands back the next position so the loop can
    // go on.
    for (auto it = _cards.begin(); it != _cards.end();) {
        if (present.contains(it.key())) {
            ++it;
            continue;
        }
        // A card of a file that could not be read is not gone.
        const QString path = QDir(_book.folder()).filePath(it->file);
        if (!it->file.isEmpty() && QFileInfo::exists(path) && !_book.wasReadable(it->file)) {
            logWarning(QStringLiteral("The card file %1 cannot be read; its cards are kept.").arg(path));
            ++it;
            continue;
        }
        if (!all) {
            for (const Entry& entry : it->entries)
                session.pushChange(SyncChange::changeWithType(ISyncChangeTypeDelete, entry.id, {}));
            session.pushChange(SyncChange::changeWithType(ISyncChangeTypeDelete, it.key(), {}));
        }
        it = _cards.erase(it);
    }
    saveState();
}

// Sends one person as several records: one for each multi-value entry and one for the contact,
// which names its primary entries. Nothing is sent if the hash is unchanged.
void FolderSync::pushPerson(SyncSession& session, const ABPerson& person, bool all)
{
    const auto known = _cards.constFind(person.uniqueId());
    const QList<Entry> before = known == _cards.cend() ? QList<Entry>() : known->entries;
    const QList<Entry> entries = matchEntries(person, before);
    const QString hash = hashOf(person, entries);
    if (!all && known != _cards.cend() && known->hash == hash)
        return;
    // These records and the list from matchEntries come from the same call on the same person, so
    // index i means the same value in both. The loops below rely on that.
    const QList<FolderSyncEntry> records = folderSyncEntries(person, _manager);
    QVariantMap contact = folderSyncContactRecord(person);
    QStringList relationships;
    for (int i = 0; i < records.size(); ++i) {
        const ABMultiValue values = person.valueForProperty(records[i].property).value<ABMultiValue>();
        const QString relationship = folderSyncPrimaryRelationship(records[i].property);
        if (!relationship.isEmpty() && !relationships.contains(relationship))
            relationships.append(relationship);
        // The relationship points to the identifier kept in _cards, not to the value's identifier
        // inside the card. The first match wins if a relationship is already set.
        if (values.identifierAtIndex(records[i].index) == values.primaryIdentifier()
            && !contact.contains(relationship))
            contact.insert(relationship, QStringList { entries[i].id });
    }
    // Names every primary relationship even if the card has no such value: a person without a
    // phone still passes "primary phone number" in the list below, though the contact record has
    // no value for it.
    for (const char* name : { "primary street address", "primary phone number", "primary date",
             "primary email address", "primary IM", "primary related name", "primary URL" }) {
        if (!relationships.contains(QLatin1String(name)))
            relationships.append(QString::fromLatin1(name));
    }
    // Must be worked out before the insert at the end, which may invalidate the iterator.
    const bool fresh = all || known == _cards.cend();
    // The entries first, so that the contact's relationships name records the truth has.
    for (int i = 0; i < records.size(); ++i) {
        QVariantMap record = records[i].record;
        record.insert(QStringLiteral("contact"), QStringList { person.uniqueId() });
        // Entries always go as adds with their full record, also when the truth already has them,
        // so single entries need no comparison of their own.
        session.pushChange(
            SyncChange::changeWithType(ISyncChangeTypeAdd, entries[i].id, folderSyncChanges(record)));
    }
    // Entries that lost their place in the card are deleted one by one. The old list is a copy
    // taken before _cards is changed.
    if (!all) {
        for (const Entry& old : before) {
            bool kept = false;
            for (const Entry& entry : entries)
                kept = kept || entry.id == old.id;
            if (!kept)
                session.pushChange(SyncChange::changeWithType(ISyncChangeTypeDelete, old.id, {}));
        }
    }
    QStringList cleared = folderSyncContactProperties();
    cleared.append(relationships);
    session.pushChange(SyncChange::changeWithType(fresh ? ISyncChangeTypeAdd : ISyncChangeTypeModify,
        person.uniqueId(), folderSyncChanges(contact, cleared)));
    _cards.insert(person.uniqueId(), cardOf(_book.recordForUniqueId(person.uniqueId()), entries));
}

// Changes only records in memory and answers each change as it comes; the disk is not touched
// until writeBack. The three collections are emptied first so that nothing of an earlier run is
// written again.
void FolderSync::pull(SyncSession& session, const QStringList& names)
{
    _touched.clear();
    _pulledContactRecords.clear();
    _removed.clear();
    SyncChangeEnumerator changes = session.changeEnumeratorForEntityNames(names);
    while (std::optional<SyncChange> change = changes.nextObject()) {
        const QString entity = change->recordEntityName();
        QString newIdentifier;
        bool accepted = false;
        if (entity == contactName)
            accepted = pullContact(*change, &newIdentifier);
        else if (entity == groupName)
            accepted = pullGroup(*change, &newIdentifier);
        else
            accepted = pullEntry(*change, &newIdentifier);
        // A delete is accepted even if the record was not found here, since its absence is already
        // the wanted result. Other changes that could not be applied are refused and logged.
        if (accepted || change->type() == ISyncChangeTypeDelete) {
            session.clientAcceptedChangesForRecordWithIdentifier(
                change->recordIdentifier(), {}, newIdentifier);
        } else {
            logWarning(QStringLiteral("A pulled change of the record %1 (%2) is refused.")
                           .arg(change->recordIdentifier(), entity));
            session.clientRefusedChangesForRecordWithIdentifier(change->recordIdentifier());
        }
    }
    writeBack();
}

bool FolderSync::pullContact(const SyncChange& change, QString* newIdentifier)
{
    // An add carries the truth's identifier, which the book does not know, so it is looked up
    // through _pulled. It finds a person only when an earlier, unfinished run already made the
    // card.
    auto person = std::dynamic_pointer_cast<ABPerson>(_book.recordForUniqueId(
        change.type() == ISyncChangeTypeAdd ? _pulled.value(change.recordIdentifier()).toString()
                                            : change.recordIdentifier()));
    if (change.type() == ISyncChangeTypeDelete) {
        if (!person)
            return false;
        _removed.append(person);
        // The card is removed later, in writeBack. Without this line an edit from earlier in the
        // same pull would have the card saved again after its removal.
        _touched.remove(person->uniqueId());
        return true;
    }
    if (change.type() == ISyncChangeTypeAdd && !person) {
        if (auto touched = _touched.value(_pulled.value(change.recordIdentifier()).toString()))
            person = std::dynamic_pointer_cast<ABPerson>(touched);
        if (!person)
            person = ABPerson::person();
    }
    // A person already changed in this pull takes precedence over the book's, so that several
    // changes to one person add up.
    if (const auto touched = std::dynamic_pointer_cast<ABPerson>(_touched.value(change.recordIdentifier())))
        person = touched;
    if (!person || !folderSyncApplyToPerson(change.changes(), *person))
        return false;
    _touched.insert(person->uniqueId(), person);
    // Kept for pullEntry, which needs the contact's primary relationships when the entries arrive.
    _pulledContactRecords.insert(person->uniqueId(), change.record());
    if (change.type() == ISyncChangeTypeAdd) {
        _pulled.insert(change.recordIdentifier(), person->uniqueId());
        *newIdentifier = person->uniqueId();
    }
    return true;
}

bool FolderSync::pullGroup(const SyncChange& change, QString* newIdentifier)
{
    auto group = std::dynamic_pointer_cast<ABGroup>(_touched.value(change.type() == ISyncChangeTypeAdd
            ? _pulled.value(change.recordIdentifier()).toString()
            : change.recordIdentifier()));
    if (!group)
        group = std::dynamic_pointer_cast<ABGroup>(_book.recordForUniqueId(change.type() == ISyncChangeTypeAdd
                ? _pulled.value(change.recordIdentifier()).toString()
                : change.recordIdentifier()));
    if (change.type() == ISyncChangeTypeDelete) {
        if (!group)
            return false;
        _removed.append(group);
        _touched.remove(group->uniqueId());
        return true;
    }
    if (!group && change.type() == ISyncChangeTypeAdd)
        group = ABGroup::group();
    // Groups made from categories have no card to write to, so changes to them are refused, just
    // as push leaves them out.
    if (!group || group->uniqueId().startsWith(QLatin1String("category:")))
        return false;
    for (const QVariant& entry : change.changes()) {
        const QVariantMap map = entry.toMap();
        const QString name = map.value(ISyncChangePropertyNameKey).toString();
        const bool set = map.value(ISyncChangePropertyActionKey) == ISyncChangePropertySet;
        if (name == QLatin1String("name")) {
            set ? group->setValue(map.value(ISyncChangePropertyValueKey).toString(), kABGroupNameProperty)
                : group->removeValueForProperty(kABGroupNameProperty);
        } else if (name == QLatin1String("members")) {
            // Removing a member alters the group's own list, so the loop runs over a copy. The
            // pulled list replaces the old one as a whole, and an action other than set leaves the
            // group without members.
            for (const ABPersonRef& person : std::vector<ABPersonRef>(group->members()))
                group->removeMember(person);
            for (const ABGroupRef& subgroup : std::vector<ABGroupRef>(group->subgroups()))
                group->removeSubgroup(subgroup);
            for (const QString& id :
                set ? map.value(ISyncChangePropertyValueKey).toStringList() : QStringList()) {
                // Looks among the touched records first, because a person added in this pull is
                // not in the book until writeBack. Identifiers found in neither place are skipped.
                std::shared_ptr<ABRecord> member = _touched.value(id);
                if (!member)
                    member = _book.recordForUniqueId(id);
                if (const auto person = std::dynamic_pointer_cast<ABPerson>(member))
                    group->addMember(person);
                else if (const auto subgroup = std::dynamic_pointer_cast<ABGroup>(member))
                    group->addSubgroup(subgroup);
            }
        }
    }
    _touched.insert(group->uniqueId(), group);
    if (change.type() == ISyncChangeTypeAdd) {
        _pulled.insert(change.recordIdentifier(), group->uniqueId());
        *newIdentifier = group->uniqueId();
    }
    return true;
}

// Applies one value, such as a phone number, to the multi-value property of its owner's card. The
// entry list in _cards is kept in step with the values, because an entry is found by property and
// index alone.
bool FolderSync::pullEntry(const SyncChange& change, QString* newIdentifier)
{
    const QVariantMap& record = change.record();
    // The person whose card holds the entry, and where in it.
    QString ownerId = record.value(QStringLiteral("contact")).toStringList().value(0);
    const QString entryId = change.type() == ISyncChangeTypeAdd
        ? _pulled.value(change.recordIdentifier(), change.recordIdentifier()).toString()
        : change.recordIdentifier();
    // If the record names no contact, the owner is searched for in _cards by the entry's
    // identifier.
    if (ownerId.isEmpty()) {
        for (auto it = _cards.constBegin(); it != _cards.constEnd() && ownerId.isEmpty(); ++it) {
            for (const Entry& entry : it->entries) {
                if (entry.id == entryId)
                    ownerId = it.key();
            }
        }
    }
    auto person = std::dynamic_pointer_cast<ABPerson>(_touched.value(ownerId));
    if (!person)
        person = std::dynamic_pointer_cast<ABPerson>(_book.recordForUniqueId(ownerId));
    if (!person)
        return false;
    Card& card = _cards[person->uniqueId()];
    // A card without known entries may still hold values. They get identifiers and places here, so
    // that the list matches the card before an entry is added to it.
    if (card.entries.isEmpty() && _book.recordForUniqueId(person->uniqueId()))
        card.entries = matchEntries(*person, {});
    qsizetype at = -1;
    for (qsizetype i = 0; i < card.entries.size(); ++i) {
        if (card.entries[i].id == entryId)
            at = i;
    }
    if (change.type() == ISyncChangeTypeDelete) {
        if (at < 0)
            return false;
        const Entry gone = card.entries.takeAt(at);
        ABMultiValue values = person->valueForProperty(gone.property).value<ABMultiValue>();
        values.removeValueAndLabelAtIndex(gone.index);
        values.isEmpty() ? person->removeValueForProperty(gone.property)
                         : person->setValue(QVariant::fromValue(values), gone.property);
        // Later values of the same property move up by one. If index 1 of three phones goes, the
        // entry at 2 becomes 1 and the one at 0 stays; without this the next change would hit the
        // wrong value.
        for (Entry& entry : card.entries) {
            if (entry.property == gone.property && entry.index > gone.index)
                --entry.index;
        }
        _touched.insert(person->uniqueId(), person);
        return true;
    }
    const QString property = folderSyncPropertyOfEntryRecord(record);
    if (property.isEmpty())
        return false;
    // Works on a copy of the values, so a refusal before setValue leaves the person as it was.
    ABMultiValue values = person->valueForProperty(property).value<ABMultiValue>();
    if (at >= 0 && card.entries[at].property != property)
        return false;
    const bool fresh = at < 0;
    // The count before the addition is the index of the new value: with two phones already there,
    // the third gets index 2. An empty value is added first so that new and existing entries can
    // be filled in the same way.
    int index = fresh ? values.count() : card.entries[at].index;
    if (fresh)
        values.addValue(
            property == kABAddressProperty ? QVariant(QVariantMap()) : QVariant(QString()), QString());
    if (!folderSyncApplyToEntry(record, property, values, index))
        return false;
    const QStringList primary = _pulledContactRecords.value(person->uniqueId())
                                    .value(folderSyncPrimaryRelationship(property))
                                    .toStringList();
    // The contact's record names its primary entry by the truth's identifier, so the comparison
    // uses the identifier of the change and not the local one made below.
    if (!primary.isEmpty() && primary.first() == change.recordIdentifier())
        values.setPrimaryIdentifier(values.identifierAtIndex(index));
    if (!person->setValue(QVariant::fromValue(values), property))
        return false;
    if (fresh) {
        const QString id = uuidString();
        card.entries.append({ id, property, index });
        _pulled.insert(change.recordIdentifier(), id);
        *newIdentifier = id;
    }
    _touched.insert(person->uniqueId(), person);
    return true;
}

// Puts the pull on disk in three steps: removals, then people, then groups. Each card's hash is
// taken after its save, which keeps the next push from seeing it as a local edit.
void FolderSync::writeBack()
{
    // The identifiers the cards take are on record before the cards are written.
    _client->setObject(_pulled, pulledKey);
    for (const std::shared_ptr<ABRecord>& record : _removed) {
        Error error;
        if (!_book.removeRecord(record, &error))
            logWarning(QStringLiteral("A card could not be removed: %1").arg(error.localizedDescription()));
        _cards.remove(record->uniqueId());
    }
    // People first, so that group cards name cards that exist.
    for (int pass = 0; pass < 2; ++pass) {
        for (const std::shared_ptr<ABRecord>& record : std::as_const(_touched)) {
            const auto person = std::dynamic_pointer_cast<ABPerson>(record);
            const auto group = std::dynamic_pointer_cast<ABGroup>(record);
            if ((pass == 0) != bool(person))
                continue;
            Error error;
            if (person ? !_book.save(person, &error) : !_book.save(group, &error)) {
                logWarning(
                    QStringLiteral("A card could not be written: %1").arg(error.localizedDescription()));
                // The stored hash is not renewed for a card that could not be written, and the
                // other cards are still saved.
                continue;
            }
            QList<Entry> entries = _cards.value(record->uniqueId()).entries;
            // The entries in the card's order, under their identifiers.
            if (person)
                entries = matchEntries(*person, entries);
            _cards.insert(record->uniqueId(), cardOf(record, entries));
        }
    }
    saveState();
}

} // namespace platform
