// The filter table and typed input reads.
#include "platform/imaging/FilterRegistry.h"

namespace platform {

const FilterRegistry& filterRegistry()
{
    // The table is filled on the first call, and C++ makes that initialisation happen once even
    // with several threads. It must not change afterwards, since each valid Filter keeps a pointer
    // to its entry.
    static const FilterRegistry registry = [] {
        FilterRegistry filters;
        registerColorFilters(filters);
        registerBlurFilters(filters);
        registerDistortionFilters(filters);
        registerStylizeFilters(filters);
        registerTileFilters(filters);
        registerGeneratorFilters(filters);
        registerGeometryFilters(filters);
        return filters;
    }();
    return registry;
}

double FilterInputs::number(const QString& key) const
{
    // A key that is absent, or a value that does not convert, reads as 0.
    return _values.value(key).toDouble();
}

QPointF FilterInputs::point(const QString& key) const
{
    return _values.value(key).toPointF();
}

QRectF FilterInputs::rect(const QString& key) const
{
    return _values.value(key).toRectF();
}

FilterColor FilterInputs::color(const QString& key) const
{
    // A missing colour reads as a default FilterColor, which is opaque black and not transparent.
    return _values.value(key).value<FilterColor>();
}

FilterImage FilterInputs::image(const QString& key) const
{
    // A missing image reads as a null FilterImage, the same as the default from imageInput.
    return _values.value(key).value<FilterImage>();
}

AffineTransform FilterInputs::transform(const QString& key) const
{
    return _values.value(key).value<AffineTransform>();
}

FilterInput imageInput(const QString& key)
{
    return { key, QVariant::fromValue(FilterImage()) };
}

FilterInput numberInput(const QString& key, double value, std::optional<double> minimum)
{
    // The minimum is only recorded here. Filter::setValue applies it, while the default value goes
    // in unchecked.
    return { key, value, minimum };
}

FilterInput pointInput(const QString& key, QPointF value)
{
    return { key, value };
}

FilterInput colorInput(const QString& key, FilterColor value)
{
    return { key, QVariant::fromValue(value) };
}

FilterInput centerInput()
{
    return pointInput("inputCenter", { 150, 150 });
}

} // namespace platform
