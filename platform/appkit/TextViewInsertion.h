// Puts text into a plain or rich text view that takes typing, as one editing
// step: in the selection's place, or before the selection, which stays.
#pragma once

#include <QString>

class QWidget;

namespace platform {

enum class TextInsertion { ReplacingSelection, BeforeSelection };

// A plain or rich text view that is not read-only.
bool isEditableTextView(const QWidget* widget);

// In a rich text view the text takes the view's font (the default font at 12
// points where it has none) and, withColour, its text colour. Does nothing and
// answers false for a widget that is no editable text view.
bool insertTextIntoView(QWidget* textView, const QString& text, TextInsertion where, bool withColour);

} // namespace platform
