// A card's one-line field with completion.
#include "frameworks/QKDataModelGUI/LWAutocompleteTextField.h"

#include <QCompleter>
#include <QFocusEvent>
#include <QStringListModel>

LWAutocompleteTextField::LWAutocompleteTextField(QWidget* parent)
    : QLineEdit(parent)
    , _completer(new QCompleter(this))
    , _model(new QStringListModel(this))
{
    _completer->setModel(_model);
    _completer->setCaseSensitivity(Qt::CaseInsensitive);
    _completer->setCompletionMode(QCompleter::InlineCompletion);
    setCompleter(_completer);
    connect(this, &QLineEdit::textEdited, this, &LWAutocompleteTextField::textWasEdited);
    // A text given (not typed) while the field is not being edited starts at
    // its beginning; the same text given again puts the cursor at its end too.
    connect(this, &QLineEdit::cursorPositionChanged, this, [this](int, int now) {
        if (now != 0 && !hasFocus() && !isModified())
            setCursorPosition(0);
    });
}

LWAutocompleteTextField::~LWAutocompleteTextField() = default;

void LWAutocompleteTextField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // A popup (the completion list, a menu) leaves the editing as it is.
    if (event->reason() != Qt::PopupFocusReason)
        setCursorPosition(0);
}

QStringList LWAutocompleteTextField::currentCompletions() const
{
    if (!isAutocompleting() || text().isEmpty())
        return {};
    return _source(text());
}

void LWAutocompleteTextField::textWasEdited(const QString&)
{
    _model->setStringList(currentCompletions());
}
