// Deleting and duplicating events and tasks: the confirmation texts, the
// removal of whole records, the removal of occurrences of a series (only
// this one, it and all later ones, all) and duplicates with progress.
#pragma once

#include "frameworks/QKDataModel/QKCalendarActivity.h"

#include <QPointer>
#include <QWidget>

class LWActivityDeleter {
public:
    // How much of a series goes: the rows of the recurring-delete sheet.
    enum Reach { OnlyThisOccurrence = 0, ThisAndFutureOccurrences = 1, AllOccurrences = 2 };

    explicit LWActivityDeleter(QWidget* window);

    // The question before records go: events and tasks counted, the summary
    // of the first row for a single one.
    static QString confirmationMessage(int events, int tasks, const QString& firstSummary);
    // Removes the records (detached occurrences with their series' exception)
    // and saves each library once; YES when every save succeeded.
    bool deleteRecords(const QKRecordList& records);
    // The occurrence is the one chosen (an occurrence copy or a detached
    // occurrence); its series is the stored record of its id.
    bool deleteOccurrence(const QKCalendarActivityRef& occurrence, Reach reach);
    // Saved duplicates in order; ten or more show progress on the window.
    QKRecordList duplicateRecords(const QKRecordList& records);

private:
    bool saveLibraries(const QList<QKLibrary*>& libraries);

    QPointer<QWidget> _window;
};
