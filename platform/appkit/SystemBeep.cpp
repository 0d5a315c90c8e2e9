/*
 * Routes beep() to QApplication::beep(), and stays silent while no QApplication instance exists.
 */
#include "platform/appkit/SystemBeep.h"

#include "platform/appkit/Beep.h"

#include <QApplication>

namespace platform {

void installSystemBeep()
{
    setBeepHandler([] {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::beep();
    });
}

} // namespace platform
