// RBDocument's side of work orders: the records a work order handed over,
// which are the records of the merge and are never saved with the design.
#include "labelora/model/RBDocument.h"

bool RBDocument::initWithWorkOrder(const QString& path, platform::Error* error)
{
    // Not an existing design: the rest is the new untitled design the document already is.
    _openedExistingFile = false;
    std::optional<RBWorkOrder::Records> records = RBWorkOrder::readWorkOrder(path, error);
    if (!records)
        return false;
    _daymoraPersonArray = std::move(records->persons);
    _daymoraEventsArray = std::move(records->events);
    _daymoraTasksArray = std::move(records->tasks);
    return true;
}

void RBDocument::setQUOMContactsPersonArray(const std::optional<PersonList>& persons)
{
    if (persons)
        _daymoraPersonArray = *persons;
}

bool RBDocument::hasOrganizerWorkOrder() const
{
    return _daymoraPersonArray || _daymoraEventsArray || _daymoraTasksArray;
}
