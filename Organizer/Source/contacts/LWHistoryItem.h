// One row of the attachments block: a note, an event, a task, a file
// attachment or a mail, and the value it sorts by for each column.
#pragma once

#include "Organizer/Source/contacts/LWPrefetchedMetadataItem.h"
#include "frameworks/QKDataModel/QKRecord.h"

#include <QVariant>

#include <memory>

class LWHistoryItem {
public:
    enum Kind { Note, Event, Task, FileAttachment, Mail };

    // None for a record of another class.
    static std::optional<LWHistoryItem> itemForRecord(const QKRecordRef& record);
    static LWHistoryItem mailItem(std::shared_ptr<LWPrefetchedMetadataItem> mail);

    Kind kind() const { return _kind; }
    const QKRecordRef& record() const { return _record; }
    const std::shared_ptr<LWPrefetchedMetadataItem>& mail() const { return _mail; }
    // The column's value: text, a date or a number; none when the row has none.
    QVariant sortValueForKey(const QString& key) const;
    bool operator==(const LWHistoryItem& other) const;

private:
    LWHistoryItem(Kind kind, QKRecordRef record, std::shared_ptr<LWPrefetchedMetadataItem> mail)
        : _kind(kind)
        , _record(std::move(record))
        , _mail(std::move(mail))
    {
    }

    Kind _kind;
    QKRecordRef _record;
    std::shared_ptr<LWPrefetchedMetadataItem> _mail;
};
