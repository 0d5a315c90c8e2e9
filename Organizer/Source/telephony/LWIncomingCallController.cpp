// The incoming-call controller. Its windows come with the call windows; until
// then the reports end here.
#include "Organizer/Source/telephony/LWIncomingCallController.h"

namespace {

std::unique_ptr<LWIncomingCallController>& shared()
{
    static std::unique_ptr<LWIncomingCallController> controller;
    return controller;
}

} // namespace

LWIncomingCallController& LWIncomingCallController::sharedController()
{
    if (!shared())
        shared() = std::make_unique<LWIncomingCallController>();
    return *shared();
}

void LWIncomingCallController::setSharedController(std::unique_ptr<LWIncomingCallController> controller)
{
    shared() = std::move(controller);
}

LWIncomingCallController::~LWIncomingCallController() = default;

void LWIncomingCallController::phoneRangWithNumber(const QString&, int)
{
}

void LWIncomingCallController::phoneStoppedRingingWithNumber(const QString&, int)
{
}

void LWIncomingCallController::phoneAnsweredWithNumber(const QString&, int)
{
}
