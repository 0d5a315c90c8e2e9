// The desktop agenda and the fired-alarm window the program shows, made by the
// windows' library.
#pragma once

#include "Chimewell/Source/ui/LWDesktopAgenda.h"

LWDesktopAgendaFactory lwServiceAgendaFactory();
// Hands the alarm manager the maker of its fired-alarm window; before the
// manager is first asked for.
void lwInstallAlarmWindowFactory();
