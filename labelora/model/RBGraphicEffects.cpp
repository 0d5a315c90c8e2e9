// RBGraphic colour adjustments and effect stack: the six adjustments with the
// filters they keep, the effects with a filter list beside them, their undo,
// and the handles that drag an effect's locations.
#include "labelora/model/RBGraphic.h"

#include "labelora/model/LabeloraNotifications.h"
#include "labelora/model/RBEffectKinds.h"
#include "labelora/model/RBValueForms.h"

#include "platform/foundation/Archive.h"
#include "platform/foundation/GeometryStrings.h"
#include "platform/foundation/NotificationCenter.h"

#include <QSet>

#include <cmath>
#include <numbers>

using platform::ColorRef;
using platform::Filter;

namespace {

// Keeps each picture adjustment and effect in step with the filters that carry it out. An
// adjustment setter stores its value undoably, makes, updates or drops its filter, then clears the
// cached picture and reports the change. Effects live in two parallel lists, _effects for the
// stored values and _effectFilters for the filters, so an index must mean the same entry in both.
// Undo steps name an effect by index and call the public setters again, which register the
// opposite step in turn. Handle drags go from frame coordinates to the unit square and end in
// setEffectLocation.
const QString EffectKey = QStringLiteral("effect");
const QString ColorDataKey = QStringLiteral("colorData");

// Reading and writing share this key and the one below, so effects already stored depend on their
// exact spelling, "modifier0" to "modifier5" and "location0" to "location3".
QString modifierKey(int i)
{
    return QStringLiteral("modifier%1").arg(i);
}

QString locationKey(int i)
{
    return QStringLiteral("location%1").arg(i);
}

// Colour-controls input values of an adjustment.
double contrastInput(double v)
{
    // Both branches meet at the neutral 1. For example, -100 gives 0.25, -50 gives 0.625 and 100
    // gives 4, so the lowest setting still leaves some contrast.
    if (v == 0)
        return 1;
    return v < 0 ? (v + 100) / 100 * 0.75 + 0.25 : v / 100 * 3 + 1;
}

double saturationInput(double v)
{
    // The ends are 0 at -100, which is a grey picture, and 3 at 100; 0 gives the neutral 1.
    if (v == 0)
        return 1;
    return v < 0 ? (v + 100) / 100 * 0.75 : v / 100 * 2 + 1;
}

// The effect colour as stored, or null when absent or unreadable.
ColorRef storedColor(const QVariantMap& effect)
{
    const QVariant data = effect.value(ColorDataKey);
    // An absent key yields an invalid QVariant, so it leaves here just like a value of another
    // type, and the unarchiver is handed byte arrays only.
    if (data.typeId() != QMetaType::QByteArray)
        return nullptr;
    return platform::unarchiveColor(data.toByteArray(), platform::ArchiveKind::Keyed);
}

QByteArray keyedColorData(const ColorRef& color)
{
    return platform::archivedDataWithRootObject(QVariant::fromValue(color), platform::ArchiveKind::Keyed);
}

// A stored modifier, 0 when absent.
qint64 storedModifier(const QVariantMap& effect, int i)
{
    // The bound is applied on reading as well as on writing, so a value that entered the map by
    // another way than the setters is held to the same range.
    return rbeffects::boundedModifier(rbvalues::readInteger(effect, modifierKey(i)).value_or(0));
}

// A stored location, the fallback when absent.
QPointF storedLocation(const QVariantMap& effect, int i, QPointF fallback)
{
    return rbeffects::boundedLocation(
        rbvalues::readPoint(effect, locationKey(i)).value_or(fallback), fallback);
}

} // namespace

// Adjustments.

bool RBGraphic::hasAdjustments() const
{
    return _brightness != 0 || _contrast != 0 || _hue != 0 || _saturation != 0 || _sharpness != 0
        || _exposure != 0;
}

namespace {

// The colour-controls filter after one of its three values changed to v.
void updateColorControls(
    std::optional<Filter>& filter, const QString& key, double input, double v, bool othersOff)
{
    // The three colour-controls values share one filter, made by whichever first leaves 0.
    if (v != 0 && !filter)
        filter.emplace(QStringLiteral("CIColorControls"));
    if (!filter)
        return;
    // The filter goes only when all three values are 0. With brightness 20 and contrast 30,
    // setting brightness to 0 keeps the filter and writes its neutral input below; setting
    // contrast to 0 after that drops it.
    if (v == 0 && othersOff) {
        filter.reset();
        return;
    }
    filter->setValue(key, input);
}

// A filter that exists while its value is not 0.
void updateSingleFilter(
    std::optional<Filter>& filter, const char* name, const QString& key, double input, double v)
{
    // No filter stands for the neutral setting, so a value of 0 removes it instead of writing a
    // neutral input.
    if (v == 0) {
        filter.reset();
        return;
    }
    if (!filter)
        filter.emplace(QString::fromLatin1(name));
    filter->setValue(key, input);
}

} // namespace

void RBGraphic::setBrightness(double value)
{
    if (value == _brightness)
        return;
    // The setter itself is handed over for undo, so that undoing also brings the filter back in
    // line with the old value.
    storeUndoably(_brightness, value, &RBGraphic::setBrightness);
    // The last argument looks at the two other values of the shared filter; each of the three
    // setters must name the two it does not change.
    updateColorControls(_colorControlsFilter, QStringLiteral("inputBrightness"), value / 100, value,
        _contrast == 0 && _saturation == 0);
    clearCachedImage();
    didChange();
}

void RBGraphic::setContrast(double value)
{
    if (value == _contrast)
        return;
    storeUndoably(_contrast, value, &RBGraphic::setContrast);
    updateColorControls(_colorControlsFilter, QStringLiteral("inputContrast"), contrastInput(value), value,
        _brightness == 0 && _saturation == 0);
    clearCachedImage();
    didChange();
}

void RBGraphic::setSaturation(double value)
{
    if (value == _saturation)
        return;
    storeUndoably(_saturation, value, &RBGraphic::setSaturation);
    updateColorControls(_colorControlsFilter, QStringLiteral("inputSaturation"), saturationInput(value),
        value, _brightness == 0 && _contrast == 0);
    clearCachedImage();
    didChange();
}

void RBGraphic::setHue(double value)
{
    if (value == _hue)
        return;
    storeUndoably(_hue, value, &RBGraphic::setHue);
    // The angle is in radians: 100 is half a turn, pi, and -50 is minus a quarter turn.
    updateSingleFilter(
        _hueFilter, "CIHueAdjust", QStringLiteral("inputAngle"), value / 100 * std::numbers::pi, value);
    clearCachedImage();
    didChange();
}

void RBGraphic::setExposure(double value)
{
    if (value == _exposure)
        return;
    storeUndoably(_exposure, value, &RBGraphic::setExposure);
    // The scale runs to five stops either way, so 100 gives 5 and -20 gives -1.
    updateSingleFilter(
        _exposureFilter, "CIExposureAdjust", QStringLiteral("inputEV"), value / 100 * 5, value);
    clearCachedImage();
    didChange();
}

void RBGraphic::setSharpness(double value)
{
    if (value == _sharpness)
        return;
    storeUndoably(_sharpness, value, &RBGraphic::setSharpness);
    // Each filter stays once made until the value returns to 0; the radius is set per picture.
    if (value > 0 && !_sharpnessFilter)
        _sharpnessFilter.emplace(QStringLiteral("CIUnsharpMask"));
    // Going straight from 40 to -40 leaves both filters in place, so the presence of a filter does
    // not tell the sign of _sharpness.
    if (value < 0 && !_blurFilter)
        _blurFilter.emplace(QStringLiteral("CIGaussianBlur"));
    if (value == 0) {
        _sharpnessFilter.reset();
        _blurFilter.reset();
    }
    clearCachedImage();
    didChange();
}

// The effect stack.

void RBGraphic::effectsChanged(bool notifyHUD)
{
    // Callers change the lists first and call this last, so that whoever reacts to the change or
    // the notification sees the finished stack.
    clearCachedImage();
    didChange();
    if (notifyHUD)
        platform::NotificationCenter::defaultCenter().postNotification(
            RBUpdateUtilityWindowsForSelection, this);
}

qint64 RBGraphic::indexOfEffect(qint64 kind) const
{
    // The search runs from the end, so the latest of several effects of one kind is found. An
    // entry without a readable kind counts as kind 0.
    for (qint64 i = _effects.size() - 1; i >= 0; --i) {
        if (rbvalues::readInteger(_effects[i].toMap(), EffectKey).value_or(0) == kind)
            return i;
    }
    return NotFound;
}

QVariantMap RBGraphic::effectDictionaryAtIndex(qint64 index) const
{
    // The unsigned cast turns a negative index into a huge one, so a single comparison rejects
    // both ends; the caller then gets an empty map.
    return quint64(index) < quint64(_effects.size()) ? _effects[index].toMap() : QVariantMap();
}

ColorRef RBGraphic::effectColorAtIndex(qint64 index) const
{
    return storedColor(effectDictionaryAtIndex(index));
}

std::vector<Filter> RBGraphic::effectFilterSubarrayAtIndex(qint64 index) const
{
    return quint64(index) < quint64(_effectFilters.size()) ? _effectFilters[index] : std::vector<Filter>();
}

void RBGraphic::addEffect(qint64 kind, qint64 modifier0, qint64 modifier1, qint64 modifier2, qint64 modifier3,
    qint64 modifier4, qint64 modifier5, const QPointF& location0, const QPointF& location1,
    const QPointF& location2, const QPointF& location3, const ColorRef& color, bool notifyHUD)
{
    // 1. Undo removes the effect about to be appended.
    registerUndo([index = numEffects()](RBGraphic& g) { g.removeEffectAtIndex(index, true); });
    // 2.
    QVariantMap effect { { EffectKey, kind } };
    // 3. The picture masks replace an external mask.
    if ((kind == rbeffects::BlackMask || kind == rbeffects::ClearMask) && !_externalMask.isNull())
        setImage(QImage(), 2);
    // 4. The filter, by name with its defaults; a kind without one keeps an empty list.
    const RBEffectKind* description = rbeffects::effectKind(kind);
    // An unknown kind also passes through with an empty list, and its entry holds nothing but the
    // kind.
    std::vector<Filter> filters;
    if (description && !description->filterName.isEmpty())
        filters.emplace_back(description->filterName);
    // 5. The kind's modifiers, locations and colour, defaults for the markers.
    if (description) {
        const qint64 modifiers[6] = { modifier0, modifier1, modifier2, modifier3, modifier4, modifier5 };
        for (int i = 0; i < 6; ++i) {
            // A negative default marks a modifier the kind does not use; it is left out of the map
            // whatever the caller passed.
            if (description->modifiers[i] >= 0) {
                effect.insert(modifierKey(i),
                    rbeffects::boundedModifier(
                        modifiers[i] == RBDefaultEffectModifier ? description->modifiers[i] : modifiers[i]));
            }
        }
        const QPointF locations[4] = { location0, location1, location2, location3 };
        for (int i = 0; i < description->locationCount; ++i) {
            // Only x is tested for the marker, so a caller asking for the default place may leave
            // y at anything.
            const QPointF u = locations[i].x() == RBDefaultEffectLocationX
                ? description->locations[i]
                : rbeffects::boundedLocation(locations[i], description->locations[i]);
            effect.insert(locationKey(i), platform::stringFromPoint(u));
        }
        ColorRef stored = color;
        if (!stored) {
            switch (description->color) {
            case RBEffectKind::DefaultColor::None:
                break;
            case RBEffectKind::DefaultColor::Red:
                stored = platform::Color::redColor();
                break;
            case RBEffectKind::DefaultColor::Black:
                stored = platform::Color::blackColor();
                break;
            // This default is read from the filter just made, so a kind using it must have a
            // filter name; front() needs a filter in the list.
            case RBEffectKind::DefaultColor::FilterColor: {
                const auto c = filters.front()
                                   .valueForKey(QStringLiteral("inputColor"))
                                   .value<platform::FilterColor>();
                stored = platform::Color::colorWithCalibratedRed(c.red, c.green, c.blue, c.alpha);
                break;
            }
            }
        }
        // A colour passed for a kind that takes none is dropped here.
        if (stored && description->color != RBEffectKind::DefaultColor::None)
            effect.insert(ColorDataKey, keyedColorData(stored));
    }
    // 6.
    _effectFilters.push_back(std::move(filters));
    _effects.append(effect);
    effectsChanged(notifyHUD);
}

void RBGraphic::removeEffectAtIndex(qint64 index, bool notifyHUD)
{
    if (quint64(index) >= quint64(_effects.size()))
        return;
    // Undo appends the effect again, at the end of the stack.
    const QVariantMap effect = _effects[index].toMap();
    // Values are copied out before the entry goes. Absent modifiers become 0 and absent locations
    // the middle; addEffect skips the slots the kind does not use, so these fillers are not stored
    // there.
    std::array<qint64, 6> m {};
    for (int i = 0; i < 6; ++i)
        m[i] = storedModifier(effect, i);
    std::array<QPointF, 4> u {};
    for (int i = 0; i < 4; ++i)
        u[i] = storedLocation(effect, i, QPointF(0.5, 0.5));
    registerUndo([kind = rbvalues::readInteger(effect, EffectKey).value_or(0), m, u,
                     color = storedColor(effect)](RBGraphic& g) {
        g.addEffect(kind, m[0], m[1], m[2], m[3], m[4], m[5], u[0], u[1], u[2], u[3], color, true);
    });
    _effects.removeAt(index);
    // Both lists lose the same index, which keeps later effects beside their own filters.
    _effectFilters.erase(_effectFilters.begin() + index);
    effectsChanged(notifyHUD);
}

void RBGraphic::setEffectModifier(qint64 value, const QString& key, qint64 index, bool notifyHUD)
{
    if (quint64(index) >= quint64(_effects.size()))
        return;
    // Bounding comes before the comparison, so pushing past a limit already reached registers no
    // undo step.
    value = rbeffects::boundedModifier(value);
    QVariantMap effect = _effects[index].toMap();
    const qint64 old = rbvalues::readInteger(effect, key).value_or(0);
    if (old == value)
        return;
    // The old value is captured after bounding and comparison, and an absent modifier is
    // remembered as 0, so undo writes an explicit 0 in that case.
    registerUndo([old, key, index](RBGraphic& g) { g.setEffectModifier(old, key, index, false); });
    effect.insert(key, value);
    _effects[index] = effect;
    effectsChanged(notifyHUD);
}

void RBGraphic::setEffectColor(const ColorRef& color, qint64 index, bool notifyHUD)
{
    if (quint64(index) >= quint64(_effects.size()))
        return;
    QVariantMap effect = _effects[index].toMap();
    // There is no test for an equal colour, so each call with a valid index adds an undo step. A
    // null old colour makes undo remove the key again.
    registerUndo([old = storedColor(effect), index](RBGraphic& g) { g.setEffectColor(old, index, false); });
    if (color)
        effect.insert(ColorDataKey, keyedColorData(color));
    else
        effect.remove(ColorDataKey);
    _effects[index] = effect;
    effectsChanged(notifyHUD);
}

void RBGraphic::setEffectLocation(const QPointF& location, const QString& key, qint64 index)
{
    if (quint64(index) >= quint64(_effects.size()))
        return;
    QVariantMap effect = _effects[index].toMap();
    const QPointF old = rbvalues::readPoint(effect, key).value_or(QPointF());
    // The coordinates are compared one by one because QPointF's own == is approximate and could
    // swallow a very small move.
    if (old.x() == location.x() && old.y() == location.y())
        return;
    registerUndo([old, key, index](RBGraphic& g) { g.setEffectLocation(old, key, index); });
    // The location is stored as given, unlike in addEffect; moveEffectKnob pins it to the frame
    // beforehand, and storedLocation bounds it on reading.
    effect.insert(key, platform::stringFromPoint(location));
    _effects[index] = effect;
    effectsChanged(false);
}

void RBGraphic::copyImageEffectsFromGraphic(const RBGraphic& other)
{
    // The kinds are gathered once, before anything is added, so two effects of one kind in the
    // other graphic are both copied. Copying a graphic onto itself adds nothing, which also keeps
    // the loop from growing the list it walks.
    QSet<qint64> present;
    for (const QVariant& effect : std::as_const(_effects))
        present.insert(rbvalues::readInteger(effect.toMap(), EffectKey).value_or(0));
    for (const QVariant& item : other._effects) {
        const QVariantMap effect = item.toMap();
        const qint64 kind = rbvalues::readInteger(effect, EffectKey).value_or(0);
        if (present.contains(kind))
            continue;
        const QPointF middle(0.5, 0.5);
        addEffect(kind, storedModifier(effect, 0), storedModifier(effect, 1), storedModifier(effect, 2),
            storedModifier(effect, 3), storedModifier(effect, 4), storedModifier(effect, 5),
            storedLocation(effect, 0, middle), storedLocation(effect, 1, middle),
            storedLocation(effect, 2, middle), storedLocation(effect, 3, middle), storedColor(effect), false);
    }
}

// Effect location handles.

QPointF RBGraphic::effectHandlePoint(const QPointF& u) const
{
    const QRectF& b = _bounds;
    // Unit y runs against frame y except during an image crop. With y 100, height 50 and u.y 0.2
    // the handle is at 140, or at 110 in a crop. moveEffectKnob holds the inverse, and the two
    // must change together.
    const double y = isImageCrop() ? b.y() + b.height() * u.y() : b.y() + b.height() - b.height() * u.y();
    return { b.x() + b.width() * u.x(), y };
}

QPointF RBGraphic::effectLocationKnobPointForIndex(int index) const
{
    const QVariantMap effect = effectDictionaryAtIndex(_effectIndexForEffectKnob);
    return effectHandlePoint(storedLocation(effect, index, QPointF()));
}

void RBGraphic::saveOriginalEffectLocations()
{
    // These are frame coordinates, not unit ones, because moveEffectKnob compares them with the
    // dragged point. They must be saved before a constrained drag begins.
    QPointF* remembered[4]
        = { &_origEffectLocation0, &_origEffectLocation1, &_origEffectLocation2, &_origEffectLocation3 };
    for (int i = 0; i < 4; ++i)
        *remembered[i] = effectLocationKnobPointForIndex(i);
}

int RBGraphic::moveEffectKnob(int knob, const QPointF& point, bool constrainProportions)
{
    // The four knob numbers must be consecutive, since the difference from the first serves as the
    // location index below.
    if (knob < EffectLocationKnob0 || knob > EffectLocationKnob3)
        return knob;
    QPointF p = point;
    // 1. Along the larger move only.
    if (constrainProportions) {
        const QPointF remembered[4]
            = { _origEffectLocation0, _origEffectLocation1, _origEffectLocation2, _origEffectLocation3 };
        const QPointF o = remembered[knob - EffectLocationKnob0];
        // From (10, 10) to (30, 15) the move is 20 across and 5 along y, so y returns to 10. Equal
        // moves keep the x change.
        if (std::abs(p.y() - o.y()) <= std::abs(p.x() - o.x()))
            p.setY(o.y());
        else
            p.setX(o.x());
    }
    // 2.-3. Inside the frame, as a point of the unit square.
    const QRectF& b = _bounds;
    // Pinning follows the constraint and keeps both results between 0 and 1, which
    // setEffectLocation does not check.
    p = pinPoint(p, b);
    const double uy
        = isImageCrop() ? (p.y() - b.y()) / b.height() : (b.y() + b.height() - p.y()) / b.height();
    setEffectLocation(QPointF((p.x() - b.x()) / b.width(), uy), locationKey(knob - EffectLocationKnob0),
        _effectIndexForEffectKnob);
    return knob;
}
