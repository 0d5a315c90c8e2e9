// The built-in shapes of the shapes library (types 9999 to 10037): the class
// each one is made of and the settings it gets once made.
#pragma once

#include "labelora/model/RBGraphicsStore.h"

#include <QString>

#include <functional>

struct RBBuiltInShape {
    qint64 type = 0;
    QString className;
    bool alternateShape = false;
};

// The 39 built-in shapes in type order.
const QList<RBBuiltInShape>& RBBuiltInShapes();
// Makes the shape of the type with the maker (a class name and alternate
// flag give a new shape, or null) and applies its settings; null for another
// type or when the maker makes none.
RBGraphicRef RBMakeBuiltInShape(
    qint64 type, const std::function<RBGraphicRef(const QString& className, qint64 alternateShape)>& make);
