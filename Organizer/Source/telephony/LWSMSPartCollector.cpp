// Joining the parts of long text messages.
#include "Organizer/Source/telephony/LWSMSPartCollector.h"

#include "platform/foundation/RunLoop.h"

// Sorts parts into sets keyed by sender, reference and count. A set leaves through handOn,
// whichever comes first: its last part, its timer or handOnIncompleteSets. Messages without part
// details go straight to the handler.
LWSMSPartCollector::LWSMSPartCollector(Handler handler)
    : _handler(std::move(handler))
{
}

LWSMSPartCollector::~LWSMSPartCollector() = default;

void LWSMSPartCollector::addMessage(const std::shared_ptr<LWSMSMessage>& message)
{
    if (!message)
        return;
    const auto& part = message->part();
    if (!part) {
        _handler(message);
        return;
    }
    const Key key { message->phoneNumber(), part->reference, part->count };
    Set& set = _sets[key];
    // A repeated sequence replaces the earlier part, so parts 1, 1 and 3 of 3 make a size of 2.
    set.parts[part->sequence] = message;
    if (!set.timer)
        set.timer
            = platform::Timer::scheduledTimer(incompleteSetSeconds, false, [this, key] { handOn(key); });
    if (int(set.parts.size()) == part->count)
        handOn(key);
}

void LWSMSPartCollector::handOn(const Key& key)
{
    const auto found = _sets.find(key);
    if (found == _sets.end())
        return;
    std::vector<std::shared_ptr<LWSMSMessage>> parts;
    for (const auto& [sequence, message] : found->second.parts)
        parts.push_back(message);
    // Taken out first: the handler may wait on the run loop and see further parts.
    std::unique_ptr<platform::Timer> timer = std::move(found->second.timer);
    // The key may refer into this entry, so it is not read after the erase.
    _sets.erase(found);
    _handler(LWSMSMessage::messageByJoiningParts(parts));
}

void LWSMSPartCollector::handOnIncompleteSets()
{
    while (!_sets.empty())
        handOn(_sets.begin()->first);
}
