/*
 * Picks a person's sort key and finds it in the displayed name text, giving the position and
 * length of the bold part.
 */
#include "Organizer/Source/contacts/LWContactNameFormatting.h"

#include "frameworks/QKDataModel/QKProperties.h"

std::optional<QPoint> LWContactNameFormatting::boldSortKeyRange(
    const QString& text, const QKPerson& person, qint32 sortBy)
{
    const auto value
        = [&person](const QString& property) { return person.valueForProperty(property).toString(); };
    QString primary;
    QString secondary;
    bool fromStart = false;
    if (sortBy == 0) {
        primary = value(QKFirstNameProperty);
        secondary = value(QKLastNameProperty);
        fromStart = true;
    } else if (sortBy == 2) {
        primary = value(QKOrganizationProperty);
        secondary = value(QKLastNameProperty);
    } else {
        primary = value(QKLastNameProperty);
        secondary = value(QKFirstNameProperty);
    }
    const QString organization = value(QKOrganizationProperty);
    QString part;
    // The first value that is not empty is the only one searched for; if the text lacks it, the
    // result is none, without a try of the next.
    for (const QString& candidate :
        { person.isCompany() ? organization : QString(), primary, secondary, organization })
        if (!candidate.isEmpty()) {
            part = candidate;
            break;
        }
    if (part.isEmpty())
        return std::nullopt;
    // The side matters when both names are equal: in "Kim Kim" the first name is found at 0 and
    // the last name at 4, each with length 3.
    const qsizetype at = fromStart ? text.indexOf(part) : text.lastIndexOf(part);
    if (at < 0)
        return std::nullopt;
    return QPoint(int(at), int(part.size()));
}
