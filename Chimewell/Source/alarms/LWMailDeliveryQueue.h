// The queue on which e-mail alarms are sent, off the main thread; messages
// still waiting when it goes are dropped, the ones being sent are finished.
#pragma once

#include <QThreadPool>

#include <functional>

class LWMailDeliveryQueue {
public:
    LWMailDeliveryQueue() = default;
    ~LWMailDeliveryQueue();
    LWMailDeliveryQueue(const LWMailDeliveryQueue&) = delete;
    LWMailDeliveryQueue& operator=(const LWMailDeliveryQueue&) = delete;

    void addOperation(std::function<void()> operation);
    // Waits until every queued operation ran (tests).
    void waitUntilAllOperationsAreFinished();

private:
    QThreadPool _pool;
};
