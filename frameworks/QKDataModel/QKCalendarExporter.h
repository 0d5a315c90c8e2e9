// Writes a calendar as iCalendar text: its events and tasks with every
// property, detached occurrences under their series' UID, and one VTIMEZONE
// per zone used.
#pragma once

#include "frameworks/QKDataModel/QKDMCalendar.h"

#include <QByteArray>

QByteArray qkVCalRepresentation(const QKDMCalendar& calendar, int excludeMask = 0);
// The events and tasks alone (records of other kinds are left out), as one
// calendar without a name.
QByteArray qkVCalRepresentationOfActivities(const QKRecordList& activities);
QByteArray qkVCalRepresentationWithTitle(
    const QKDMCalendar& calendar, const QString& title, int excludeMask = 0);
