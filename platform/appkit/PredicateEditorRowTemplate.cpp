/*
 * Turns a row's choices into a comparison map and tests whether such a row could show a given map.
 * Both directions use the keys "property", "operator" and "value", so a map built from offered
 * choices matches its template again.
 */
#include "platform/appkit/PredicateEditorRowTemplate.h"

namespace platform {

namespace {

bool predicateRowOffers(const QList<PredicateEditorRowTemplate::Choice>& choices, const QString& value)
{
    return std::any_of(choices.begin(), choices.end(),
        [&](const PredicateEditorRowTemplate::Choice& choice) { return choice.value == value; });
}

} // namespace

PredicateEditorRowTemplate::PredicateEditorRowTemplate(
    QList<Choice> leftExpressions, QList<Choice> operators, QStringList rightExpressions)
    : _leftExpressions(std::move(leftExpressions))
    , _operators(std::move(operators))
    , _rightExpressions(std::move(rightExpressions))
{
}

void PredicateEditorRowTemplate::setLeftExpressionTitle(int index, const QString& title)
{
    if (index >= 0 && index < _leftExpressions.size())
        _leftExpressions[index].title = title;
}

QVariantMap PredicateEditorRowTemplate::predicateWithSubpredicates(
    const QString& keyPath, const QString& operatorName, const QVariant& value) const
{
    QVariantMap predicate { { QStringLiteral("property"), keyPath },
        { QStringLiteral("operator"), operatorName }, { QStringLiteral("value"), value } };
    // Left out when empty, so a plain comparison has just three keys.
    if (!_modifier.isEmpty())
        predicate.insert(QStringLiteral("modifier"), _modifier);
    return predicate;
}

bool PredicateEditorRowTemplate::matchesPredicate(const QVariantMap& predicate) const
{
    // A compound has no property or operator of its own to compare.
    if (predicate.contains(QStringLiteral("logic")))
        return false;
    if (!predicateRowOffers(_leftExpressions, predicate.value(QStringLiteral("property")).toString())
        || !predicateRowOffers(_operators, predicate.value(QStringLiteral("operator")).toString()))
        return false;
    // Values are compared as strings, so the number 5 matches "5"; a free-text row takes a
    // comparison whatever its value.
    return _rightExpressions.isEmpty()
        || _rightExpressions.contains(predicate.value(QStringLiteral("value")).toString());
}

} // namespace platform
