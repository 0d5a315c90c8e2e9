// Gathers the parts of long received text messages: parts of one sender and
// reference are held until the set is complete and then handed on as one
// message; a set still incomplete five minutes after its first part is handed
// on as it stands. Messages of one part pass at once.
#pragma once

#include "Organizer/Source/telephony/LWSMSMessage.h"

#include <functional>
#include <map>
#include <memory>
#include <tuple>

namespace platform {
class Timer;
}

class LWSMSPartCollector {
public:
    using Handler = std::function<void(std::shared_ptr<LWSMSMessage>)>;
    explicit LWSMSPartCollector(Handler handler);
    ~LWSMSPartCollector();

    void addMessage(const std::shared_ptr<LWSMSMessage>& message);
    // Hands on every set still incomplete, as it stands.
    void handOnIncompleteSets();
    static constexpr double incompleteSetSeconds = 300;

private:
    using Key = std::tuple<QString, int, int>; // sender, reference, count
    struct Set {
        std::map<int, std::shared_ptr<LWSMSMessage>> parts; // by sequence
        std::unique_ptr<platform::Timer> timer;
    };
    void handOn(const Key& key);

    Handler _handler;
    std::map<Key, Set> _sets;
};
