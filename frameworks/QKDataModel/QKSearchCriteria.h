// The codes of search sessions: logic (1 every criterion, 2 any), operators
// and the criteria of contacts and of events and tasks, and how one
// criterion matches a record. Text matches with Unicode case folding, and
// every character of a search string is literal.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

enum QKSearchLogic { QKSearchLogicAll = 1, QKSearchLogicAny = 2 };

enum QKSearchOperator {
    QKSearchBefore = 0, // dates
    QKSearchDoesNotContain = 1,
    QKSearchAfter = 2, // dates
    QKSearchIsEmpty = 3,
    QKSearchIs = 4,
    QKSearchIsNot = 5,
    QKSearchEndsWith = 6,
    QKSearchContains = 7,
    QKSearchBeginsWith = 8,
};

struct QKSearchCriterion {
    int criteria = 0;
    int operatorType = QKSearchContains;
    QString item;
};

// The properties a contact criterion looks at (0 any text field, 1 and 19
// full name, 4 and 24 organization, 10 phones, 11 e-mails, 16 birthday,
// 22 last name, 23 first name, ...).
QStringList qkContactCriterionProperties(int criteria);
// Event and task criteria: 0 any text, 1 summary, 2 notes, 3 location,
// 4 address, 5 start date, 6 end or due date, 7 attendee, 8 calendar title.
QStringList qkCalendarCriterionProperties(int criteria);

bool qkCriterionMatches(const QKSearchCriterion& criterion, const QKRecord& record, bool isContact);
bool qkCriteriaMatch(
    const QList<QKSearchCriterion>& criteria, int logic, const QKRecord& record, bool isContact);
// Only the digits of a phone number.
QString qkPhoneDigits(const QString& number);
