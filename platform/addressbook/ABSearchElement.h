// A query over address-book records: one property compared with a value, or
// child elements joined by "and" or "or".
#pragma once

#include "platform/addressbook/ABRecord.h"

#include <QVariant>

#include <memory>
#include <vector>

namespace platform {

enum ABSearchComparison : int {
    kABEqual = 0,
    kABNotEqual = 1,
    kABEqualCaseInsensitive = 9,
    kABContainsSubString = 10,
    kABContainsSubStringCaseInsensitive = 11,
    kABPrefixMatch = 12,
    kABPrefixMatchCaseInsensitive = 13,
};

enum ABSearchConjunction : int { kABSearchAnd = 0, kABSearchOr = 1 };

class ABSearchElement {
public:
    // Compares the property's text values (every entry of a multi-value, every
    // field of an address, or only the field named by key) with value. An
    // empty label matches entries of any label.
    static std::shared_ptr<ABSearchElement> searchElementForProperty(const QString& property,
        const QString& label, const QString& key, const QVariant& value, ABSearchComparison comparison);
    static std::shared_ptr<ABSearchElement> searchElementForConjunction(
        ABSearchConjunction conjunction, std::vector<std::shared_ptr<ABSearchElement>> children);

    bool matchesRecord(const ABRecord& record) const;

private:
    bool matchesValue(const QVariant& value) const;
    bool matchesText(const QString& text) const;

    QString _property;
    QString _label;
    QString _key;
    QVariant _value;
    ABSearchComparison _comparison = kABEqual;
    bool _isConjunction = false;
    ABSearchConjunction _conjunction = kABSearchAnd;
    std::vector<std::shared_ptr<ABSearchElement>> _children;
};

using ABSearchElementRef = std::shared_ptr<ABSearchElement>;

} // namespace platform
