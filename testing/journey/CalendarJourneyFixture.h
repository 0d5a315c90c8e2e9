// Journeys through Daymora's calendars: the local library they start from,
// and Chimewell, which Daymora starts for alarms, quit after each journey.
#pragma once

#include "testing/journey/JourneyFixture.h"

#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKDMCalendarEvent.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace journey {

class CalendarJourneyFixture : public JourneyFixture {
protected:
    void TearDown() override
    {
        JourneyFixture::TearDown();
        quitProcesses(QStringLiteral("Chimewell"));
    }

    // The local calendar library, in a folder only its user may enter.
    static std::unique_ptr<QKLibrary> openLocalLibrary()
    {
        const QString folder = QFileInfo(QKLibraryManager::localLibraryPath()).absolutePath();
        EXPECT_TRUE(QDir().mkpath(folder));
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        auto library = std::make_unique<QKLibrary>(
            QKLibraryManager::localLibraryPath(), QStringLiteral("Local"), QKCalendarsModelMask);
        platform::Error error;
        EXPECT_TRUE(library->connectWithError(&error)) << error.localizedDescription().toStdString();
        return library;
    }

    // A calendar of the local library, after those saved before it; given a
    // summary, it holds one event of that name today from noon to one.
    static void saveCalendar(const QString& title, const QString& todaysEvent = {})
    {
        const std::unique_ptr<QKLibrary> library = openLocalLibrary();
        auto calendar = std::make_shared<QKDMCalendar>();
        calendar->setTitle(title);
        ASSERT_TRUE(library->addRecord(calendar));
        if (!todaysEvent.isEmpty()) {
            auto event = std::make_shared<QKDMCalendarEvent>();
            event->setSummary(todaysEvent);
            const QDateTime start(QDate::currentDate(), QTime(12, 0));
            event->setStartDate(start);
            event->setEndDate(start.addSecs(3600));
            calendar->addEvent(event);
            ASSERT_TRUE(library->addRecordAndChildren(event));
        }
        ASSERT_TRUE(library->save());
    }

    // The calendar "Home" with the event "Piano lesson" today at noon.
    static void saveTodaysEvent() { saveCalendar(QStringLiteral("Home"), QStringLiteral("Piano lesson")); }
};

} // namespace journey
