// The table of filters: each one's inputs with their defaults and minimums,
// and how it builds its output from them.
#pragma once

#include "platform/graphics/AffineTransform.h"
#include "platform/imaging/FilterImage.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace platform {

// Typed reads of a filter's inputs.
class FilterInputs {
public:
    explicit FilterInputs(const QVariantMap& values)
        : _values(values)
    {
    }
    double number(const QString& key) const;
    QPointF point(const QString& key) const;
    QRectF rect(const QString& key) const;
    FilterColor color(const QString& key) const;
    FilterImage image(const QString& key) const;
    AffineTransform transform(const QString& key) const;

private:
    const QVariantMap& _values;
};

struct FilterInput {
    QString key;
    QVariant defaultValue;
    std::optional<double> minimum = std::nullopt;
};

struct FilterDescription {
    QList<FilterInput> inputs;
    std::function<FilterImage(const FilterInputs&)> make;
};

using FilterRegistry = QHash<QString, FilterDescription>;

// The filters, registered by family.
const FilterRegistry& filterRegistry();
void registerColorFilters(FilterRegistry& registry);
void registerBlurFilters(FilterRegistry& registry);
void registerDistortionFilters(FilterRegistry& registry);
void registerStylizeFilters(FilterRegistry& registry);
void registerTileFilters(FilterRegistry& registry);
void registerGeneratorFilters(FilterRegistry& registry);
void registerGeometryFilters(FilterRegistry& registry);

// The common inputs.
FilterInput imageInput(const QString& key = QStringLiteral("inputImage"));
FilterInput numberInput(const QString& key, double value, std::optional<double> minimum = std::nullopt);
FilterInput pointInput(const QString& key, QPointF value);
FilterInput colorInput(const QString& key, FilterColor value);
// The centre of the filters that have one, at its default place.
FilterInput centerInput();

} // namespace platform
