/*
 * Sends a person and an event through pasteboard bytes and reads them back as new records with the
 * same values. It then gives the reader an archive built by hand and bytes that are no archive, to
 * show what is filtered out and when an error is set.
 */
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModel/QKRecordPasteboard.h"
#include "platform/foundation/Archive.h"

#include <QTimeZone>

#include <gtest/gtest.h>

TEST(RecordPasteboard, RecordsTravelAsNewCopiesOfKnownClassesOnly)
{
    auto person = std::make_shared<QKPerson>();
    person->setValue(QStringLiteral("Ada"), QKFirstNameProperty);
    QKMultiValue phones;
    // The identifier is kept to show below that the copied phone number gets a new one, just as
    // the copied person does.
    const QString id = phones.addValue(QStringLiteral("555"), QKLabelWork);
    person->setValue(QVariant::fromValue(phones), QKPhoneNumbersProperty);
    auto event = std::make_shared<QKDMCalendarEvent>();
    event->setStartDate(QDateTime(QDate(2026, 1, 1), QTime(9, 0), QTimeZone("Europe/Berlin")));
    const QKRecordList read = qkRecordsWithPasteboardData(qkPasteboardDataWithRecords({ person, event }));
    ASSERT_EQ(read.size(), 2);
    EXPECT_NE(read[0]->uniqueId(), person->uniqueId());
    EXPECT_EQ(read[0]->valueForProperty(QKFirstNameProperty).toString(), "Ada");
    const QKMultiValue copied = read[0]->valueForProperty(QKPhoneNumbersProperty).value<QKMultiValue>();
    EXPECT_EQ(copied.valueAtIndex(0).toString(), "555");
    EXPECT_NE(copied.identifierAtIndex(0), id);
    EXPECT_EQ(qkRecordCast<QKDMCalendarEvent>(read[1])->startDate(), event->startDate());
    EXPECT_EQ(qkRecordCast<QKDMCalendarEvent>(read[1])->startDate().timeZone().id(), "Europe/Berlin");

    // Same layout as real pasteboard data, with entries the reader must not take over. The
    // QKLibrary entry is dropped whole. The QKPerson entry survives, but without the number given
    // as its first name and without the key it does not know.
    const QVariantList forged { QVariantMap { { "class", "QKLibrary" }, { "values", QVariantMap() } },
        QVariantMap { { "class", "QKPerson" },
            { "values", QVariantMap { { "firstName", 42 }, { "evil", QByteArray("x") } } } } };
    const QKRecordList filtered = qkRecordsWithPasteboardData(
        platform::archivedDataWithRootObject(forged, platform::ArchiveKind::Keyed));
    ASSERT_EQ(filtered.size(), 1);
    EXPECT_FALSE(filtered[0]->valueForProperty(QKFirstNameProperty).isValid());
    EXPECT_FALSE(filtered[0]->valueForProperty(QStringLiteral("evil")).isValid());
    platform::Error error;
    EXPECT_TRUE(qkRecordsWithPasteboardData("not an archive", &error).isEmpty());
    EXPECT_FALSE(error.isNull());
}
