// A search over the contacts of one library, optionally within a group.
// Runs on the main thread; posts QKContactSearchSessionDidUpdateNotification
// and QKContactSearchSessionDidFinishNotification (object: the session).
#pragma once

#include "frameworks/QKDataModel/QKGroup.h"
#include "frameworks/QKDataModel/QKSearchCriteria.h"

class QKLibrary;

extern const QString QKContactSearchSessionDidUpdateNotification;
extern const QString QKContactSearchSessionDidFinishNotification;

class QKContactSearchSession {
public:
    explicit QKContactSearchSession(int logic = QKSearchLogicAll)
        : _logic(logic)
    {
    }
    static std::shared_ptr<QKContactSearchSession> searchSessionWithLogic(
        int logic, int criteria, int operatorType, const QString& item);

    int logic() const { return _logic; }
    void setLogic(int logic) { _logic = logic; }
    void addCriteria(int criteria, int operatorType, const QString& item);
    const QList<QKSearchCriterion>& criteria() const { return _criteria; }
    void setGroup(const QKGroupRef& group) { _group = group; }
    void setLibraryForCoreData(QKLibrary* library) { _library = library; }
    void startCoreDataQuery();
    bool isCoreDataQuerying() const { return false; }
    // People found by the last query, in library order.
    const QKRecordList& results() const { return _results; }

private:
    int _logic;
    QList<QKSearchCriterion> _criteria;
    QKGroupRef _group;
    QKLibrary* _library = nullptr;
    QKRecordList _results;
};
