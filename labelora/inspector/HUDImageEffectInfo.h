// What the effects panel shows for each effect of the stack: the labels of
// its modifier rows, the colour and mask rows, the window height, whether
// the effect has a location handle and how field 1 shows modifier 1.
#pragma once

#include <QString>
#include <QStringList>

struct HUDImageEffectInfo {
    enum class Field1 { AsStored, Centered, Degrees };

    // Label keys of rows 0 to 4 in table "HUD Image Effect Labels".
    QStringList rowLabels;
    bool colorRow = false;
    bool maskRow = false;
    // The inspector window's height with the effect chosen; 0 keeps the height.
    double windowHeight = 0;
    bool locationHandle = false;
    Field1 field1 = Field1::AsStored;

    // The effect's row; effects the table does not list keep row 0 and the height.
    static HUDImageEffectInfo forEffect(qint64 effect);
    // Modifier 1 as field 1 shows it.
    static qint64 field1Value(qint64 effect, qint64 modifier1);
    static bool isMaskEffect(qint64 effect) { return effect >= 33 && effect <= 35; }
    static bool isGenerator(qint64 effect) { return effect == 29 || effect == 30; }
    // The effect is edited on the canvas and is not a chosen effect.
    static constexpr qint64 perspectiveEffect = 32;
};
