// A search over the events or tasks of given libraries; reports by
// QKCalendarSearchSessionDidFinishNotification (object: the session).
#pragma once

#include "frameworks/QKDataModel/QKSearchCriteria.h"

class QKLibrary;

extern const QString QKCalendarSearchSessionDidFinishNotification;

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
    bool isQuerying() const { return false; }
    int logic() const { return _logic; }
    const QList<QKSearchCriterion>& criteria() const { return _criteria; }
    const QKRecordList& eventResults() const { return _events; }
    const QKRecordList& taskResults() const { return _tasks; }

private:
    QKRecordList run(bool events) const;

    int _logic;
    QList<QKSearchCriterion> _criteria;
    QList<QKLibrary*> _libraries;
    QKRecordList _events;
    QKRecordList _tasks;
};
