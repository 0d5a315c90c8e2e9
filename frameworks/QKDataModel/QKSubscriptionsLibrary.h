// The library of subscribed calendars, kept in a file of its own beside the
// local library; read-only calendars only.
#pragma once

#include "frameworks/QKDataModel/QKLibrary.h"

class QKSubscriptionsLibrary : public QKLibrary {
    Q_OBJECT
public:
    explicit QKSubscriptionsLibrary(QString path, QObject* parent = nullptr)
        : QKLibrary(std::move(path), QStringLiteral("Subscriptions"), QKCalendarsModelMask, parent)
    {
    }

    int userAccessLevelForContacts() const override { return 0; }
    int userAccessLevelForCalendar(const QKRecordRef&) const override { return 0; }
};
