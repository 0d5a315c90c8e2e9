// The base of the parametric shapes: an outline that depends, besides the
// bounds, on up to two modifiers kept within per-class ranges and on a variant.
#pragma once

#include "RBShape.h"

class RBModifiedShape : public RBShape {
public:
    QString graphicType() const override { return QStringLiteral("RBModifiedShape"); }
    std::shared_ptr<RBGraphic> copy() const override;
    QVariantMap propertyListRepresentation() const override;
    void loadPropertyListRepresentation(const QVariantMap& dictionary) override;

    // Ranges, asked for at every set; a modifier a class does not use stays 0.
    virtual double minModifier1() const { return 0; }
    virtual double maxModifier1() const { return 0; }
    virtual double minModifier2() const { return 0; }
    virtual double maxModifier2() const { return 0; }

    double modifier1() const { return _modifier1; }
    double modifier2() const { return _modifier2; }
    // Undoable even when the value is unchanged; clamped to the minimum, then
    // to the maximum, so the maximum wins in a range that is upside down.
    void setModifier1(double value);
    void setModifier2(double value);

    // The inspector's captions of the modifiers.
    virtual QString modifier1Title() const { return QStringLiteral(""); }
    virtual QString modifier2Title() const { return QStringLiteral(""); }

    qint64 alternateShape() const { return _alternateShape; }
    // Stores only; classes with presets apply them afterwards.
    virtual void setAlternateShape(qint64 variant) { _alternateShape = variant; }

protected:
    std::shared_ptr<RBGraphic> newInstance() const override;
    // Sets the class defaults, clamped, without undo or change notice.
    void initModifiers(double modifier1, double modifier2);
    // The caption for a key of the "ShapeSliders" table.
    static QString sliderTitle(const QString& key);

private:
    static double clamped(double value, double minimum, double maximum);

    double _modifier1 = 0;
    double _modifier2 = 0;
    qint64 _alternateShape = 0;
};
