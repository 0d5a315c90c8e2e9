// The attachments block of a contact card.
#include "Organizer/Source/contacts/LWBlockContentViewHistory.h"

LWBlockContentViewHistory::LWBlockContentViewHistory(QObject* parent)
    : LWBlockContentViewController(parent)
{
}

LWBlockContentViewHistory::~LWBlockContentViewHistory() = default;
