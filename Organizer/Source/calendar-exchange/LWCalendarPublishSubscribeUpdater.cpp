// The publish-and-subscribe updater.
#include "Organizer/Source/calendar-exchange/LWCalendarPublishSubscribeUpdater.h"

LWCalendarPublishSubscribeUpdater& LWCalendarPublishSubscribeUpdater::sharedUpdater()
{
    static LWCalendarPublishSubscribeUpdater updater;
    return updater;
}
