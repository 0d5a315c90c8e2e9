/*
 * Builds the criteria for two kinds of contact search and the labels of the alphabet bar. One sort
 * setting drives the bar: it picks the property whose first letters become labels, and the
 * criterion a chosen label is matched against. The two switches must therefore name the same key
 * for each setting. The functions keep no state, and each session is handed to the caller with its
 * criteria in place.
 */
#include "Organizer/Source/contacts/LWContactSearches.h"

#include "frameworks/QKDataModel/QKContactSearchSession.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModel/QKProperties.h"

#include <QCollator>
#include <QSet>

#include <algorithm>

namespace {

// Outside 0 to 2 there is no property to read, so initialsInPeople finds no initials, although
// sortKeyCriterion still has a code for that case.
QString contactSortKeyProperty(qint32 sortBy)
{
    switch (sortBy) {
    case 0:
        return QKFirstNameProperty;
    case 1:
        return QKLastNameProperty;
    case 2:
        return QKOrganizationProperty;
    default:
        return {};
    }
}

} // namespace

std::shared_ptr<QKContactSearchSession> LWContactSearches::quickSearch(int criteria, const QString& text)
{
    auto session = std::make_shared<QKContactSearchSession>(QKSearchLogicAll);
    // "ann lee" gives the two criteria "ann" and "lee". Empty text still splits into one empty
    // piece, so the session never has zero criteria.
    for (const QString& piece : text.split(QLatin1Char(' '), Qt::KeepEmptyParts))
        session->addCriteria(criteria, QKSearchContains, piece);
    return session;
}

int LWContactSearches::sortKeyCriterion(qint32 sortBy)
{
    switch (sortBy) {
    case 0:
        return 23;
    case 1:
        return 22;
    case 2:
        return 24;
    default:
        return 19;
    }
}

std::shared_ptr<QKContactSearchSession> LWContactSearches::alphabetBarSearch(
    const QString& label, qint32 sortBy)
{
    const int criterion = sortKeyCriterion(sortBy);
    if (label == QLatin1String("#")) {
        auto session = std::make_shared<QKContactSearchSession>(QKSearchLogicAny);
        // "0" takes the sort-key criterion as well, so the segment finds every
        // sort key that begins with a digit.
        for (char digit = '0'; digit <= '9'; ++digit)
            session->addCriteria(criterion, QKSearchBeginsWith, QString(QLatin1Char(digit)));
        return session;
    }
    return QKContactSearchSession::searchSessionWithLogic(
        QKSearchLogicAny, criterion, QKSearchBeginsWith, label);
}

QString LWContactSearches::initialsInPeople(QKLibrary& library, qint32 sortBy)
{
    const QString property = contactSortKeyProperty(sortBy);
    if (property.isEmpty())
        return {};
    QSet<QChar> seen;
    QString initials;
    for (const QKRecordRef& record : library.people()) {
        const QString value = record->valueForProperty(property).toString().trimmed();
        if (value.isEmpty())
            continue;
        // Digits and signs get no label of their own: "adam", "Anna" and "7up" yield just "A".
        const QChar initial = value.front().toUpper();
        if (initial.isLetter() && !seen.contains(initial)) {
            seen.insert(initial);
            initials.append(initial);
        }
    }
    return initials;
}

QStringList LWContactSearches::alphabetBarLabels(const QString& characters, const QString& allLabel)
{
    QStringList letters;
    // Initials gathered from several libraries can repeat: "BAB" gives A and B once each. The
    // check is case-sensitive, so "a" and "A" would both stay.
    QSet<QChar> seen;
    for (const QChar c : characters) {
        if (c.isSpace() || seen.contains(c))
            continue;
        seen.insert(c);
        letters.append(QString(c));
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(letters.begin(), letters.end(),
        [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    QStringList labels { allLabel };
    labels.append(letters);
    labels.append(QStringLiteral("#"));
    return labels;
}
