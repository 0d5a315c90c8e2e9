/*
 * Describes the controls each image effect needs, looked up by the effect's number: the labels of
 * its rows, some switches and a size value, and how its first field is displayed. field1Value uses
 * the same table to turn a stored modifier into the number to show.
 */
#include "labelora/inspector/HUDImageEffectInfo.h"

#include <cmath>

HUDImageEffectInfo HUDImageEffectInfo::forEffect(qint64 effect)
{
    using F = Field1;
    const auto rows = [](std::initializer_list<const char*> keys) {
        QStringList labels;
        for (const char* key : keys)
            labels << QString::fromLatin1(key);
        return labels;
    };
    switch (effect) {
    case 0:
    case 1:
    case 10:
        // No labels, so the effect has no rows; values left out at the end of an entry take their
        // defaults.
        return { {}, false, false, 60 };
    case 2:
    case 4:
        // In entries with one to three rows and both switches off, the fourth value grows by 23 a
        // row: 91, 114, 137. Adding a row to such an entry means raising it too.
        return { rows({ "Intensity:" }), false, false, 91 };
    case 3:
        return { rows({ "Intensity:" }), true, false, 122 };
    case 5:
    case 14:
        return { rows({ "Size:" }), false, false, 91, true };
    case 6:
    case 18:
    case 19:
        return { rows({ "Size:" }), false, false, 91 };
    case 7:
        return { rows({ "Resolution:" }), true, false, 122 };
    case 8:
        return { rows({ "Size:", "Height:" }), false, false, 114, true, F::Centered };
    case 9:
        return { rows({ "Size:", "Sharpness:", "Angle:" }), false, false, 137 };
    case 11:
        return { rows({ "Amount:", "Angle:" }), false, false, 114 };
    case 12:
        return { rows({ "Amount:" }), false, false, 91, true };
    case 13:
        return { rows({ "Size:", "Angle:" }), false, false, 114 };
    case 15:
        return { rows({ "Size:", "Scale:" }), false, false, 114, true };
    case 16:
    case 17:
        return { rows({ "Size:", "Angle:" }), false, false, 114, true, F::Centered };
    case 20:
    case 21:
        return { rows({ "Size:", "Intensity:" }), false, false, 114 };
    case 22:
        return { rows({ "Intensity:" }), false, false, 91 };
    case 24:
        return { rows({ "Amount:" }), false, false, 91 };
    case 25:
        return { rows({ "Size:", "Rotate:", "Zoom:" }), false, false, 137, false, F::Degrees };
    case 26:
        return { rows({ "Count:", "Angle:" }), false, false, 114, true, F::Degrees };
    case 27:
        return { rows({ "Size:", "Angle:" }), false, false, 114, true, F::Degrees };
    case 28:
        return { rows({ "Size:", "Sharpness:" }), false, false, 114, true };
    case 29:
        return { rows({ "Size:", "Ray Length:", "Ray Angle:", "Ray Opacity:", "Ray Width:" }), true, false,
            212, true };
    case 30:
        return { rows({ "Size:", "Halo Width:", "Halo Overlap:", "Intensity:", "Contrast:" }), true, false,
            212, true };
    case 31:
    case 32:
        return { {}, false, false, 96 };
    case 33:
    case 34:
        return { rows({ "Size:", "Softness:" }), false, true, 172, true };
    case 35:
        return { rows({ "Size:", "Blur:" }), false, true, 172, true };
    default:
        // Numbers without a case, 23 among them, get a list with one empty label, which differs
        // from the empty list of effects such as 0.
        return { { QString() }, false, false, 0 };
    }
}

// Converts for display only and leaves the stored modifier alone. Centered moves the zero to 50,
// so 0 gives -50 and 100 gives 50.
qint64 HUDImageEffectInfo::field1Value(qint64 effect, qint64 modifier1)
{
    switch (forEffect(effect).field1) {
    case Field1::Centered:
        return modifier1 - 50;
    case Field1::Degrees:
        // Spreads 0 to 100 over a full turn centred on 0: 0 gives -180, 50 gives 0 and 75 gives
        // 90. Fractions are cut towards zero, so 33 gives -61.
        return qint64(std::trunc(3.6 * double(modifier1) - 180));
    case Field1::AsStored:
        break;
    }
    return modifier1;
}
