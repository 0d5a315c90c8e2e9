// A fresh library file per test, with helpers to put a calendar into it from
// iCalendar text and to describe a calendar as lines of text.
#pragma once

#include "frameworks/QKDataModel/QKCalendarActivity.h"
#include "frameworks/QKDataModel/QKCalendarImporter.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKProperties.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

// Test base whose SetUp opens an empty library in a temporary folder. A failed ASSERT in
// openLibrary leaves only that function: googletest then skips the test body, but a derived SetUp
// that called this one still runs on.
class ExchangeTestLibrary : public ::testing::Test {
protected:
    void SetUp() override { openLibrary(QStringLiteral("Library.qkdb")); }

    // The new library is built before the assignment destroys the one held so far. A second file
    // name gives a second library in the same folder.
    void openLibrary(const QString& fileName)
    {
        ASSERT_TRUE(folder.isValid());
        library = std::make_unique<QKLibrary>(folder.filePath(fileName), QStringLiteral("Test"), 7);
        platform::Error error;
        ASSERT_TRUE(library->connectWithError(&error)) << error.localizedDescription().toStdString();
    }

    // Only the first calendar in the text is stored. The mask is used twice, to filter the parse
    // and as the calendar's own stored setting. Text without a calendar records a failure and
    // returns null, since ASSERT cannot be used in a function that returns a value.
    QKDMCalendarRef addSubscribedCalendar(const QByteArray& ics, const QString& url, int mask = 0)
    {
        const QList<QKDMCalendarRef> calendars = qkCalendarsWithVCalString(ics, mask);
        EXPECT_FALSE(calendars.isEmpty());
        if (calendars.isEmpty())
            return nullptr;
        const QKDMCalendarRef calendar = calendars.first();
        calendar->setPublishSubscribeStatus(QKDMCalendar::Subscribed);
        calendar->setPublishSubscribeURL(url);
        calendar->setPublishSubscribeExcludeMask(mask);
        calendar->setReadOnly(true);
        library->addRecordAndChildren(calendar);
        platform::Error error;
        EXPECT_TRUE(library->save(&error)) << error.localizedDescription().toStdString();
        return fresh(calendar->uniqueId());
    }

    // Null when the id is unknown or belongs to a record that is not a calendar.
    QKDMCalendarRef fresh(const QString& uniqueId)
    {
        return std::dynamic_pointer_cast<QKDMCalendar>(library->recordWithUniqueId(uniqueId));
    }

    // "title: …", "notes: …", then one sorted line per event and task.
    static QString describe(const QKDMCalendar& calendar)
    {
        QStringList lines;
        auto line = [](const QString& kind, const QKRecordRef& record) {
            const auto* activity = dynamic_cast<const QKCalendarActivity*>(record.get());
            QString uid = record->valueForProperty(QKDMCalendarVCalUIDProperty).toString();
            // A generated UID is shown as "-", so expected texts need not contain an id the test
            // did not choose.
            if (uid == record->uniqueId() || record->valueForProperty(QKVCalGeneratedUIDKey).toBool())
                uid = QStringLiteral("-");
            const QVariant version = record->valueForProperty(QKCalendarSequenceProperty);
            const QDateTime start = activity ? activity->startDate() : QDateTime();
            // One arg() call fills all five places at once, so a summary that itself contains "%4"
            // stays as it is.
            return QStringLiteral("%1 %2 | %3 | %4 | %5")
                .arg(kind, uid, activity ? activity->summary() : QString(),
                    version.isValid() ? version.toString() : QStringLiteral("-"),
                    start.isValid() ? start.toUTC().toString(Qt::ISODate) : QStringLiteral("-"));
        };
        for (const QKRecordRef& event : calendar.events())
            lines.append(line(QStringLiteral("event"), event));
        for (const QKRecordRef& task : calendar.tasks())
            lines.append(line(QStringLiteral("task"), task));
        // Sorting makes the text independent of record order. It has to come before the two
        // prepends, which put the notes and then the title on top.
        std::sort(lines.begin(), lines.end());
        lines.prepend(QStringLiteral("notes: ") + calendar.notes());
        lines.prepend(QStringLiteral("title: ") + calendar.title());
        return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
    }

    // Declared before the library so that it is destroyed after it: the library goes first, then
    // the folder with its file.
    QTemporaryDir folder;
    std::unique_ptr<QKLibrary> library;
};
