// Stored predicate trees of smart groups and searches, and our evaluator.
// A tree is a dictionary: a comparison {"property", "operator", "value"}
// or a compound {"logic": "and" | "or" | "not", "subpredicates": [...]}.
// Text compares with Unicode case folding. A malformed tree matches nothing.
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

// "contains", "equals", ... as stored; nullopt for an unknown name.
std::optional<QKPredicateOperator> qkPredicateOperatorNamed(const QString& name);
QString qkPredicateOperatorName(QKPredicateOperator op);

QVariantMap qkComparisonPredicate(const QString& property, QKPredicateOperator op, const QVariant& value);
QVariantMap qkCompoundPredicate(const QString& logic, const QVariantList& subpredicates);

bool qkEvaluatePredicate(const QVariantMap& predicate, const QKRecord& record);
// Whether a text value meets the operator (the shared rule of searches).
bool qkTextMatches(const QString& text, QKPredicateOperator op, const QString& term);
