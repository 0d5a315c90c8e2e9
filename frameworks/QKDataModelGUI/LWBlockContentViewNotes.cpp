// The notes block.
#include "frameworks/QKDataModelGUI/LWBlockContentViewNotes.h"

#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/LWCardSettings.h"
#include "frameworks/QKDataModelGUI/LWRaisedTextView.h"

#include <QFontMetrics>
#include <QVBoxLayout>

// Shows a record's notes in one text view and writes the whole text back at every change, with no
// separate commit. loadRecordIntoView raises _loading around its own setPlainText, so that
// textEdited does not take a load for an edit.
LWBlockContentViewNotes::LWBlockContentViewNotes(QObject* parent)
    : LWBlockContentViewController(parent)
{
}

void LWBlockContentViewNotes::loadView(QWidget* view)
{
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    _text = new LWRaisedTextView(view);
    _text->setObjectName(QStringLiteral("notes"));
    _text->setContinuousSpellCheckingEnabled(settings().continuousSpellCheckingEnabled);
    _text->setAutocompletionEnabled(settings().autocompleteEnabled);
    // The height setting counts lines of text.
    const qint64 lines = std::clamp<qint64>(settings().defaultHeightOfNotesBlock, 1, 40);
    // A setting of 5 with a line spacing of 16 gives 5 * 16 + 8 = 88 pixels; a setting of 0 counts
    // as 1 line and 100 as 40.
    _text->setFixedHeight(QFontMetrics(_text->font()).lineSpacing() * int(lines) + 8);
    layout->addWidget(_text);
    connect(_text, &QPlainTextEdit::textChanged, this, &LWBlockContentViewNotes::textEdited);
}

void LWBlockContentViewNotes::loadRecordIntoView()
{
    view();
    _loading = true;
    const QKRecordRef& record = representedObject();
    _text->setPlainText(record ? record->valueForProperty(QKNotesProperty).toString() : QString());
    _loading = false;
}

void LWBlockContentViewNotes::textEdited()
{
    if (_loading || !representedObject() || !isEditable())
        return;
    const QString text = _text->toPlainText();
    // Emptied notes are passed on as an invalid QVariant, not as an empty string.
    setRecordValue(text.isEmpty() ? QVariant() : QVariant(text), QKNotesProperty);
}

bool LWBlockContentViewNotes::hasContent() const
{
    const QKRecordRef& record = representedObject();
    return record && !record->valueForProperty(QKNotesProperty).toString().isEmpty();
}
