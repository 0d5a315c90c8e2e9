// Told and asked by a text view about the user's changes.
#pragma once

#include "platform/foundation/Range.h"

#include <QString>

#include <optional>

namespace platform {

class TextView;

class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    // Before characters in range are replaced (replacement absent: only
    // attributes change); false refuses the change.
    virtual bool shouldChangeTextInRange(
        TextView& view, Range range, const std::optional<QString>& replacement)
    {
        return true;
    }
    // Before the selection changes; the answer is the selection made.
    virtual Range shouldChangeSelection(TextView& view, Range oldRange, Range newRange) { return newRange; }
    virtual void textViewDidChangeSelection(TextView& view, Range oldRange) { }
    virtual void textDidChange(TextView& view) { }
};

} // namespace platform
