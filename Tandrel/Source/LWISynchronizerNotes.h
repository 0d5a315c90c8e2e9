// The notes engine, for the notes and the keywords list: declared with the
// contract the driver relies on. It builds no changes and refuses every
// pulled one, so notes stay as they are on both sides.
#pragma once

#include "Tandrel/Source/LWISynchronizerHelper.h"
#include "frameworks/QKDataModel/QKRecord.h"

#include <optional>

class LWISynchronizerNotes : public LWISynchronizerHelper {
public:
    void clientWantsToPullTruth(platform::SyncClient&) override { }
    void clientWillPullChanges(platform::SyncClient&) override { }
    void clientDidPullChanges(platform::SyncClient&, platform::SyncSession&) override { }

    std::optional<platform::SyncChange> addChangeForNoteRecord(const QKRecordRef&) { return std::nullopt; }
    std::optional<platform::SyncChange> modifyChangeForNoteRecord(const QKRecordRef&) { return std::nullopt; }

    QString addColorChangePulledFromTruth(const platform::SyncChange&) { return {}; }
    bool modifyColorChangePulledFromTruth(const platform::SyncChange&) { return false; }
    bool deleteColorChangePulledFromTruth(const platform::SyncChange&) { return false; }
    QString addIconChangePulledFromTruth(const platform::SyncChange&) { return {}; }
    bool modifyIconChangePulledFromTruth(const platform::SyncChange&) { return false; }
    bool deleteIconChangePulledFromTruth(const platform::SyncChange&) { return false; }
    QString addFolderChangePulledFromTruth(const platform::SyncChange&) { return {}; }
    bool modifyFolderChangePulledFromTruth(const platform::SyncChange&) { return false; }
    bool deleteFolderChangePulledFromTruth(const platform::SyncChange&) { return false; }
    QString addLabelChangePulledFromTruth(const platform::SyncChange&) { return {}; }
    bool modifyLabelChangePulledFromTruth(const platform::SyncChange&) { return false; }
    bool deleteLabelChangePulledFromTruth(const platform::SyncChange&) { return false; }
    QString addFormDefinitionChangePulledFromTruth(const platform::SyncChange&) { return {}; }
    bool modifyFormDefinitionChangePulledFromTruth(const platform::SyncChange&) { return false; }
    bool deleteFormDefinitionChangePulledFromTruth(const platform::SyncChange&) { return false; }
    QString addNoteChangePulledFromTruth(const platform::SyncChange&) { return {}; }
    bool modifyNoteChangePulledFromTruth(const platform::SyncChange&) { return false; }
    bool deleteNoteChangePulledFromTruth(const platform::SyncChange&) { return false; }
    QString addAlarmChangePulledFromTruth(const platform::SyncChange&) { return {}; }
    bool modifyAlarmChangePulledFromTruth(const platform::SyncChange&) { return false; }
    bool deleteAlarmChangePulledFromTruth(const platform::SyncChange&) { return false; }
    QString addLinkedContactChangePulledFromTruth(const platform::SyncChange&) { return {}; }
    bool deleteLinkedContactChangePulledFromTruth(const platform::SyncChange&) { return false; }
    QString addLinkedTaskChangePulledFromTruth(const platform::SyncChange&) { return {}; }
    bool deleteLinkedTaskChangePulledFromTruth(const platform::SyncChange&) { return false; }
    QString addSmartFolderRuleChangePulledFromTruth(const platform::SyncChange&) { return {}; }
    bool modifySmartFolderRuleChangePulledFromTruth(const platform::SyncChange&) { return false; }
    bool deleteSmartFolderRuleChangePulledFromTruth(const platform::SyncChange&) { return false; }
    QString addKeywordChangePulledFromTruth(const platform::SyncChange&) { return {}; }
    bool modifyKeywordChangePulledFromTruth(const platform::SyncChange&) { return false; }
    bool deleteKeywordChangePulledFromTruth(const platform::SyncChange&) { return false; }
};
