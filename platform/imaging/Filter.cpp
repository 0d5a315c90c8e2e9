// Filters by name over the filter table.
#include "platform/imaging/Filter.h"

#include "platform/imaging/FilterRegistry.h"

#include <algorithm>

namespace platform {

Filter::Filter(const QString& name)
    : _name(name)
{
    const FilterRegistry& registry = filterRegistry();
    const auto found = registry.constFind(name);
    // The pointer aims into the table itself. It stays valid because filterRegistry() returns one
    // static table that is const once built, so copies of a Filter can share it. An unknown name
    // leaves it null.
    if (found != registry.constEnd())
        _description = &found.value();
    setDefaults();
}

QStringList Filter::filterNames()
{
    QStringList names = filterRegistry().keys();
    names.sort();
    return names;
}

QStringList Filter::inputKeys() const
{
    QStringList keys;
    if (_description) {
        for (const FilterInput& input : _description->inputs)
            keys << input.key;
    }
    return keys;
}

void Filter::setDefaults()
{
    _inputs.clear();
    if (!_description)
        return;
    for (const FilterInput& input : _description->inputs)
        _inputs.insert(input.key, input.defaultValue);
}

void Filter::setValue(const QString& key, const QVariant& value)
{
    if (!_description)
        return;
    const auto input = std::find_if(_description->inputs.begin(), _description->inputs.end(),
        [&](const FilterInput& candidate) { return candidate.key == key; });
    if (input == _description->inputs.end())
        return;
    // With a minimum of 0, -5 is stored as 0.0 and 7 as 7.0. Points, values that do not convert to
    // a number and inputs without a minimum are stored as given.
    if (input->minimum && value.canConvert<double>() && value.metaType().id() != QMetaType::QPointF) {
        _inputs.insert(key, std::max(value.toDouble(), *input->minimum));
        return;
    }
    _inputs.insert(key, value);
}

QVariant Filter::valueForKey(const QString& key) const
{
    if (key == QLatin1String("outputImage"))
        return QVariant::fromValue(outputImage());
    return _inputs.value(key);
}

FilterImage Filter::outputImage() const
{
    if (!_description)
        return {};
    // FilterInputs holds only a reference to _inputs, so make has to copy out whatever its image
    // needs after this call.
    return _description->make(FilterInputs(_inputs));
}

} // namespace platform
