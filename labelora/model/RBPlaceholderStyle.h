// The look of a picture placeholder that a graphic and the page background
// share: the label with its place and direction, the colours and the
// pattern, and the one undoable way their owners change a part of it.
#pragma once

#include "platform/foundation/Color.h"

#include <QString>

#include <functional>

class RBPlaceholderStyle {
public:
    QString label; // null shows the default text; empty shows none
    qint64 labelPosition = 0;
    bool labelIsVertical = false;
    platform::ColorRef color;
    qint64 patternIndex = 0;
    platform::ColorRef labelColor;

    // Whether the label is already this one; no label and an empty label differ.
    bool hasLabel(const QString& text) const { return text == label && text.isNull() == label.isNull(); }

    // Stores the value in the field and registers its inverse with the
    // owner's undo: the owner's setter called with the field's old value.
    template <typename Owner, typename T, typename Argument>
    void setUndoably(Owner& owner, void (Owner::*registerUndo)(std::function<void(Owner&)>),
        T RBPlaceholderStyle::*field, const T& value, void (Owner::*setter)(Argument))
    {
        (owner.*registerUndo)(
            [old = this->*field, setter](Owner& target) { std::invoke(setter, target, old); });
        this->*field = value;
    }
};
