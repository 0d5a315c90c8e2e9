// Kerning in steps: each step widens or narrows the spacing of a kern run by
// the size of the font at the run's start over 72 points.
#pragma once

#include "platform/foundation/Range.h"

namespace platform {

class AttributedString;

// A negative direction tightens, a positive one loosens, 0 changes nothing;
// runs without kern count as 0. Answers whether any kern changed.
bool adjustKerning(AttributedString& text, Range range, int direction);
// The kern after one step from the kern given, for text in a font of that size.
double steppedKern(double kern, double pointSize, int direction);

} // namespace platform
