// The publish-and-subscribe updater.
#include "Organizer/Source/calendar/LWCalendarPublishSubscribeUpdater.h"

// The one updater is built at the first call and lasts until the program ends.
LWCalendarPublishSubscribeUpdater& LWCalendarPublishSubscribeUpdater::sharedUpdater()
{
    static LWCalendarPublishSubscribeUpdater updater;
    return updater;
}
