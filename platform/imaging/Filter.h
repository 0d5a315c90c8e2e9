// A filter of the engine, made by its name with the filter's defaults; its
// inputs are set by key and its result is "outputImage". Numbers below an
// input's minimum are raised to it.
#pragma once

#include "platform/imaging/FilterImage.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace platform {

struct FilterDescription;

class Filter {
public:
    // The named filter with its default inputs; an unknown name gives a filter
    // that is not valid and has no output.
    explicit Filter(const QString& name);
    static Filter filterWithName(const QString& name) { return Filter(name); }
    // Every filter name the engine knows.
    static QStringList filterNames();

    bool isValid() const { return _description != nullptr; }
    const QString& name() const { return _name; }
    QStringList inputKeys() const;

    // Puts every input back to its default.
    void setDefaults();
    // Values: numbers, QPointF (vectors), QRectF, FilterColor, FilterImage,
    // AffineTransform. Unknown keys are ignored.
    void setValue(const QString& key, const QVariant& value);
    // An input's value, or "outputImage".
    QVariant valueForKey(const QString& key) const;

    // The result, evaluated only when rendered; null while a needed image is missing.
    FilterImage outputImage() const;

private:
    QString _name;
    const FilterDescription* _description = nullptr;
    QVariantMap _inputs;
};

} // namespace platform
