// Keeps subscribed calendars up to date and publishes changed ones. This
// build has no calendar exchange: the updater exists and does nothing.
#pragma once

class LWCalendarPublishSubscribeUpdater {
public:
    static LWCalendarPublishSubscribeUpdater& sharedUpdater();

private:
    LWCalendarPublishSubscribeUpdater() = default;
};
