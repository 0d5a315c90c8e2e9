// Loading the vCard folder and answering queries over it.
#include "platform/addressbook/ABAddressBook.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/addressbook/VCardPersonMapping.h"
#include "platform/addressbook/VCardReader.h"
#include "platform/addressbook/VCardWriter.h"
#include "platform/foundation/FileOperations.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/StandardFolders.h"
#include "platform/foundation/Uuid.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <unordered_set>

namespace platform {

// Keeps a folder of vCard files in memory as people and groups and writes changes back. `reload`
// and `refresh` pass files to `loadFile`, which fills the indexes by id, and then `buildGroups`
// links members and categories, because a group may name cards from files read later. `_files`
// holds the raw text and `_sourceOfId` the file and position of a card, so `writeCard` and
// `removeRecord` can rewrite one card among others. `_snapshot` must match the folder after a
// write, or `changedOnDisk` takes it for another program's change.
const QString ABAddressBookSettingsDomain = QStringLiteral("com.varimel.AddressBook");
const QString ABAddressBookFolderKey = QStringLiteral("ABAddressBookFolder");
const QString ABDefaultAddressCountryCodeKey = QStringLiteral("ABDefaultAddressCountryCode");
const QString ABMeUniqueIdKey = QStringLiteral("ABMeUniqueId");
const QString ABAddressBookErrorDomain = QStringLiteral("ABAddressBookErrorDomain");
const QString kABDatabaseChangedExternallyNotification
    = QStringLiteral("ABDatabaseChangedExternallyNotification");

namespace {

// A file name for a new card: the unique id with anything but letters,
// digits, '-', '_' and '.' replaced.
QString fileNameForId(const QString& uniqueId)
{
    // Distinct ids can give one name: "a:b" and "a/b" both become "a_b.vcf". `writeCard` therefore
    // checks whether the name is taken before it uses it.
    QString name;
    for (const QChar c : uniqueId)
        name.append(c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_')
                ? c
                : QChar(QLatin1Char('_')));
    return name + QStringLiteral(".vcf");
}

// The new file beside the old one, flushed, then swapped in with one rename.
bool writeAtomically(const QString& path, const QByteArray& data, Error* error)
{
    // A rename replaces a file in one step only within one file system, hence a sibling. The data
    // is synced before the swap, since a crash could otherwise leave the final name on a file
    // whose content never reached the disk.
    const QString fresh = siblingTemporaryPath(path, QStringLiteral("saving"));
    if (!writeNewFile(fresh, data, error) || !syncItem(fresh, error)) {
        removeItemAtPath(fresh);
        return false;
    }
    // Until this succeeds the file at `path` is still the old one, so a failure only has to clear
    // away the new file.
    const std::optional<QString> old = replaceItem(fresh, path, error);
    if (!old) {
        removeItemAtPath(fresh);
        return false;
    }
    if (!old->isEmpty())
        removeItemAtPath(*old);
    // The rename is an entry in the folder, which has to be synced too before the swap outlasts a
    // power loss. The result does not change the return value, as the new file is already in
    // place.
    syncFolder(QFileInfo(path).absolutePath());
    return true;
}

QString groupName(const VCard& card)
{
    // FN is preferred, and N serves when FN is absent or blank. Joining the components leaves
    // spaces where some are empty, which trimming takes off the ends. With neither property usable
    // the name is empty.
    for (const QString& name : { QStringLiteral("FN"), QStringLiteral("N") }) {
        if (const VCardProperty* property = card.property(name)) {
            const QString text = vcardComponents(property->value).join(QLatin1Char(' ')).trimmed();
            if (!text.isEmpty())
                return text;
        }
    }
    return {};
}

} // namespace

UserDefaults& ABAddressBook::settings()
{
    // Built on the first call and then shared, so `me`, `setMe` and the folder lookup work on one
    // object.
    static UserDefaults defaults(ABAddressBookSettingsDomain);
    return defaults;
}

ABAddressBook& ABAddressBook::sharedAddressBook()
{
    // The folder is looked up once, when this object is built. A later change of the folder
    // setting has no effect on it while the program runs.
    static ABAddressBook addressBook(defaultFolder());
    return addressBook;
}

QString ABAddressBook::defaultFolder()
{
    const QString configured = settings().stringForKey(ABAddressBookFolderKey);
    if (!configured.isEmpty())
        return configured;
    return QDir(applicationSupportFolder(QStringLiteral("AddressBook"))).filePath(QStringLiteral("Contacts"));
}

ABAddressBook::ABAddressBook(QString folder, qsizetype maximumCards)
    : _folder(std::move(folder))
    , _maximumCards(maximumCards)
    , _watcher(std::make_unique<QFileSystemWatcher>())
    , _changeTimer(std::make_unique<QTimer>())
{
    // Starting a running timer sets it back, so the 200 ms count from the last event. Events at 0,
    // 150 and 300 ms lead to one reading at 500 ms.
    _changeTimer->setSingleShot(true);
    _changeTimer->setInterval(200);
    // The lambdas capture `this`, which holds because the book cannot be copied and owns both
    // senders; the connections end with them.
    QObject::connect(_changeTimer.get(), &QTimer::timeout, [this] { changedOnDisk(); });
    QObject::connect(
        _watcher.get(), &QFileSystemWatcher::directoryChanged, [this] { _changeTimer->start(); });
    reload();
}

// Defined here because the header only declares QFileSystemWatcher and QTimer, and their
// unique_ptr members need the complete types to delete them.
ABAddressBook::~ABAddressBook() = default;

void ABAddressBook::watch()
{
    // QFileSystemWatcher drops a folder that is removed from disk, and a folder that does not
    // exist yet cannot be added. Calling this again after readings and writes picks the folder up
    // once it exists; if it is already watched, nothing happens.
    if (_watcher->directories().isEmpty() && QFileInfo(_folder).isDir())
        _watcher->addPath(_folder);
}

namespace {

// "*.vcf" in any case, as a folder's name filters match.
bool isCardFileName(const QString& name)
{
    return name.endsWith(QLatin1String(".vcf"), Qt::CaseInsensitive);
}

} // namespace

QList<VCard> ABAddressBook::cardsOfFile(const QString& fileName) const
{
    // An unknown file and a text that does not parse both give an empty list, so callers check a
    // stored position against the size before using it. The list includes repeated cards that
    // `loadFile` passed over, which keeps the positions in `_sourceOfId` valid.
    const auto file = _files.find(fileName);
    if (file == _files.end())
        return {};
    return readVCards(file->second.text, nullptr, nullptr).value_or(QList<VCard>());
}

void ABAddressBook::noteWrittenFile(const QString& fileName)
{
    // Only the file's own entry changes, so that writing many cards stays linear.
    const auto at = std::lower_bound(_snapshot.begin(), _snapshot.end(), fileName,
        [](const FolderFiles::Entry& entry, const QString& name) { return entry.name < name; });
    // `at` is the file's own entry or the place where it belongs, so inserting there keeps the
    // snapshot sorted, as the binary search and the walk in `refresh` need. No stamp means the
    // file is gone, as after `removeRecord` deletes it, and its entry goes too.
    const bool listed = at != _snapshot.end() && at->name == fileName;
    const std::optional<FileStamp> stamp = FolderFiles(_folder).stamp(fileName);
    if (listed && stamp)
        at->stamp = *stamp;
    else if (listed)
        _snapshot.erase(at);
    else if (stamp)
        _snapshot.insert(at, { fileName, *stamp });
    watch();
}

void ABAddressBook::changedOnDisk()
{
    const FolderFiles folder(_folder);
    const std::vector<FolderFiles::Entry> listing = folder.list(isCardFileName, FolderFiles::Stamps::Yes);
    // Names and stamps both count in this comparison. After our own write `noteWrittenFile` has
    // already stored the new stamp, so the watcher's event ends here.
    if (listing == _snapshot)
        return;
    // A refresh that gives up leaves the indexes half changed, so the full reading must follow
    // before anyone is notified.
    if (!refresh(folder, listing))
        reload();
    NotificationCenter::defaultCenter().postNotification(kABDatabaseChangedExternallyNotification, this);
}

bool ABAddressBook::refresh(const FolderFiles& folder, const std::vector<FolderFiles::Entry>& listing)
{
    // After a reading that stopped at the cap, some listed files were never loaded. A removed file
    // may make room for them, which only a full reading can find out.
    if (!_readError.isNull())
        return false;
    // Both lists are sorted by name: one walk finds the files gone, changed and new.
    QStringList toRead;
    auto before = _snapshot.cbegin();
    auto now = listing.cbegin();
    // With a, b, c before and a changed b and d now, the walk forgets a, forgets b and queues it,
    // forgets c, then queues d. Changed files must be forgotten before loading, or their own old
    // ids would count as repeats.
    while (before != _snapshot.cend() || now != listing.cend()) {
        if (now == listing.cend() || (before != _snapshot.cend() && before->name < now->name)) {
            forgetFile(before->name);
            ++before;
        } else if (before == _snapshot.cend() || now->name < before->name) {
            toRead.append(now->name);
            ++now;
        } else {
            if (*before != *now) {
                forgetFile(now->name);
                toRead.append(now->name);
            }
            ++before;
            ++now;
        }
    }
    _snapshot = listing;
    _repeatedId = false;
    // `toRead` was filled in listing order and holds only listed names, so one forward pass finds
    // each entry without running off the end. `loadFile` gets the entry's stamp to overwrite, as
    // the file may have changed since the listing.
    auto entry = _snapshot.begin();
    for (const QString& fileName : toRead) {
        while (entry->name != fileName)
            ++entry;
        // For an id found in two files, a full reading keeps the card of the file that comes first
        // by name. Here a changed a.vcf would lose to an id already known from b.vcf, so the
        // caller has to read everything again.
        if (!loadFile(folder, fileName, &entry->stamp) || _repeatedId)
            return false;
    }
    // This must come before `buildGroups`, which expects `_groups` to hold group cards only and
    // takes the order of people from `_people`.
    orderRecords();
    buildGroups();
    watch();
    return true;
}

// Drops the index entries of one file. `ids` lists only the cards accepted from this file, so an
// id it merely repeated stays with the other file. `_people` and `_groups` keep the old records
// until `orderRecords` rebuilds them.
void ABAddressBook::forgetFile(const QString& fileName)
{
    const auto file = _files.find(fileName);
    if (file == _files.end())
        return;
    for (const QString& id : file->second.ids) {
        _byId.remove(id);
        _sourceOfId.remove(id);
        _memberIdsOfGroup.remove(id);
        _categoriesOfId.remove(id);
        --_cardsRead;
    }
    _files.erase(file);
}

// Makes new record objects for the whole folder. Records that callers still hold stay alive
// through their shared pointers but are no longer those of the book.
void ABAddressBook::reload()
{
    _people.clear();
    _groups.clear();
    _byId.clear();
    _files.clear();
    _sourceOfId.clear();
    _memberIdsOfGroup.clear();
    _categoriesOfId.clear();
    _cardsRead = 0;
    _readError = Error();
    // One listing serves the reading and the snapshot; a file changed after it
    // differs from the snapshot and is read again.
    // The stamps come with the reading, a status call less for each file.
    const FolderFiles folder(_folder);
    _snapshot = folder.list(isCardFileName, FolderFiles::Stamps::No);
    // Most files hold one card: room for that many records up front.
    _byId.reserve(qsizetype(_snapshot.size()));
    _sourceOfId.reserve(qsizetype(_snapshot.size()));
    _people.reserve(_snapshot.size());
    for (auto entry = _snapshot.begin(); entry != _snapshot.end(); ++entry) {
        if (!loadFile(folder, entry->name, &entry->stamp)) {
            _readError = Error::withDescription(ABAddressBookErrorDomain, 1,
                QStringLiteral("The address book %1 holds more than %2 cards; %3 and the files after it "
                               "are not read.")
                    .arg(_folder)
                    .arg(_maximumCards)
                    .arg(entry->name));
            logWarning(_readError.localizedDescription());
            // The files left unread still get their stamps, so the snapshot describes the whole
            // folder and a later check does not report them as changed.
            for (; entry != _snapshot.end(); ++entry)
                entry->stamp = folder.stamp(entry->name).value_or(FileStamp());
            // The inner loop has moved `entry` to the end, so the outer loop must not advance it
            // again.
            break;
        }
    }
    buildGroups();
    watch();
}

// Returns false only for the cap; a file that is skipped as unreadable or empty gives true, so
// reading goes on. With a cap of 100 and 98 cards known, a file of three is refused because 3 is
// more than the 2 left. The caller must have forgotten an earlier reading of the file, since ids
// are appended to its entry.
bool ABAddressBook::loadFile(const FolderFiles& folder, const QString& fileName, FileStamp* stamp)
{
    const QString path = _folder + QLatin1Char('/') + fileName;
    Error error;
    const std::optional<QByteArray> data = folder.read(fileName, maximumCardFileSize, &error, stamp);
    if (!data) {
        *stamp = folder.stamp(fileName).value_or(FileStamp());
        logWarning(QStringLiteral("The card file %1 cannot be read and is skipped: %2")
                       .arg(path, error.localizedDescription()));
        return true;
    }
    const std::optional<QList<VCard>> cards = readVCards(*data, nullptr, &error, path);
    if (!cards) {
        logWarning(QStringLiteral("A card file cannot be read and is skipped: %1")
                       .arg(error.localizedDescription()));
        return true;
    }
    if (cards->isEmpty()) {
        logWarning(QStringLiteral("The card file %1 holds no readable card and is skipped.").arg(path));
        return true;
    }
    // A file is taken whole or not at all, so that a save into it never drops cards it holds.
    if (cards->size() > _maximumCards - _cardsRead)
        return false;
    // Files come in name order: the end is the place to insert at.
    CardFile& file = _files.try_emplace(_files.end(), fileName)->second;
    file.text = *data;
    // Made at the first card without an identifier.
    QString baseName;
    for (qsizetype i = 0; i < cards->size(); ++i) {
        const VCard& card = cards->at(i);
        QString uniqueId = vcardUniqueId(card);
        if (uniqueId.isEmpty()) {
            if (baseName.isEmpty())
                baseName = QFileInfo(fileName).completeBaseName();
            // In friends.vcf, three cards without an identifier get the ids "friends", "friends-1"
            // and "friends-2". The number is the card's position, so it does not depend on whether
            // the cards before it have identifiers.
            uniqueId = i == 0 ? baseName : QStringLiteral("%1-%2").arg(baseName).arg(i);
        }
        // The first card with an id wins. The flag tells `refresh` that the outcome depends on
        // reading order.
        if (_byId.contains(uniqueId)) {
            logWarning(QStringLiteral("The card file %1 repeats a card's identifier; the repeat is skipped.")
                           .arg(path));
            _repeatedId = true;
            continue;
        }
        ++_cardsRead;
        file.ids.append(uniqueId);
        // The position counts the repeats that were skipped. In a file with cards A, A, B, card B
        // is stored at 2 although `ids` holds only A and B.
        _sourceOfId.insert(uniqueId, { fileName, i });
        if (isGroupVCard(card)) {
            auto group = std::make_shared<ABGroup>(uniqueId);
            group->setValue(groupName(card), kABGroupNameProperty);
            _byId.insert(uniqueId, group);
            _groups.push_back(std::move(group));
            // Only the ids are kept here, since the members may be in files not read yet.
            // `buildGroups` turns them into records.
            _memberIdsOfGroup.insert(uniqueId, vcardGroupMemberIds(card));
            continue;
        }
        ABPersonRef person = personFromVCard(card, uniqueId);
        _byId.insert(uniqueId, person);
        _people.push_back(std::move(person));
        if (QStringList categories = vcardCategories(card); !categories.isEmpty())
            _categoriesOfId.insert(uniqueId, std::move(categories));
    }
    return true;
}

void ABAddressBook::orderRecords()
{
    // Refills both lists from `_files`, a map sorted by name, with the ids of a file in card
    // order. Category groups belong to no file and so drop out here.
    _people.clear();
    _groups.clear();
    _people.reserve(size_t(_cardsRead));
    for (const auto& [fileName, file] : _files) {
        for (const QString& id : file.ids) {
            std::shared_ptr<ABRecord> record = _byId.value(id);
            if (auto person = std::dynamic_pointer_cast<ABPerson>(record))
                _people.push_back(std::move(person));
            else if (auto group = std::dynamic_pointer_cast<ABGroup>(record))
                _groups.push_back(std::move(group));
        }
    }
}

// In time linear in the cards: members and subgroups are gathered once each,
// and one walk over the groups cuts every loop that the cards form. The
// groups of categories are made anew.
void ABAddressBook::buildGroups()
{
    // Category groups of an earlier build leave the index; those still named by people come back
    // below under the same kind of id. `_groups` must already be free of them, which clearing it
    // in `reload` and `orderRecords` ensures.
    for (auto it = _byId.begin(); it != _byId.end();) {
        if (it.key().startsWith(QLatin1String("category:")))
            it = _byId.erase(it);
        else
            ++it;
    }
    const size_t count = _groups.size();
    QHash<const ABGroup*, size_t> indexOf;
    indexOf.reserve(qsizetype(count));
    for (size_t i = 0; i < count; ++i)
        indexOf.insert(_groups[i].get(), i);

    // Subgroups are first gathered as positions in `_groups` and attached only after the loops are
    // cut. Groups holding each other through shared pointers would never be freed.
    std::vector<std::vector<size_t>> subgroups(count);
    for (size_t i = 0; i < count; ++i) {
        ABGroup& group = *_groups[i];
        group._members.clear();
        group._subgroups.clear();
        std::unordered_set<const ABRecord*> listed;
        for (const QString& memberId : _memberIdsOfGroup.value(group.uniqueId())) {
            const std::shared_ptr<ABRecord> member = _byId.value(memberId);
            // An id without a record is passed over but stays in `_memberIdsOfGroup`, so the
            // member appears once its card is loaded. A record listed twice keeps its first place.
            if (!member || !listed.insert(member.get()).second)
                continue;
            if (auto person = std::dynamic_pointer_cast<ABPerson>(member))
                group._members.push_back(person);
            else if (auto subgroup = std::dynamic_pointer_cast<ABGroup>(member);
                     subgroup && subgroup.get() != &group && indexOf.contains(subgroup.get()))
                subgroups[i].push_back(indexOf.value(subgroup.get()));
        }
    }
    cutGroupLoops(subgroups);
    for (size_t i = 0; i < count; ++i) {
        for (const size_t subgroup : subgroups[i])
            _groups[i]->_subgroups.push_back(_groups[subgroup]);
    }

    // Categories in the order the people first name them.
    QStringList categoryOrder;
    QHash<QString, QStringList> categoryMembers;
    for (const ABPersonRef& person : _people) {
        if (_categoriesOfId.isEmpty())
            break;
        for (const QString& category : _categoriesOfId.value(person->uniqueId())) {
            auto members = categoryMembers.find(category);
            if (members == categoryMembers.end()) {
                categoryOrder.append(category);
                members = categoryMembers.insert(category, {});
            }
            members->append(person->uniqueId());
        }
    }
    // A category that a group card of the same name already stands for adds
    // its people to that group (the last card of that name).
    QHash<QString, ABGroupRef> groupNamed;
    for (const ABGroupRef& existing : _groups)
        groupNamed.insert(existing->valueForProperty(kABGroupNameProperty).toString(), existing);
    for (const QString& category : categoryOrder) {
        ABGroupRef group = groupNamed.value(category);
        if (!group) {
            group = std::make_shared<ABGroup>(QStringLiteral("category:") + category);
            group->setValue(category, kABGroupNameProperty);
            _groups.push_back(group);
            _byId.insert(group->uniqueId(), group);
        }
        // Starts with the members the group already has, so a person who is listed in the group
        // card and also names the category is added once. It also catches a card naming one
        // category twice.
        std::unordered_set<const ABPerson*> members;
        for (const ABPersonRef& member : group->_members)
            members.insert(member.get());
        for (const QString& memberId : categoryMembers.value(category)) {
            auto person = std::dynamic_pointer_cast<ABPerson>(_byId.value(memberId));
            if (person && members.insert(person.get()).second)
                group->_members.push_back(person);
        }
    }
}

// A depth-first walk without recursion: a subgroup still open on the walk's
// path would close a loop, so that membership is left out with a warning
// naming the card that lists it.
void ABAddressBook::cutGroupLoops(std::vector<std::vector<size_t>>& subgroups) const
{
    enum class Mark : unsigned char { New, Open, Done };
    // Marks an entry to drop. Erasing it during the walk would shift the list under the position
    // kept in `path`.
    constexpr size_t cut = std::numeric_limits<size_t>::max();
    std::vector<Mark> marks(subgroups.size(), Mark::New);
    std::vector<std::pair<size_t, size_t>> path; // a group and its next subgroup to look at
    for (size_t root = 0; root < subgroups.size(); ++root) {
        if (marks[root] != Mark::New)
            continue;
        marks[root] = Mark::Open;
        path.emplace_back(root, 0);
        while (!path.empty()) {
            // Both values are copied and the position advanced before anything is pushed, because
            // `emplace_back` may move the elements of `path`.
            const size_t group = path.back().first;
            const size_t next = path.back().second++;
            if (next == subgroups[group].size()) {
                marks[group] = Mark::Done;
                path.pop_back();
                continue;
            }
            const size_t subgroup = subgroups[group][next];
            // With 0 listing 1, 1 listing 2 and 2 listing 0, the walk from 0 finds 0 still open at
            // group 2 and cuts that last link. A group marked Done is kept, so two groups may
            // share a subgroup.
            if (marks[subgroup] == Mark::Open) {
                logWarning(
                    QStringLiteral("The group card %1 lists the group “%2”, which already holds it; "
                                   "that membership is left out.")
                        .arg(QDir(_folder).filePath(_sourceOfId.value(_groups[group]->uniqueId()).first),
                            _groups[subgroup]->valueForProperty(kABGroupNameProperty).toString()));
                subgroups[group][next] = cut;
            } else if (marks[subgroup] == Mark::New) {
                marks[subgroup] = Mark::Open;
                path.emplace_back(subgroup, 0);
            }
        }
    }
    for (std::vector<size_t>& list : subgroups)
        list.erase(std::remove(list.begin(), list.end(), cut), list.end());
}

ABPersonRef ABAddressBook::me() const
{
    // The cast gives null when the stored id belongs to a group, as it does when the id is
    // unknown.
    return std::dynamic_pointer_cast<ABPerson>(_byId.value(settings().stringForKey(ABMeUniqueIdKey)));
}

void ABAddressBook::setMe(const ABPersonRef& person)
{
    if (person)
        settings().setObject(person->uniqueId(), ABMeUniqueIdKey);
    else
        settings().removeObjectForKey(ABMeUniqueIdKey);
}

std::shared_ptr<ABRecord> ABAddressBook::recordForUniqueId(const QString& uniqueId) const
{
    // Category groups are found too, under "category:" followed by their name. An unknown id gives
    // null.
    return _byId.value(uniqueId);
}

std::vector<std::shared_ptr<ABRecord>> ABAddressBook::recordsMatchingSearchElement(
    const ABSearchElementRef& search) const
{
    // Only people are tested, in the order of `_people`; groups are never among the results. A
    // null search matches nothing.
    std::vector<std::shared_ptr<ABRecord>> found;
    if (!search)
        return found;
    for (const ABPersonRef& person : _people) {
        if (search->matchesRecord(*person))
            found.push_back(person);
    }
    return found;
}

// `card` receives the card as it is stored, or an empty one for a new record, and returns what to
// write. The indexes change only after the file is in place, so a failed write leaves the book as
// it was.
bool ABAddressBook::writeCard(
    const QString& uniqueId, const std::function<VCard(const VCard&)>& card, Error* error)
{
    if (!QDir().mkpath(_folder)) {
        setError(error, posixError(errno, QStringLiteral("The folder %2 could not be made: %1"), _folder));
        return false;
    }
    const auto source = _sourceOfId.constFind(uniqueId);
    const bool isNew = source == _sourceOfId.cend();
    QString fileName;
    QList<VCard> cards;
    if (isNew) {
        fileName = fileNameForId(uniqueId);
        // `_files` knows only the files that were loaded. The check on disk also protects files
        // that were skipped or lie beyond the cap, which a new card would otherwise replace. A
        // fresh UUID then names the file.
        if (_files.count(fileName) || itemExists(QDir(_folder).filePath(fileName)))
            fileName = fileNameForId(uuidString());
        cards.append(card(VCard()));
    } else {
        fileName = source->first;
        cards = cardsOfFile(fileName);
        // The position must still lie within the parsed text; otherwise the save stops before
        // anything is written.
        if (source->second >= cards.size()) {
            setError(error,
                Error::withDescription(ABAddressBookErrorDomain, 2,
                    QStringLiteral("The card file %1 could not be read again.").arg(fileName)));
            return false;
        }
        cards[source->second] = card(cards[source->second]);
    }
    QByteArray data;
    for (const VCard& each : cards)
        data += writeVCard(each);
    if (!writeAtomically(QDir(_folder).filePath(fileName), data, error))
        return false;
    // Files come in name order: the end is the place to insert at.
    CardFile& file = _files.try_emplace(_files.end(), fileName)->second;
    // For a known file `try_emplace` returns the existing entry with its ids untouched. The text
    // must be replaced with what was written, since the next save parses it again.
    file.text = data;
    noteWrittenFile(fileName);
    if (isNew) {
        file.ids.append(uniqueId);
        _sourceOfId.insert(uniqueId, { fileName, 0 });
        ++_cardsRead;
    }
    return true;
}

bool ABAddressBook::save(const ABPersonRef& person, Error* error)
{
    if (!person)
        return false;
    // Asked before `writeCard`, which enters a new id into `_sourceOfId`; afterwards the answer
    // would always be no.
    const bool isNew = !_sourceOfId.contains(person->uniqueId());
    if (!writeCard(
            person->uniqueId(), [&](const VCard& original) { return vcardFromPerson(*person, original); },
            error))
        return false;
    // For a known id the book keeps the record object it already holds.
    if (isNew) {
        _byId.insert(person->uniqueId(), person);
        _people.push_back(person);
    }
    return true;
}

bool ABAddressBook::save(const ABGroupRef& group, Error* error)
{
    if (!group || group->uniqueId().startsWith(QLatin1String("category:")))
        return false;
    const bool isNew = !_sourceOfId.contains(group->uniqueId());
    const auto card = [&](const VCard& original) {
        // Both spellings of kind and member are listed, so properties written anew below are not
        // also copied from the original card.
        static const QSet<QString> ours { "UID", "FN", "N", "KIND", "X-ADDRESSBOOKSERVER-KIND", "MEMBER",
            "X-ADDRESSBOOKSERVER-MEMBER" };
        VCard written;
        // A new group starts from an empty card and gets version 4.0. KIND and MEMBER belong to
        // that version, so cards of other versions use the X-ADDRESSBOOKSERVER names.
        written.version = original.version.isEmpty() ? QStringLiteral("4.0") : original.version;
        const bool modern = written.version == QLatin1String("4.0");
        const auto add = [&written](const QString& name, const QString& value) {
            written.properties.append(VCardProperty { {}, name, {}, value, {} });
        };
        add(QStringLiteral("UID"), group->uniqueId());
        const QString name = group->valueForProperty(kABGroupNameProperty).toString();
        add(QStringLiteral("FN"), vcardEscape(name));
        // N has five components separated by semicolons, so a group called Friends is written as
        // "Friends;;;;". Escaping keeps a semicolon in the name from being read as a separator.
        add(QStringLiteral("N"), vcardEscape(name) + QStringLiteral(";;;;"));
        add(modern ? QStringLiteral("KIND") : QStringLiteral("X-ADDRESSBOOKSERVER-KIND"),
            QStringLiteral("group"));
        const QString member
            = modern ? QStringLiteral("MEMBER") : QStringLiteral("X-ADDRESSBOOKSERVER-MEMBER");
        for (const ABPersonRef& person : group->members())
            add(member, QStringLiteral("urn:uuid:") + person->uniqueId());
        for (const ABGroupRef& subgroup : group->subgroups())
            add(member, QStringLiteral("urn:uuid:") + subgroup->uniqueId());
        for (const VCardProperty& property : original.properties) {
            if (!ours.contains(property.name))
                written.properties.append(property);
        }
        return written;
    };
    if (!writeCard(group->uniqueId(), card, error))
        return false;
    // The same order as on the card, people before subgroups, so that the next `buildGroups` links
    // the group as it was saved.
    QStringList memberIds;
    for (const ABPersonRef& person : group->members())
        memberIds.append(person->uniqueId());
    for (const ABGroupRef& subgroup : group->subgroups())
        memberIds.append(subgroup->uniqueId());
    _memberIdsOfGroup.insert(group->uniqueId(), memberIds);
    if (isNew) {
        _byId.insert(group->uniqueId(), group);
        _groups.push_back(group);
    }
    return true;
}

bool ABAddressBook::removeRecord(const std::shared_ptr<ABRecord>& record, Error* error)
{
    if (!record)
        return false;
    const auto source = _sourceOfId.constFind(record->uniqueId());
    if (source != _sourceOfId.cend()) {
        // Both are copied because `source` is no longer valid once its entry is removed below. A
        // category group has no source and skips this block, so no file changes for it.
        const QString fileName = source->first;
        const qsizetype index = source->second;
        QList<VCard> cards = cardsOfFile(fileName);
        if (index < cards.size())
            cards.removeAt(index);
        const QString path = QDir(_folder).filePath(fileName);
        if (cards.isEmpty()) {
            if (!removeItemAtPath(path, error))
                return false;
            _files.erase(fileName);
        } else {
            QByteArray data;
            for (const VCard& each : cards)
                data += writeVCard(each);
            if (!writeAtomically(path, data, error))
                return false;
            // Files come in name order: the end is the place to insert at.
            CardFile& file = _files.try_emplace(_files.end(), fileName)->second;
            file.text = data;
            file.ids.removeOne(record->uniqueId());
        }
        _sourceOfId.remove(record->uniqueId());
        _memberIdsOfGroup.remove(record->uniqueId());
        _categoriesOfId.remove(record->uniqueId());
        --_cardsRead;
        // Cards behind the removed one move up by one. If the card at 1 of three leaves, the one
        // at 2 is now at 1 and the one at 0 stays; without this the next save would replace the
        // wrong card.
        for (auto it = _sourceOfId.begin(); it != _sourceOfId.end(); ++it) {
            if (it->first == fileName && it->second > index)
                --it->second;
        }
        noteWrittenFile(fileName);
    }
    _byId.remove(record->uniqueId());
    const auto person = std::dynamic_pointer_cast<ABPerson>(record);
    const auto group = std::dynamic_pointer_cast<ABGroup>(record);
    // At most one of the two casts succeeds, so only the matching list loses the record.
    std::erase(_people, person);
    std::erase(_groups, group);
    // This changes the group objects in memory only. Other group cards and their entries in
    // `_memberIdsOfGroup` may still name the id, which `buildGroups` passes over while it has no
    // record.
    for (const ABGroupRef& each : _groups) {
        if (person)
            each->removeMember(person);
        if (group)
            each->removeSubgroup(group);
    }
    return true;
}

QString ABAddressBook::fileNameOfRecord(const QString& uniqueId) const
{
    return _sourceOfId.value(uniqueId).first;
}

QString ABAddressBook::defaultCountryCode(const QLocale& locale)
{
    // A setting of blanks counts as unset, and " DE " gives "de". A locale without a territory
    // gives an empty string.
    const QString configured = settings().stringForKey(ABDefaultAddressCountryCodeKey).trimmed();
    if (!configured.isEmpty())
        return configured.toLower();
    if (locale.territory() == QLocale::AnyTerritory)
        return {};
    return QLocale::territoryToCode(locale.territory()).toLower();
}

} // namespace platform
