// Stored predicate trees of smart groups and searches, and our evaluator.
// A tree is a dictionary: a comparison {"property", "operator", "value"}
// or a compound {"logic": "and" | "or" | "not", "subpredicates": [...]}.
// Over several values a comparison holds when one value meets it, a negative
// one ("notContains", "notEquals") when every value does; with "modifier":
// "any" one value is enough for either. Text compares with Unicode case
// folding. A malformed tree matches nothing.
#pragma once

#include "frameworks/QKDataModel/QKRecord.h"

#include <QVariantMap>

enum class QKPredicateOperator {
    Contains,
    Equals,
    BeginsWith,
    EndsWith,
    NotContains,
    NotEquals,
    IsEmpty,
    IsNotEmpty
};

// The key path of the names of the plain groups a person belongs to.
extern const QString qkGroupNamesKeyPath; // "groups.name"

// "contains", "equals", ... as stored; nullopt for an unknown name.
std::optional<QKPredicateOperator> qkPredicateOperatorNamed(const QString& name);
QString qkPredicateOperatorName(QKPredicateOperator op);

QVariantMap qkComparisonPredicate(const QString& property, QKPredicateOperator op, const QVariant& value);
QVariantMap qkCompoundPredicate(const QString& logic, const QVariantList& subpredicates);

bool qkEvaluatePredicate(const QVariantMap& predicate, const QKRecord& record);
// Whether a text value meets the operator (the shared rule of searches).
bool qkTextMatches(const QString& text, QKPredicateOperator op, const QString& term);
