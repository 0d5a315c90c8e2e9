/*
 * Moves the kerning of the runs in a range one step looser or tighter, in proportion to font size.
 * adjustKerning collects the new values while enumerating and writes them in a second pass.
 */
#include "platform/text/Kerning.h"

#include "platform/text/AttributedString.h"
#include "platform/text/Font.h"
#include "platform/text/TextAttributes.h"

#include <QList>

namespace platform {

// Only the sign of direction counts: at 36 points a step is 0.5, so a kern of 1 becomes 1.5 for
// direction 3 and 0.5 for -1.
double steppedKern(double kern, double pointSize, int direction)
{
    if (direction == 0)
        return kern;
    const double step = pointSize / 72;
    return kern + (direction < 0 ? -step : step);
}

bool adjustKerning(AttributedString& text, Range range, int direction)
{
    if (text.length() == 0 || direction == 0)
        return false;
    // The runs first: setting a kern may merge a run with the next one.
    QList<std::pair<Range, double>> changes;
    text.enumerateAttribute(KernAttributeName, range, [&](const QVariant& value, Range run, bool*) {
        const double kern = value.isValid() ? value.toDouble() : 0;
        const double size
            = Font::fontFromAttributeValue(text.attributeAtIndex(FontAttributeName, run.location))
                  .pointSize();
        const double stepped = steppedKern(kern, size, direction);
        if (stepped != kern)
            changes.append({ run, stepped });
    });
    for (const auto& [run, kern] : changes)
        text.addAttribute(KernAttributeName, kern, run);
    return !changes.isEmpty();
}

} // namespace platform
