// The program's agenda and alarm-window factories.
#include "Chimewell/Source/shell/LWServiceAgendaFactory.h"

#include "Chimewell/Source/alarms/LWCalendarAlarmManager.h"
#include "Chimewell/Source/ui/LWCalendarAlarmDisplayWindowController.h"
#include "Chimewell/Source/ui/LWDesktopActivityWindowController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/SystemClockNotices.h"

namespace {

// The windows' agenda controller under the shell's interface; it follows the
// clock and zone notices so that its day headings move with them.
class AgendaAdapter final : public LWDesktopAgenda {
public:
    explicit AgendaAdapter(const QString& nibName)
        : _controller(nibName)
    {
        platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
        for (const QString& name : { platform::SystemClockDidChangeNotification,
                 platform::SystemTimeZoneDidChangeNotification })
            center.addObserver(this, name, nullptr,
                [this](const platform::Notification&) { _controller.timeZoneOrSystemClockChanged(); });
        platform::startSystemClockNotices();
    }
    ~AgendaAdapter() override { platform::NotificationCenter::defaultCenter().removeObserver(this); }

    bool hasHeader() override { return _controller.hasHeader(); }
    QRectF windowFrame() override { return _controller.windowFrame(); }
    void setWindowFrame(const QRectF& frame, bool animate) override { _controller.setWindowFrame(frame, animate); }
    void setBackgroundColor(const platform::ColorRef& color) override { _controller.setBackgroundColor(color); }
    void setForegroundTextColor(const platform::ColorRef& color) override { _controller.setForegroundTextColor(color); }
    void setForegroundTextFont(const QFont& font) override { _controller.setForegroundTextFont(font); }
    void setShouldDisplayEvents(bool display) override { _controller.setShouldDisplayEvents(display); }
    void setShouldDisplayTasks(bool display) override { _controller.setShouldDisplayTasks(display); }
    void setShowsLocationWithEvents(bool shows) override { _controller.setShowsLocationWithEvents(shows); }
    void setIgnoresIdleDays(bool ignores) override { _controller.setIgnoresIdleDays(ignores); }
    bool setStartDaysAwayFromTodaysDate(qint64 days) override { return _controller.setStartDaysAwayFromTodaysDate(days); }
    bool setEndDaysAwayFromTodaysDate(qint64 days) override { return _controller.setEndDaysAwayFromTodaysDate(days); }
    void setGrowDirection(int direction) override { _controller.setGrowDirection(direction); }
    void reloadData() override { _controller.reloadData(); }
    void showWindow() override { _controller.showWindow(); }
    void close() override { _controller.close(); }

private:
    LWDesktopActivityWindowController _controller;
};

} // namespace

LWDesktopAgendaFactory lwServiceAgendaFactory()
{
    return [](const QString& nibName) -> std::unique_ptr<LWDesktopAgenda> {
        return std::make_unique<AgendaAdapter>(nibName);
    };
}

void lwInstallAlarmWindowFactory()
{
    LWCalendarAlarmManager::setDisplayAlarmControllerFactory(
        [] { return std::make_unique<LWCalendarAlarmDisplayWindowController>(); });
}
