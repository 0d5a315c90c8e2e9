// A search over the events or tasks of given libraries. A started query
// reports on the next pass of the event loop, by its kind's did-update and
// then did-finish notification (object: the session); a session destroyed
// before then reports nothing.
#pragma once

#include "frameworks/QKDataModel/QKSearchCriteria.h"

class QKLibrary;

extern const QString QKCalendarSearchSessionDidFinishNotification;
extern const QString QKCalendarSearchSessionEventsDidUpdateNotification;
extern const QString QKCalendarSearchSessionEventsDidFinishNotification;
extern const QString QKCalendarSearchSessionTasksDidUpdateNotification;
extern const QString QKCalendarSearchSessionTasksDidFinishNotification;

class QKCalendarSearchSession {
public:
    explicit QKCalendarSearchSession(int logic = QKSearchLogicAll)
        : _logic(logic)
    {
    }
    static std::shared_ptr<QKCalendarSearchSession> searchSessionWithLogic(
        int logic, int criteria, int operatorType, const QString& item);

    void addCriteria(int criteria, int operatorType, const QString& item);
    void setLibrariesForInternalSearch(const QList<QKLibrary*>& libraries) { _libraries = libraries; }
    void startInternalEventQuery();
    void startInternalTaskQuery();
    ~QKCalendarSearchSession() { *_alive = false; }
    QKCalendarSearchSession(const QKCalendarSearchSession&) = delete;
    QKCalendarSearchSession& operator=(const QKCalendarSearchSession&) = delete;
    // True from a start until its notifications have been posted.
    bool isQuerying() const { return _pending > 0; }
    int logic() const { return _logic; }
    const QList<QKSearchCriterion>& criteria() const { return _criteria; }
    const QKRecordList& eventResults() const { return _events; }
    const QKRecordList& taskResults() const { return _tasks; }

private:
    QKRecordList run(bool events) const;
    void reportOnNextPass(const QString& didUpdate, const QString& didFinish);

    int _logic;
    QList<QKSearchCriterion> _criteria;
    QList<QKLibrary*> _libraries;
    QKRecordList _events;
    QKRecordList _tasks;
    int _pending = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
