// Matching records against search elements.
#include "platform/addressbook/ABSearchElement.h"

#include "platform/addressbook/ABMultiValue.h"

#include <algorithm>

namespace platform {

// Builds query trees and tests records against them. A conjunction passes the record on to its
// children, while a leaf fetches one property and tries its value, or each entry of a multi-value
// whose label fits. Text and the fields of a map end in matchesText, which knows all the
// comparisons; other values can only be equal or unequal.
std::shared_ptr<ABSearchElement> ABSearchElement::searchElementForProperty(const QString& property,
    const QString& label, const QString& key, const QVariant& value, ABSearchComparison comparison)
{
    auto element = std::make_shared<ABSearchElement>();
    element->_property = property;
    element->_label = label;
    element->_key = key;
    element->_value = value;
    element->_comparison = comparison;
    return element;
}

std::shared_ptr<ABSearchElement> ABSearchElement::searchElementForConjunction(
    ABSearchConjunction conjunction, std::vector<std::shared_ptr<ABSearchElement>> children)
{
    auto element = std::make_shared<ABSearchElement>();
    element->_isConjunction = true;
    element->_conjunction = conjunction;
    element->_children = std::move(children);
    return element;
}

bool ABSearchElement::matchesRecord(const ABRecord& record) const
{
    if (_isConjunction) {
        // A null child counts as not matching: it makes an "and" fail and adds nothing to an "or".
        const auto matches = [&record](const auto& child) { return child && child->matchesRecord(record); };
        // Without children an "or" matches no record and an "and" matches every one.
        return _conjunction == kABSearchOr ? std::any_of(_children.begin(), _children.end(), matches)
                                           : std::all_of(_children.begin(), _children.end(), matches);
    }
    const QVariant value = record.valueForProperty(_property);
    if (value.metaType() != QMetaType::fromType<ABMultiValue>())
        return matchesValue(value);
    const auto multiValue = value.value<ABMultiValue>();
    // One fitting entry is enough, also for kABNotEqual: a list of "a" and "b" matches "not equal
    // to a" through "b".
    for (int i = 0; i < multiValue.count(); ++i) {
        if ((_label.isEmpty() || multiValue.labelAtIndex(i) == _label)
            && matchesValue(multiValue.valueAtIndex(i)))
            return true;
    }
    return false;
}

bool ABSearchElement::matchesValue(const QVariant& value) const
{
    if (value.typeId() == QMetaType::QVariantMap) {
        const QVariantMap fields = value.toMap();
        // A map without the named field fails every comparison, kABNotEqual included.
        if (!_key.isEmpty())
            return fields.contains(_key) && matchesText(fields.value(_key).toString());
        return std::any_of(fields.cbegin(), fields.cend(),
            [this](const QVariant& field) { return matchesText(field.toString()); });
    }
    if (value.typeId() == QMetaType::QString)
        return matchesText(value.toString());
    // An unset property never matches, not even kABNotEqual.
    if (!value.isValid())
        return false;
    // Dates and numbers get here; the substring, prefix and case-insensitive comparisons are false
    // for them.
    return (_comparison == kABEqual && value == _value) || (_comparison == kABNotEqual && value != _value);
}

bool ABSearchElement::matchesText(const QString& text) const
{
    const QString wanted = _value.toString();
    switch (_comparison) {
    case kABEqual:
        return text == wanted;
    case kABNotEqual:
        return text != wanted;
    case kABEqualCaseInsensitive:
        return text.compare(wanted, Qt::CaseInsensitive) == 0;
    case kABContainsSubString:
        return text.contains(wanted);
    case kABContainsSubStringCaseInsensitive:
        return text.contains(wanted, Qt::CaseInsensitive);
    case kABPrefixMatch:
        return text.startsWith(wanted);
    case kABPrefixMatchCaseInsensitive:
        return text.startsWith(wanted, Qt::CaseInsensitive);
    }
    return false;
}

} // namespace platform
