// Finding people of a library: by phone number (digits only, leading zeros
// dropped, the shorter number matching the end of the longer one, at least
// 7 digits), by e-mail
// address (case folded), by the start of the full name or organization, and likely
// duplicates (the same full name, or a shared e-mail address).
#pragma once

#include "frameworks/QKDataModel/QKPerson.h"

class QKLibrary;

QKRecordList qkPeopleWithPhoneNumber(QKLibrary& library, const QString& number);
QKRecordList qkPeopleWithEmailAddress(QKLibrary& library, const QString& address);
QKRecordList qkPeopleWithFullNameBeginningWith(QKLibrary& library, const QString& start);
// People whose organization starts with the text (case folded), in library order.
QKRecordList qkPeopleWithOrganizationStartingWith(QKLibrary& library, const QString& start);
// Groups of two or more people each.
QList<QKRecordList> qkDuplicatePeople(QKLibrary& library);
// For each of the people (imported, not stored), the library's people that
// share its full name or an e-mail address, in library order.
QList<QKRecordList> qkDuplicatesOfPeople(QKLibrary& library, const QList<QKPersonRef>& people);
// Last name first, then the shown name (case folded); equal names are
// equivalent, so a stable sort keeps their order.
bool qkCompareNamesAscending(const QKPerson& a, const QKPerson& b);
