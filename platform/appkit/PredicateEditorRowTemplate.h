// What one kind of predicate-editor row offers: key paths for its left-hand
// pop-up, operators for the middle one, and either a text field or a pop-up
// of constant values. It makes the comparison of a row's choices and says
// whether it can show a given comparison.
//
// Predicates are property-list trees: a comparison {"property", "operator",
// "value"} with an optional "modifier" ("any": one value of a to-many key
// path meeting the operator is enough), or a compound {"logic": "and" | "or",
// "subpredicates": [...]}.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace platform {

class PredicateEditorRowTemplate {
public:
    // A choice of a pop-up: the value stored in the predicate and its title.
    struct Choice {
        QString value;
        QString title;
    };

    // Without right-hand values the row takes free text.
    PredicateEditorRowTemplate(
        QList<Choice> leftExpressions, QList<Choice> operators, QStringList rightExpressions = {});
    virtual ~PredicateEditorRowTemplate() = default;

    const QList<Choice>& leftExpressions() const { return _leftExpressions; }
    const QList<Choice>& operators() const { return _operators; }
    const QStringList& rightExpressions() const { return _rightExpressions; }
    // Retitles an item of the left-hand pop-up.
    void setLeftExpressionTitle(int index, const QString& title);
    // "" or "any".
    const QString& modifier() const { return _modifier; }
    void setModifier(const QString& modifier) { _modifier = modifier; }

    // The comparison of a row with these choices.
    virtual QVariantMap predicateWithSubpredicates(
        const QString& keyPath, const QString& operatorName, const QVariant& value) const;
    // Whether a row of this kind can show the comparison.
    bool matchesPredicate(const QVariantMap& predicate) const;

private:
    QList<Choice> _leftExpressions;
    QList<Choice> _operators;
    QStringList _rightExpressions;
    QString _modifier;
};

} // namespace platform
