// The desktop agenda the program shows; none until the windows' library is built in.
#pragma once

#include "Chimewell/Source/shell/LWDesktopAgenda.h"

LWDesktopAgendaFactory lwServiceAgendaFactory();
