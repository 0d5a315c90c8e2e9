// The notes block of an event or task.
#include "frameworks/QKDataModelGUI/LWBlockContentViewCalendarNotes.h"

#include "frameworks/QKDataModel/QKProperties.h"
#include "frameworks/QKDataModelGUI/LWCardSettings.h"
#include "frameworks/QKDataModelGUI/LWRaisedTextView.h"

#include <QFontMetrics>
#include <QVBoxLayout>

// Edits the description of an event or a task in a plain text view. Loading puts the stored text
// into the view with _loading raised, because textChanged fires for that too and would otherwise
// count as an edit. Typing runs through textEdited, which writes the text to the record when it
// differs.
LWBlockContentViewCalendarNotes::LWBlockContentViewCalendarNotes(QObject* parent)
    : LWBlockContentViewCalendarBlock(parent)
{
}

void LWBlockContentViewCalendarNotes::loadView(QWidget* view)
{
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    _text = new LWRaisedTextView(view);
    _text->setObjectName(QStringLiteral("calendarNotes"));
    // Room for four lines and 8 pixels more: a line spacing of 16 gives 72.
    _text->setFixedHeight(QFontMetrics(_text->font()).lineSpacing() * 4 + 8);
    _text->setContinuousSpellCheckingEnabled(settings().continuousSpellCheckingEnabled);
    layout->addWidget(_text);
    connect(_text, &QPlainTextEdit::textChanged, this, &LWBlockContentViewCalendarNotes::textEdited);
}

// Asked anew on each use, since the block can show an event first and a task later.
QString LWBlockContentViewCalendarNotes::descriptionProperty() const
{
    return isTask() ? QKCalendarTaskDescriptionProperty : QKCalendarEventDescriptionProperty;
}

void LWBlockContentViewCalendarNotes::loadRecordIntoView()
{
    view();
    _loading = true;
    const QKRecordRef& record = representedObject();
    _text->setPlainText(record ? record->valueForProperty(descriptionProperty()).toString() : QString());
    _loading = false;
}

bool LWBlockContentViewCalendarNotes::hasContent() const
{
    const QKRecordRef& record = representedObject();
    return record && !record->valueForProperty(descriptionProperty()).toString().isEmpty();
}

void LWBlockContentViewCalendarNotes::textEdited()
{
    if (!acceptsEdits())
        return;
    const QString text = _text->toPlainText();
    // textChanged can also fire for formatting alone, which must not count as an edit.
    // acceptsEdits has already ruled out a null record.
    if (text == representedObject()->valueForProperty(descriptionProperty()).toString())
        return;
    // Emptied notes are passed on as an invalid value, not as an empty string.
    setRecordValue(text.isEmpty() ? QVariant() : QVariant(text), descriptionProperty());
}
