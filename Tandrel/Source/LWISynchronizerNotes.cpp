// The notes engine's shell: the size settings, the choice of the change
// builder, the record lookups through the caches and the write-back. The push
// is in LWISynchronizerNotesPush.cpp, the pull in LWISynchronizerNotesPull.cpp.
#include "Tandrel/Source/LWISynchronizerNotes.h"

#include "Tandrel/Source/LWDebugLogging.h"
#include "frameworks/QKDataModel/QKFormDefinition.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKNote.h"
#include "frameworks/QKDataModel/QKNoteAlarm.h"
#include "frameworks/QKDataModel/QKNoteColor.h"
#include "frameworks/QKDataModel/QKNoteFolder.h"
#include "frameworks/QKDataModel/QKNoteIcon.h"
#include "frameworks/QKDataModel/QKNoteKeyword.h"
#include "frameworks/QKDataModel/QKNoteLabel.h"
#include "frameworks/QKDataModel/QKNoteSmartFolderRule.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/sync/SyncException.h"
#include "platform/sync/SyncSession.h"

namespace {

// Settles at construction where pulled records will be written and from what size a note counts as
// large, then answers record lookups from the caches before the library. Pulled records stay in
// _caches until clientDidPullChanges hands them to _store, so a lookup during a pull has to go
// through getRecordWithUniqueID to see them.
const QString EnableNoteSizeThresholdKey = QStringLiteral("EnableNoteSizeThreshold");
const QString NoteSizeThresholdInBytesKey = QStringLiteral("NoteSizeThresholdInBytes");
constexpr quint64 defaultNoteSizeThreshold = 5242880; // 0x500000
constexpr quint64 smallestNoteSizeThreshold = 1048576; // 0x100000

} // namespace

LWISynchronizerNotes::LWISynchronizerNotes(
    QKLibrary* library, platform::UserDefaults& settings, Driver driver)
    : _library(library)
    , _settings(settings)
    , _driver(std::move(driver))
{
    // _store only borrows the object _libraryStore owns. With a null library it stays null, and
    // the write-back returns at once unless setRecordStore supplies a store.
    if (_library) {
        _libraryStore = std::make_unique<LWNotesLibraryStore>(*_library);
        _store = _libraryStore.get();
    }
    // Testing for a stored value first keeps a saved false apart from a missing setting, which
    // becomes true and is saved.
    if (!_settings.objectForKey(EnableNoteSizeThresholdKey).isValid()) {
        _noteSizeThresholdEnabled = true;
        _settings.setBool(true, EnableNoteSizeThresholdKey);
    } else {
        _noteSizeThresholdEnabled = _settings.boolForKey(EnableNoteSizeThresholdKey);
    }
    const QVariant threshold = _settings.objectForKey(NoteSizeThresholdInBytesKey);
    const quint64 value
        = threshold.isValid() ? quint64(_settings.integerForKey(NoteSizeThresholdInBytesKey)) : 0;
    // A missing setting arrives here as 0 and takes the same path as one that is too small:
    // 1048575 is replaced by 5242880 and saved, while 1048576 is kept.
    if (value < smallestNoteSizeThreshold) {
        _noteSizeThresholdInBytes = defaultNoteSizeThreshold;
        _settings.setInteger(qint64(defaultNoteSizeThreshold), NoteSizeThresholdInBytesKey);
    } else {
        _noteSizeThresholdInBytes = value;
    }
}

LWISynchronizerNotes::~LWISynchronizerNotes() = default;

std::optional<platform::SyncChange> LWISynchronizerNotes::addChangeForNoteRecord(const QKRecordRef& record)
{
    return changeForRecord(record, platform::ISyncChangeTypeAdd);
}

std::optional<platform::SyncChange> LWISynchronizerNotes::modifyChangeForNoteRecord(const QKRecordRef& record)
{
    return changeForRecord(record, platform::ISyncChangeTypeModify);
}

QKRecordRef LWISynchronizerNotes::getRecordWithUniqueID(const QString& uniqueId, bool shouldCache)
{
    if (uniqueId.isEmpty())
        return nullptr;
    bool deleted = false;
    if (QKRecordRef record = _caches.find(uniqueId, &deleted))
        return record;
    // The library may still hold a record that this pull has marked as deleted, so the search must
    // stop here or the record would come back.
    if (deleted || !_library)
        return nullptr;
    QKRecordRef record = _library->recordWithUniqueId(uniqueId);
    if (record && shouldCache)
        _caches.addExistingRecord(record);
    return record;
}

bool LWISynchronizerNotes::keepsNoteDuringReplaceAll(const QKRecordRef& record) const
{
    const auto note = qkRecordCast<QKNote>(record);
    // The comparison is strict: at a threshold of 5242880 a note of exactly that size is not kept,
    // one of 5242881 is. Records of other kinds fail the cast and give false.
    return note && _noteSizeThresholdEnabled && quint64(note->contentsSize()) > _noteSizeThresholdInBytes
        && !_largeNotesTakenBack.contains(note->uniqueId());
}

void LWISynchronizerNotes::clientDidPullChanges(platform::SyncClient&, platform::SyncSession& session)
{
    writeBackPulledRecords([&session] { session.ping(); });
}

void LWISynchronizerNotes::writeBackPulledRecords(const std::function<void()>& ping)
{
    if (!_store)
        return;
    _caches.writeBack(*_store, ping, [this](const QString& message, bool refresh) {
        logUnconditionally(message);
        if (refresh) {
            // The flag is stored and synchronized only when the cache asks for a refresh; other
            // messages are just logged.
            _settings.setBool(true, QStringLiteral("DoRefreshSyncOfNotes"));
            _settings.synchronize();
        }
    });
    // A store set through setRecordStore can exist without a library, and then there is nothing to
    // stock.
    if (!_library)
        return;
    // These checks follow the write-back so that they count the pulled records; earlier, defaults
    // could be added beside records about to arrive. Each kind is tested separately.
    if (_library->noteIcons().isEmpty())
        _library->addDefaultFolderIconsWithError(nullptr);
    if (_library->noteColors().isEmpty())
        _library->addDefaultColorsWithError(nullptr);
    if (_library->folders().isEmpty())
        _library->addDefaultFoldersWithError(nullptr);
}
