// Brings a stored subscribed calendar in line with the calendar just read
// from its feed, matching events and tasks by UID: new ones are added,
// changed ones (another version, or the same version with another summary)
// replace the stored ones, vanished ones go. One event or task without a UID
// switches its kind to a full replace. Changes are staged in the library;
// the caller saves.
#pragma once

#include "frameworks/QKDataModel/QKDMCalendar.h"

class QKLibrary;

class LWCalendarSubscribedCalendarMerge {
public:
    struct Counts {
        int added = 0;
        int replaced = 0;
        int removed = 0;
    };

    // feedFileBaseName names the calendar when the feed gives it no name.
    static Counts merge(
        QKLibrary& library, QKDMCalendar& stored, QKDMCalendar& downloaded, const QString& feedFileBaseName);
};
