// The search sessions of the contacts tab: the quick search typed into the
// window's search field, and the alphabet bar's initial searches, with the
// bar's labels built from the initials found in the libraries.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QKContactSearchSession;
class QKLibrary;

class LWContactSearches {
public:
    // Every piece of the text split at each single space (empty pieces kept)
    // is a "contains" criterion with the code; all must match.
    static std::shared_ptr<QKContactSearchSession> quickSearch(int criteria, const QString& text);
    // The criterion of the sort key for the sort setting (0 first name, 1 last
    // name, 2 organization, else the full name).
    static int sortKeyCriterion(qint32 sortBy);
    // "All" (segment 0) gives none; "#" matches a sort key that begins with
    // any digit; another label a sort key that begins with it.
    static std::shared_ptr<QKContactSearchSession> alphabetBarSearch(const QString& label, qint32 sortBy);

    // The upper-case initials of the people's sort key for the sort setting.
    static QString initialsInPeople(QKLibrary& library, qint32 sortBy);
    // The bar's labels: "All", the characters in alphabetical order, "#".
    static QStringList alphabetBarLabels(const QString& characters, const QString& allLabel);
};
