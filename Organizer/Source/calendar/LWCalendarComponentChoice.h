// Which components (1 events, 2 tasks, 3 both) a new calendar of a library
// holds, and when the user has to be asked first.
#pragma once

#include <QtGlobal>

class QKLibrary;

class LWCalendarComponentChoice {
public:
    enum Question {
        NoQuestion,
        // The library takes events or tasks, not both: Events, Cancel, Tasks.
        EventsOrTasks,
        // The library did not tell: Events, Tasks, Both.
        EventsTasksOrBoth,
    };
    struct Decision {
        Question question = NoQuestion;
        int mask = 0; // when no question
    };

    static Decision decide(const QKLibrary& library);
    // The mask for the answer to the question (1 default, 0 alternate, -1
    // other button); 0 for Cancel.
    static int maskForAnswer(const QKLibrary& library, Question question, int answer);
    // The alert's 1000, 1001, 1002 as 1, 0, -1.
    static int answerForAlertCode(qint64 code);
};
