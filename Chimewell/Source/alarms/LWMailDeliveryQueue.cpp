// The e-mail queue.
#include "Chimewell/Source/alarms/LWMailDeliveryQueue.h"

LWMailDeliveryQueue::~LWMailDeliveryQueue()
{
    _pool.clear();
    _pool.waitForDone();
}

void LWMailDeliveryQueue::addOperation(std::function<void()> operation)
{
    _pool.start(std::move(operation));
}

void LWMailDeliveryQueue::waitUntilAllOperationsAreFinished()
{
    _pool.waitForDone();
}
