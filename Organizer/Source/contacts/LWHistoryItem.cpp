// Attachments block rows.
#include "Organizer/Source/contacts/LWHistoryItem.h"

#include "frameworks/QKDataModel/QKCalendarActivity.h"
#include "frameworks/QKDataModel/QKDMCalendarTask.h"
#include "frameworks/QKDataModel/QKNote.h"
#include "frameworks/QKDataModel/QKPersonFileAttachment.h"
#include "frameworks/QKDataModel/QKProperties.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QUrl>

namespace {

QString historyRecurringText()
{
    // The translation context is the block's class name, not this one, so the text must be filed
    // under that context to be found.
    return QCoreApplication::translate("LWBlockContentViewHistory", "Recurring");
}

QVariant historyNoteValue(const QKNote& note, const QString& key)
{
    const QVariantMap communication = note.communication();
    if (key == QLatin1String("title"))
        return note.title();
    if (key == QLatin1String("modified"))
        return note.modificationDate();
    if (key == QLatin1String("created"))
        return note.creationDate();
    // The icon numbers place the kinds in ranges: events from 0, tasks from 100, notes from 200,
    // files at 250 and mail from 300. Sorting by icon therefore groups rows by kind as long as the
    // added codes stay inside their gaps. A note of type 3 gives 203, and one without a type gives
    // 200.
    if (key == QLatin1String("icon"))
        return 200 + communication.value(QKNoteCommunicationTypeKey).toInt();
    // The dates and the billable time come from the communication map; a missing entry gives an
    // invalid value, which sorts as a row without one.
    if (key == QLatin1String("startdate"))
        return communication.value(QKNoteCommunicationStartDateKey);
    if (key == QLatin1String("enddate"))
        return communication.value(QKNoteCommunicationEndDateKey);
    if (key == QLatin1String("billabletime"))
        return communication.value(QKNoteCommunicationBillingTimeKey);
    return {};
}

QVariant historyActivityValue(const QKCalendarActivity& activity, bool isTask, const QString& key)
{
    const bool recurring = activity.recurrenceRule().isValid();
    if (key == QLatin1String("title"))
        return activity.summary();
    if (key == QLatin1String("modified"))
        return activity.valueForProperty(QKModificationDateProperty);
    if (key == QLatin1String("created"))
        return activity.valueForProperty(QKCreationDateProperty);
    if (key == QLatin1String("icon"))
        return (isTask ? 100 : 0) + activity.status();
    // A recurring activity answers a text instead of a date, so this column can mix both;
    // historyCompareValues counts such a pair as equal.
    if (key == QLatin1String("startdate"))
        return recurring ? QVariant(historyRecurringText()) : QVariant(activity.startDate());
    // A task has its due date in the column where an event has its end.
    if (key == QLatin1String("enddate"))
        return recurring ? QVariant(historyRecurringText())
                         : QVariant(isTask ? activity.dueDate() : activity.endDate());
    return {};
}

QVariant historyFileValue(const QKPersonFileAttachment& file, const QString& key)
{
    if (key == QLatin1String("title")) {
        // The message takes the place of the file name, so rows without a URL sort by its text.
        if (file.URL().isEmpty())
            return QCoreApplication::translate(
                "LWBlockContentViewHistory", "This file attachment is not available");
        return QFileInfo(QUrl(file.URL()).path()).fileName();
    }
    if (key == QLatin1String("modified"))
        return file.fileModificationDate();
    if (key == QLatin1String("created"))
        return file.fileCreationDate();
    if (key == QLatin1String("icon"))
        return 250;
    return {};
}

QVariant historyMailValue(const LWPrefetchedMetadataItem& mail, const QString& key)
{
    if (key == QLatin1String("title"))
        return mail.valueForAttribute(LWMailSubjectAttribute);
    if (key == QLatin1String("modified"))
        return mail.valueForAttribute(LWMailModificationDateAttribute);
    if (key == QLatin1String("created"))
        return mail.valueForAttribute(LWMailCreationDateAttribute);
    if (key == QLatin1String("icon"))
        return 300 + mail.userInfo();
    return {};
}

} // namespace

// Matches the exact class name, so a record whose class has another name gets no row. The kind
// chosen here decides which static_cast sortValueForKey makes, so a new name must go with a kind
// whose cast fits that class.
std::optional<LWHistoryItem> LWHistoryItem::itemForRecord(const QKRecordRef& record)
{
    if (!record)
        return std::nullopt;
    const QString& name = record->className();
    if (name == QLatin1String("QKNote"))
        return LWHistoryItem(Note, record, nullptr);
    if (name == QLatin1String("QKDMCalendarEvent"))
        return LWHistoryItem(Event, record, nullptr);
    if (name == QLatin1String("QKDMCalendarTask"))
        return LWHistoryItem(Task, record, nullptr);
    if (name == QLatin1String("QKPersonFileAttachment"))
        return LWHistoryItem(FileAttachment, record, nullptr);
    return std::nullopt;
}

// The pointer must not be null, because sortValueForKey dereferences it without a check. A mail
// row carries no record.
LWHistoryItem LWHistoryItem::mailItem(std::shared_ptr<LWPrefetchedMetadataItem> mail)
{
    return LWHistoryItem(Mail, nullptr, std::move(mail));
}

QVariant LWHistoryItem::sortValueForKey(const QString& key) const
{
    QVariant value;
    switch (_kind) {
    case Note:
        value = historyNoteValue(static_cast<const QKNote&>(*_record), key);
        break;
    case Event:
    case Task:
        value = historyActivityValue(static_cast<const QKCalendarActivity&>(*_record), _kind == Task, key);
        break;
    case FileAttachment:
        value = historyFileValue(static_cast<const QKPersonFileAttachment&>(*_record), key);
        break;
    case Mail:
        value = historyMailValue(*_mail, key);
        break;
    }
    // An invalid date inside a QVariant still makes the variant itself valid. Turning it into an
    // empty value lets compareHistoryItems place the row among those without a value instead of
    // comparing it as a date.
    if (value.typeId() == QMetaType::QDateTime && !value.toDateTime().isValid())
        return {};
    return value;
}

bool LWHistoryItem::operator==(const LWHistoryItem& other) const
{
    if (_kind != other._kind)
        return false;
    // Mail is compared by the content of its metadata items, the other kinds by their record
    // references. Two mail rows without an item are not equal.
    return _kind == Mail ? (_mail && other._mail && *_mail == *other._mail) : _record == other._record;
}
