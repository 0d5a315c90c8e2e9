// The dialing-line protocol.
#include "Organizer/Source/telephony/LWSerialControllerProtocol.h"

LWSerialControllerProtocol::~LWSerialControllerProtocol() = default;
