// Writes a calendar as iCalendar text: its events and tasks with every
// property, detached occurrences under their series' UID, and one VTIMEZONE
// per zone used.
#pragma once

#include "frameworks/QKDataModel/QKDMCalendar.h"

#include <QByteArray>

QByteArray qkVCalRepresentation(const QKDMCalendar& calendar, int excludeMask = 0);
QByteArray qkVCalRepresentationWithTitle(
    const QKDMCalendar& calendar, const QString& title, int excludeMask = 0);
