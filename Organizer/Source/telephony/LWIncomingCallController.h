// Turns the ring reports of the dialing lines into incoming-call windows: one
// window per number and line, made on the first ring, told of every further
// ring and of the end of ringing or an answer. The shared controller is also
// served to the user's other processes as "OrganizerIncomingCallController".
// Another one can be put in its place (a tool that prints the reports).
#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <array>
#include <memory>

class LWIncomingCallWindowController;

namespace platform {
class DistributedObjectServer;
} // namespace platform

class LWIncomingCallController {
public:
    // Made on first use, and then served on the bus.
    static LWIncomingCallController& sharedController();
    // Puts a controller in place of the shared one (nothing: a plain one again).
    static void setSharedController(std::unique_ptr<LWIncomingCallController> controller);
    // Numbers from other processes longer than this are ignored.
    static constexpr qsizetype maximumServedNumberLength = 64;

    LWIncomingCallController();
    virtual ~LWIncomingCallController();

    // Types outside 0 to 3 are ignored; so are rings while the ring setting is off.
    virtual void phoneRangWithNumber(const QString& number, int type);
    virtual void phoneStoppedRingingWithNumber(const QString& number, int type);
    virtual void phoneAnsweredWithNumber(const QString& number, int type);

    // The window showing a ringing number on a line, or null.
    LWIncomingCallWindowController* windowForNumber(const QString& number, int type) const;

private:
    void serve();
    void removeCallWindowController(const LWIncomingCallWindowController* window);
    LWIncomingCallWindowController* take(const QString& number, int type);

    std::array<QHash<QString, LWIncomingCallWindowController*>, 4> _controllersForTypes;
    std::unique_ptr<QObject> _context; // ends the window connections with the controller
    std::unique_ptr<platform::DistributedObjectServer> _server;
};
