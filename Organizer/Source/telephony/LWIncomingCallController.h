// Turns the ring reports of the dialing lines into incoming-call windows. The
// lines report to the shared controller; another one can be put in its place
// (a tool that prints the reports).
#pragma once

#include <QString>

#include <memory>

class LWIncomingCallController {
public:
    static LWIncomingCallController& sharedController();
    // Puts a controller in place of the shared one (nothing: a plain one again).
    static void setSharedController(std::unique_ptr<LWIncomingCallController> controller);

    LWIncomingCallController() = default;
    virtual ~LWIncomingCallController();

    virtual void phoneRangWithNumber(const QString& number, int type);
    virtual void phoneStoppedRingingWithNumber(const QString& number, int type);
    virtual void phoneAnsweredWithNumber(const QString& number, int type);
};
