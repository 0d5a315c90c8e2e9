/*
 * Holds two modifiers and a variant number, and limits each modifier on its way in to the range
 * its class reports at that moment. Copying and loading extend the RBShape versions and go through
 * the setters, so restored modifiers are clamped and registered for undo like edits. Both take
 * care that a variant's preset does not replace the modifiers being restored.
 */
#include "labelora/model/RBModifiedShape.h"

#include "labelora/model/RBFiniteValues.h"
#include "labelora/model/RBValueForms.h"

#include "platform/foundation/StringTable.h"

std::shared_ptr<RBGraphic> RBModifiedShape::newInstance() const
{
    return std::make_shared<RBModifiedShape>();
}

double RBModifiedShape::clamped(double value, double minimum, double maximum)
{
    // With a range of 0 to 1, a value of 7 becomes 1. In an inverted range of 5 to 3, a value of 4
    // first becomes 5 and then 3.
    double m = value;
    if (m < minimum)
        m = minimum;
    if (m > maximum)
        m = maximum;
    return m;
}

void RBModifiedShape::initModifiers(double modifier1, double modifier2)
{
    // The ranges are virtual, so this belongs in the constructor of the class that defines them.
    // Called while the base is still being constructed, it would see 0 to 0 and store zeros.
    _modifier1 = clamped(modifier1, minModifier1(), maxModifier1());
    _modifier2 = clamped(modifier2, minModifier2(), maxModifier2());
}

void RBModifiedShape::setModifier1(double value)
{
    // Undo restores the clamped value held before, not the one once requested.
    const double old = _modifier1;
    registerUndo([old](RBGraphic& g) { static_cast<RBModifiedShape&>(g).setModifier1(old); });
    _modifier1 = clamped(value, minModifier1(), maxModifier1());
    didChange();
}

void RBModifiedShape::setModifier2(double value)
{
    const double old = _modifier2;
    registerUndo([old](RBGraphic& g) { static_cast<RBModifiedShape&>(g).setModifier2(old); });
    _modifier2 = clamped(value, minModifier2(), maxModifier2());
    didChange();
}

QString RBModifiedShape::sliderTitle(const QString& key)
{
    return platform::localizedString(key, QStringLiteral("ShapeSliders"));
}

std::shared_ptr<RBGraphic> RBModifiedShape::copy() const
{
    const std::shared_ptr<RBGraphic> g = RBShape::copy();
    auto* shape = static_cast<RBModifiedShape*>(g.get());
    // The variant first, so that the copied values overwrite its preset.
    shape->setAlternateShape(_alternateShape);
    shape->setModifier1(_modifier1);
    shape->setModifier2(_modifier2);
    return g;
}

QVariantMap RBModifiedShape::propertyListRepresentation() const
{
    QVariantMap d = RBShape::propertyListRepresentation();
    d.insert(QStringLiteral("ShapeModifier1"), QString::number(_modifier1, 'f', 6));
    d.insert(QStringLiteral("ShapeModifier2"), QString::number(_modifier2, 'f', 6));
    d.insert(QStringLiteral("AlternateShape"), QString::number(_alternateShape));
    return d;
}

void RBModifiedShape::loadPropertyListRepresentation(const QVariantMap& dictionary)
{
    RBShape::loadPropertyListRepresentation(dictionary);
    if (const std::optional<double> m
        = rbvalues::readFiniteReal(dictionary, QStringLiteral("ShapeModifier1")))
        setModifier1(*m);
    if (const std::optional<double> m
        = rbvalues::readFiniteReal(dictionary, QStringLiteral("ShapeModifier2")))
        setModifier2(*m);
    // The stored variant without its preset: the stored modifiers are the
    // shape as it was saved.
    if (const std::optional<qint64> v = rbvalues::readInteger(dictionary, QStringLiteral("AlternateShape")))
        RBModifiedShape::setAlternateShape(*v);
}
