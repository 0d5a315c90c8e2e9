// Evaluation of stored predicates.
#include "frameworks/QKDataModel/QKPredicate.h"

#include "frameworks/QKDataModel/QKGroup.h"
#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKMultiValue.h"

#include <QDateTime>

namespace {

// The outermost predicate has depth 0, so levels 0 to 64 are evaluated; a node at depth 65 gives
// false without being read, which bounds the recursion.
constexpr int maximumDepth = 64;

// One table serves both directions, name to operator and operator to name. The texts are part of
// stored trees, so changing one makes trees already stored with it unreadable.
const QList<std::pair<QString, QKPredicateOperator>>& operatorNames()
{
    static const QList<std::pair<QString, QKPredicateOperator>> names {
        { QStringLiteral("contains"), QKPredicateOperator::Contains },
        { QStringLiteral("equals"), QKPredicateOperator::Equals },
        { QStringLiteral("beginsWith"), QKPredicateOperator::BeginsWith },
        { QStringLiteral("endsWith"), QKPredicateOperator::EndsWith },
        { QStringLiteral("notContains"), QKPredicateOperator::NotContains },
        { QStringLiteral("notEquals"), QKPredicateOperator::NotEquals },
        { QStringLiteral("isEmpty"), QKPredicateOperator::IsEmpty },
        { QStringLiteral("isNotEmpty"), QKPredicateOperator::IsNotEmpty },
    };
    return names;
}

// The texts a value offers to a comparison: a multi-value offers each entry,
// an address dictionary each component.
QStringList texts(const QVariant& value)
{
    if (value.typeId() == qMetaTypeId<QKMultiValue>()) {
        const QKMultiValue multi = value.value<QKMultiValue>();
        QStringList result;
        // Entries go through texts() again, so a multi-value of address dictionaries is flattened
        // to one list of components.
        for (int i = 0; i < multi.count(); ++i)
            result.append(texts(multi.valueAtIndex(i)));
        return result;
    }
    if (value.typeId() == QMetaType::QVariantMap) {
        QStringList result;
        for (const QVariant& part : value.toMap())
            result.append(texts(part));
        return result;
    }
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
        QStringList result;
        for (const QVariant& part : value.toList())
            result.append(texts(part));
        return result;
    }
    // The ISO form starts with the year, so "beginsWith" can select by year or month.
    if (value.typeId() == QMetaType::QDateTime)
        return { value.toDateTime().toString(Qt::ISODate) };
    // No value gives no texts, but a valid empty string gives one empty text. evaluate() treats
    // the two differently for the positive operators: "contains" with an empty term fails on the
    // first and holds on the second.
    return value.isValid() ? QStringList { value.toString() } : QStringList();
}

// The names of the plain groups that hold the record as a member.
QStringList plainGroupNamesOf(const QKRecord& record)
{
    QStringList names;
    if (!record.library())
        return names;
    // Other kinds of holders may have the record in the same relation; the cast and the type test
    // leave only plain groups.
    for (const QKRecordRef& holder :
        record.library()->recordsHavingMember(record.uniqueId(), QKGroup::membersRelation()))
        if (const auto* group = dynamic_cast<const QKGroup*>(holder.get());
            group && group->groupType() == QKGroup::Plain)
            names.append(group->name());
    return names;
}

// The group names are not a property of the record but are computed from its memberships, so this
// key path has to be caught before the ordinary lookup.
QStringList predicateValuesOf(const QKRecord& record, const QString& property)
{
    if (property == qkGroupNamesKeyPath)
        return plainGroupNamesOf(record);
    return texts(record.valueForProperty(property));
}

bool evaluate(const QVariantMap& predicate, const QKRecord& record, int depth)
{
    if (depth > maximumDepth)
        return false;
    // The presence of "logic" alone makes the node a compound; comparison keys in the same
    // dictionary are then ignored.
    if (predicate.contains(QStringLiteral("logic"))) {
        const QString logic = predicate.value(QStringLiteral("logic")).toString();
        const QVariantList subpredicates = predicate.value(QStringLiteral("subpredicates")).toList();
        // A "not" takes exactly one subpredicate; with none or several it does not match.
        if (logic == QLatin1String("not"))
            return subpredicates.size() == 1 && !evaluate(subpredicates.first().toMap(), record, depth + 1);
        if (logic != QLatin1String("and") && logic != QLatin1String("or"))
            return false;
        const bool any = logic == QLatin1String("or");
        // One loop serves both kinds by stopping at the first result that decides. For "or", any
        // is true and the first true ends it; for "and", any is false and the first false ends it,
        // so true, false returns false at the second.
        for (const QVariant& sub : subpredicates) {
            if (evaluate(sub.toMap(), record, depth + 1) == any)
                return any;
        }
        // Reached when nothing decided: every part of an "and" held, or none of an "or". An "and"
        // without parts would otherwise match every record.
        return !any && !subpredicates.isEmpty();
    }
    const std::optional<QKPredicateOperator> op
        = qkPredicateOperatorNamed(predicate.value(QStringLiteral("operator")).toString());
    const QString property = predicate.value(QStringLiteral("property")).toString();
    if (!op || property.isEmpty())
        return false;
    const QStringList values = predicateValuesOf(record, property);
    const QString term = predicate.value(QStringLiteral("value")).toString();
    const bool anyValue = predicate.value(QStringLiteral("modifier")).toString() == QLatin1String("any");
    const bool negative = *op == QKPredicateOperator::NotContains || *op == QKPredicateOperator::NotEquals;
    if (*op == QKPredicateOperator::IsEmpty || *op == QKPredicateOperator::IsNotEmpty) {
        // A property without values counts as empty, since all_of holds on an empty range. The
        // values "" and "x" together are not empty. The term and the modifier play no part here.
        const bool empty
            = std::all_of(values.begin(), values.end(), [](const QString& v) { return v.isEmpty(); });
        return empty == (*op == QKPredicateOperator::IsEmpty);
    }
    // With no values, "notContains" and "notEquals" hold, as nothing contradicts them; with the
    // modifier "any" they fail, as there is no value to meet them.
    if (values.isEmpty())
        return negative && !anyValue;
    // For the values "Home" and "Work", "notEquals" with the term "work" fails here because of the
    // second; with "any" it goes on to any_of and holds through "Home".
    if (negative && !anyValue)
        return std::all_of(
            values.begin(), values.end(), [&](const QString& v) { return qkTextMatches(v, *op, term); });
    return std::any_of(
        values.begin(), values.end(), [&](const QString& v) { return qkTextMatches(v, *op, term); });
}

} // namespace

// A const at namespace scope is private to its file by default; the extern declaration in the
// included header gives this one external linkage and lets the code above use it before its
// definition.
const QString qkGroupNamesKeyPath = QStringLiteral("groups.name");

std::optional<QKPredicateOperator> qkPredicateOperatorNamed(const QString& name)
{
    // The comparison is exact, so "Contains" with a capital is unknown and its comparison matches
    // nothing.
    for (const auto& [text, op] : operatorNames()) {
        if (text == name)
            return op;
    }
    return std::nullopt;
}

QString qkPredicateOperatorName(QKPredicateOperator op)
{
    for (const auto& [text, named] : operatorNames()) {
        if (named == op)
            return text;
    }
    return {};
}

// No "modifier" is set; a caller that wants one value to be enough for a negative operator adds
// "modifier": "any" to the result.
QVariantMap qkComparisonPredicate(const QString& property, QKPredicateOperator op, const QVariant& value)
{
    return { { QStringLiteral("property"), property },
        { QStringLiteral("operator"), qkPredicateOperatorName(op) }, { QStringLiteral("value"), value } };
}

// Nothing is checked here: an unknown logic or a wrong number of parts shows only when the tree is
// evaluated.
QVariantMap qkCompoundPredicate(const QString& logic, const QVariantList& subpredicates)
{
    return { { QStringLiteral("logic"), logic }, { QStringLiteral("subpredicates"), subpredicates } };
}

bool qkEvaluatePredicate(const QVariantMap& predicate, const QKRecord& record)
{
    return evaluate(predicate, record, 0);
}

// Judges one text alone; how several values combine is decided in evaluate(). An empty term is
// contained in every text and begins and ends every text, so those three operators then hold for
// any text.
bool qkTextMatches(const QString& text, QKPredicateOperator op, const QString& term)
{
    const QString folded = text.toCaseFolded();
    const QString key = term.toCaseFolded();
    switch (op) {
    case QKPredicateOperator::Contains:
        return folded.contains(key);
    case QKPredicateOperator::Equals:
        return folded == key;
    case QKPredicateOperator::BeginsWith:
        return folded.startsWith(key);
    case QKPredicateOperator::EndsWith:
        return folded.endsWith(key);
    case QKPredicateOperator::NotContains:
        return !folded.contains(key);
    case QKPredicateOperator::NotEquals:
        return folded != key;
    case QKPredicateOperator::IsEmpty:
        return text.isEmpty();
    case QKPredicateOperator::IsNotEmpty:
        return !text.isEmpty();
    }
    return false;
}
