// An alarm of a note: when, whether it plays, launches or is critical. The
// note it belongs to owns it.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

#include <QDateTime>

// Keeps an alarm's settings as named properties of the base record, so the class adds no fields of
// its own and the getters only convert what the record holds. An empty value reads as an invalid
// date or as false.
class QKNoteAlarm : public QKRecord {
public:
    explicit QKNoteAlarm(QString uniqueId = {})
        : QKRecord(QStringLiteral("QKNoteAlarm"), std::move(uniqueId))
    {
    }

    QDateTime dateTime() const { return valueForProperty(QStringLiteral("dateTime")).toDateTime(); }
    void setDateTime(const QDateTime& date) { setValue(date, QStringLiteral("dateTime")); }
    bool shouldPlay() const { return valueForProperty(QStringLiteral("shouldPlay")).toBool(); }
    void setShouldPlay(bool play) { setValue(play, QStringLiteral("shouldPlay")); }
    bool shouldLaunch() const { return valueForProperty(QStringLiteral("shouldLaunch")).toBool(); }
    void setShouldLaunch(bool launch) { setValue(launch, QStringLiteral("shouldLaunch")); }
    bool isCritical() const { return valueForProperty(QStringLiteral("critical")).toBool(); }
    void setCritical(bool critical) { setValue(critical, QStringLiteral("critical")); }
    // Answers the record's owner, which QKNote::addAlarm sets by writing the note's identifier
    // into the alarm.
    QKRecordRef note() const { return owner(); }
};
