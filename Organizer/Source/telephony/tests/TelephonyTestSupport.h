// What the telephony tests share: the organizer's resources as the main
// bundle, a private session bus, the serial manager (with the stand-in proxy
// program), alerts answered and recorded, and ring reports recorded.
#pragma once

#include "Organizer/Source/telephony/LWIncomingCallController.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class LWSerialManager;

namespace telephony_test {

// Call first in every test: bundle, bus, alert responder.
void setUp();
LWSerialManager& manager();

// Alerts since the last call, as "message | informative".
QStringList takeAlerts();

struct Report {
    std::string kind; // "rang", "stopped", "answered"
    QString number;
    int type;
    bool operator==(const Report&) const = default;
};

class RecordingCallController : public LWIncomingCallController {
public:
    void phoneRangWithNumber(const QString& number, int type) override
    {
        reports.push_back({ "rang", number, type });
    }
    void phoneStoppedRingingWithNumber(const QString& number, int type) override
    {
        reports.push_back({ "stopped", number, type });
    }
    void phoneAnsweredWithNumber(const QString& number, int type) override
    {
        reports.push_back({ "answered", number, type });
    }
    std::vector<Report> reports;
};

// Puts a fresh recording controller in place and answers it.
RecordingCallController& recordCalls();

} // namespace telephony_test
