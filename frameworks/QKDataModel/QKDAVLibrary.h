// A library on a calendar and contacts server. Server access is not part of
// this build: connecting always fails with an error.
#pragma once

#include "frameworks/QKDataModel/QKLibrary.h"

class QKDAVLibrary : public QKLibrary {
    Q_OBJECT
public:
    QKDAVLibrary(QString serverAddress, QString name, QObject* parent = nullptr)
        : QKLibrary(
            std::move(serverAddress), std::move(name), QKContactsModelMask | QKCalendarsModelMask, parent)
    {
    }

    bool connectWithError(platform::Error* error) override;
    bool modelSupportsCalendarGroups() const override { return false; }
};
