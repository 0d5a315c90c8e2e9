/*
 * Builds predicate trees: a comparison fills key path, operator and value, a combination only its
 * kind and subpredicates. Key paths are not checked here; an unknown one fails when QueryBuilder
 * resolves it against the model.
 */
#include "platform/store/Predicate.h"

namespace platform {

Predicate Predicate::compare(const QString& keyPath, Operator op, const QVariant& value)
{
    Predicate predicate;
    predicate._kind = Kind::Comparison;
    predicate._keyPath = keyPath;
    predicate._operator = op;
    predicate._value = value;
    return predicate;
}

Predicate Predicate::andPredicate(const QList<Predicate>& subpredicates)
{
    Predicate predicate;
    predicate._kind = Kind::And;
    predicate._subpredicates = subpredicates;
    return predicate;
}

Predicate Predicate::orPredicate(const QList<Predicate>& subpredicates)
{
    Predicate predicate;
    predicate._kind = Kind::Or;
    predicate._subpredicates = subpredicates;
    return predicate;
}

} // namespace platform
