// Components of a new calendar.
#include "Organizer/Source/calendar/LWCalendarComponentChoice.h"

#include "frameworks/QKDataModel/QKLibrary.h"
#include "platform/appkit/Alert.h"

LWCalendarComponentChoice::Decision LWCalendarComponentChoice::decide(const QKLibrary& library)
{
    // Both fields start at their defaults, so each path below sets either a question or a mask,
    // not both.
    Decision decision;
    if (!library.knowsAllowedCalendarComponents()) {
        decision.question = EventsTasksOrBoth;
        return decision;
    }
    const bool events = library.allowsCalendarComponentsMask(1);
    const bool tasks = library.allowsCalendarComponentsMask(2);
    // The mask for both goes first, since allowing 1 and 2 does not mean allowing 3. With 1 and 2
    // allowed but not 3, each single branch fails on the other flag and the user is asked.
    if (library.allowsCalendarComponentsMask(3))
        decision.mask = library.mostPermissiveSupportedCalendarComponentsSetIncludingAtLeast(3);
    else if (events && !tasks)
        decision.mask = library.mostPermissiveSupportedCalendarComponentsSetIncludingAtLeast(1);
    else if (tasks && !events)
        decision.mask = library.mostPermissiveSupportedCalendarComponentsSetIncludingAtLeast(2);
    else
        decision.question = EventsOrTasks;
    return decision;
}

int LWCalendarComponentChoice::maskForAnswer(const QKLibrary& library, Question question, int answer)
{
    if (question == EventsOrTasks) {
        // The chosen bit is only the minimum here: the library may return a wider mask that
        // contains it.
        if (answer == 1)
            return library.mostPermissiveSupportedCalendarComponentsSetIncludingAtLeast(1);
        if (answer == -1)
            return library.mostPermissiveSupportedCalendarComponentsSetIncludingAtLeast(2);
        return 0;
    }
    // The answers 1, 0 and -1 give the masks 1, 2 and 3 directly, because this question arises
    // only when the library cannot tell what it allows.
    if (question == EventsTasksOrBoth)
        return answer == 1 ? 1 : answer == 0 ? 2 : answer == -1 ? 3 : 0;
    return 0;
}

// The result only has a meaning together with the question: 1001 becomes 0, which is Cancel for
// EventsOrTasks but Tasks for EventsTasksOrBoth.
int LWCalendarComponentChoice::answerForAlertCode(qint64 code)
{
    switch (code) {
    case platform::AlertFirstButtonReturn:
        return 1;
    case platform::AlertSecondButtonReturn:
        return 0;
    case platform::AlertThirdButtonReturn:
        return -1;
    default:
        return 0;
    }
}
