// From Labelora to Daymora: the Help menu's Daymora item starts the organizer
// through its desktop entry in the user's applications folder.
#include "testing/journey/JourneyFixture.h"

namespace journey {
namespace {
} // namespace
} // namespace journey
