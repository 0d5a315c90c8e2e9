// The program's agenda factory.
#include "Chimewell/Source/shell/LWServiceAgendaFactory.h"

LWDesktopAgendaFactory lwServiceAgendaFactory()
{
    return {};
}
