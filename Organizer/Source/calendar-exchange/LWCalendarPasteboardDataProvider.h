// The pasteboard data of calendars, calendar groups, events and tasks dragged
// or copied out of the calendar views, made when a receiver asks for a type.
// A calendar also goes as an iCalendar file, written into a folder of the
// provider's own (gone with the provider) before its path is offered.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"
#include "platform/appkit/Pasteboard.h"

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

extern const QString LWFileURLPboardType; // "CorePasteboardFlavorType 0x6675726C"

class LWCalendarPasteboardDataProvider : public platform::PasteboardOwner {
public:
    LWCalendarPasteboardDataProvider() = default;
    LWCalendarPasteboardDataProvider(const LWCalendarPasteboardDataProvider&) = delete;
    LWCalendarPasteboardDataProvider& operator=(const LWCalendarPasteboardDataProvider&) = delete;
    ~LWCalendarPasteboardDataProvider() override;

    static std::unique_ptr<LWCalendarPasteboardDataProvider> providerWithRecord(const QKRecordRef& record);
    // An event dragged in the day and week views comes with the start of the dragged occurrence.
    void addCalendarRecord(const QKRecordRef& record, const QDateTime& occurrenceStart = {});

    // Puts the data of the type on the pasteboard (the type must be declared);
    // nothing for a type it has no data for.
    void provideDataForType(platform::Pasteboard& pasteboard, const QString& type);
    // As the pasteboard's lazy owner (declareTypes with the provider).
    void pasteboardProvideDataForType(platform::Pasteboard& pasteboard, const QString& type) override
    {
        provideDataForType(pasteboard, type);
    }

    const QStringList& filePaths() const { return _filePaths; }

private:
    QString writeCalendarFile();

    QKRecordList _calendarRecords;
    QList<QDateTime> _occurrenceStarts;
    QStringList _filePaths;
    std::unique_ptr<QTemporaryDir> _folder;
};
