// Conditions of a fetch: comparisons of a key path ("kit.author") with a
// value, combined in AND and OR trees. Values are always bound, never spliced
// into the query's text.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace platform {

class Predicate {
public:
    enum class Kind { Comparison, And, Or };
    enum class Operator {
        // Equal as a whole.
        Equal,
        // Equal as a whole, case and diacritics significant; "*" matches any
        // run of characters and "?" any one character, every other character
        // ("%", "_", "[" included) stands for itself. Without a wildcard it is
        // an equality.
        Like,
        // The value occurs in the attribute, case and diacritics significant.
        Contains,
        // The value occurs in the attribute, ignoring case and diacritics.
        ContainsIgnoringCaseAndDiacritics,
    };

    static Predicate compare(const QString& keyPath, Operator op, const QVariant& value);
    static Predicate equal(const QString& keyPath, const QVariant& value)
    {
        return compare(keyPath, Operator::Equal, value);
    }
    static Predicate like(const QString& keyPath, const QString& pattern)
    {
        return compare(keyPath, Operator::Like, pattern);
    }
    static Predicate contains(const QString& keyPath, const QString& text)
    {
        return compare(keyPath, Operator::Contains, text);
    }
    static Predicate containsIgnoringCaseAndDiacritics(const QString& keyPath, const QString& text)
    {
        return compare(keyPath, Operator::ContainsIgnoringCaseAndDiacritics, text);
    }
    // An empty AND holds for every object, an empty OR for none.
    static Predicate andPredicate(const QList<Predicate>& subpredicates);
    static Predicate orPredicate(const QList<Predicate>& subpredicates);

    Kind kind() const { return _kind; }
    const QString& keyPath() const { return _keyPath; }
    Operator op() const { return _operator; }
    const QVariant& value() const { return _value; }
    const QList<Predicate>& subpredicates() const { return _subpredicates; }

private:
    Kind _kind = Kind::And;
    QString _keyPath;
    Operator _operator = Operator::Equal;
    QVariant _value;
    QList<Predicate> _subpredicates;
};

} // namespace platform
