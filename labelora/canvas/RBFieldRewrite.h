// Gives one merge field of a text graphic a new attribute dictionary, as one
// undoable change of the text.
#pragma once

#include <QVariantMap>

class RBTextArea;

// entry is the field's rollover record ("RBFieldRange", "RBFieldDictionary").
// A range that no longer lies in the text, or no longer holds that very field,
// changes nothing and answers false.
bool rewriteFieldOfRolloverEntry(RBTextArea& text, const QVariantMap& entry, const QVariantMap& dictionary);
