// A card's one-line field with completion.
#include "frameworks/QKDataModelGUI/LWAutocompleteTextField.h"

#include <QCompleter>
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
}

LWAutocompleteTextField::~LWAutocompleteTextField() = default;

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
