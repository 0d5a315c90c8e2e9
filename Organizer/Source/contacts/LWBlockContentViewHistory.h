// The attachments block of a contact card: the notes, events, tasks, files
// and mail of the card's person.
#pragma once

#include "frameworks/QKDataModelGUI/LWBlockContentViewController.h"

#include <QList>

#include <memory>

class LWContactViewController;
class QKPerson;

class LWBlockContentViewHistory : public LWBlockContentViewController {
    Q_OBJECT
public:
    explicit LWBlockContentViewHistory(QObject* parent = nullptr);
    ~LWBlockContentViewHistory() override;

    LWContactViewController* contactViewController() const { return _nonretainedCVC; }
    void setContactViewController(LWContactViewController* controller) { _nonretainedCVC = controller; }
    // Which kinds of rows show; every kind at first.
    quint32 showMask() const { return _showMask; }
    void setShowMask(quint32 mask) { _showMask = mask; }
    const QList<std::shared_ptr<QKPerson>>& additionalPeople() const { return _additionalPeople; }
    void setAdditionalPeople(const QList<std::shared_ptr<QKPerson>>& people) { _additionalPeople = people; }

private:
    LWContactViewController* _nonretainedCVC = nullptr;
    quint32 _showMask = 0xFFFFFFFFu;
    QList<std::shared_ptr<QKPerson>> _additionalPeople;
};
