// One named colour of a kit picture: a colour name value (VKRed ...) and the
// exact colour it stands for.
#pragma once

#include "platform/foundation/Color.h"

#include <QString>

struct VellumarkColorEntry {
    QString name; // VKName
    platform::ColorRef color; // VKColorActual
};
