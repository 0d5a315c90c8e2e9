/*
 * Lets the base class build the row's predicate, then sets its modifier to any, replacing a
 * modifier the base may have set.
 */
#include "Organizer/Source/contacts/LWAnyPredicateEditorRowTemplate.h"

QVariantMap LWAnyPredicateEditorRowTemplate::predicateWithSubpredicates(
    const QString& keyPath, const QString& operatorName, const QVariant& value) const
{
    QVariantMap predicate
        = platform::PredicateEditorRowTemplate::predicateWithSubpredicates(keyPath, operatorName, value);
    predicate.insert(QStringLiteral("modifier"), QStringLiteral("any"));
    return predicate;
}
