// The tags block.
#include "frameworks/QKDataModelGUI/LWBlockContentViewTags.h"

#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKMultiValue.h"
#include "frameworks/QKDataModel/QKPerson.h"
#include "frameworks/QKDataModelGUI/LWAutocompleteTextField.h"
#include "frameworks/QKDataModelGUI/LWBlockHolderView.h"
#include "frameworks/QKDataModelGUI/LWCardSettings.h"
#include "frameworks/QKDataModelGUI/LWFrameworkBundle.h"
#include "frameworks/QKDataModelGUI/LWTheme.h"

#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// Shows a person's tags as grid rows and turns the user's edits into changes of the record.
// loadView builds the grid and the add field; loadRecordIntoView resets the field and lets
// rebuildRows match the rows to the tags. Typed text goes through addFieldFinished to addTags, and
// what that refuses goes to showRefused. A row's button leads to removeTagAtRow. Adding and
// removing both change the person first, then report the custom-field property, then rebuild the
// rows.
LWBlockContentViewTags::LWBlockContentViewTags(QObject* parent)
    : LWBlockContentViewController(parent)
{
}

LWBlockContentViewTags::~LWBlockContentViewTags() = default;

void LWBlockContentViewTags::loadView(QWidget* view)
{
    const RowGrid grid = addRowGrid(view, 0);
    _grid = grid.rows;
    QVBoxLayout* layout = grid.column;
    _addField = new LWAutocompleteTextField(view);
    _addField->setObjectName(QStringLiteral("addTag"));
    _addField->setPlaceholderText(lwLocalizedString(QStringLiteral("Add Tag"), {}));
    _addField->setAutocompletionEnabled(settings().autocompleteEnabled);
    _addField->setCompletionSource(
        [this](const QString& partialWord) { return completionsForPartialWord(partialWord); });
    layout->addWidget(_addField);
    connect(_addField, &QLineEdit::editingFinished, this, &LWBlockContentViewTags::addFieldFinished);
    // QLineEdit sends textEdited for the user's typing but not for setText, so the mark set by
    // showRefused stays until the user changes the text.
    connect(_addField, &QLineEdit::textEdited, this, [this] {
        _addField->setStyleSheet({});
        _addField->setToolTip({});
    });
}

std::shared_ptr<QKPerson> LWBlockContentViewTags::person() const
{
    return qkRecordCast<QKPerson>(representedObject());
}

QKLibrary* LWBlockContentViewTags::keywordLibrary() const
{
    // The record's own library comes first, then the card's, then the last one used, so a person
    // not yet in a library can still get completions.
    if (const QKRecordRef& record = representedObject(); record && record->library())
        return record->library();
    if (LWBlockHolderView* holder = blockHolderView(); holder && holder->library())
        return holder->library();
    return lastLibrary();
}

void LWBlockContentViewTags::loadRecordIntoView()
{
    // The result is dropped: the call is here so that loadView has set _addField before the lines
    // below use it.
    view();
    _addField->clear();
    _addField->setStyleSheet({});
    _addField->setToolTip({});
    rebuildRows();
}

void LWBlockContentViewTags::rebuildRows()
{
    // addTags and removeTagAtRow can run before the view is built; the record is then changed and
    // there are no rows to match.
    if (!_grid)
        return;
    const std::shared_ptr<QKPerson> shown = person();
    const QStringList tags = shown ? shown->tags() : QStringList();
    // Rows are kept and reused by position, so only the end of the list grows or shrinks. Removing
    // the second of four tags drops the fourth row, and the loop over the labels below moves the
    // remaining texts up.
    while (_rows.size() > tags.size()) {
        const Row row = _rows.takeLast();
        delete row.label;
        delete row.remove;
    }
    while (_rows.size() < tags.size()) {
        Row row;
        row.label = new QLabel(view());
        row.label->setForegroundRole(QPalette::Text);
        row.label->setFont(theme().fieldFont());
        row.label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        row.remove = new QToolButton(view());
        row.remove->setAutoRaise(true);
        row.remove->setText(QStringLiteral("\u2212"));
        row.remove->setToolTip(lwLocalizedString(QStringLiteral("Remove Tag"), {}));
        const int index = int(_rows.size());
        _grid->addWidget(row.label, index, 0);
        _grid->addWidget(row.remove, index, 1);
        QToolButton* remove = row.remove;
        connect(remove, &QToolButton::clicked, this, [this, remove] {
            for (int r = 0; r < numberOfRows(); ++r) {
                if (_rows[r].remove == remove) {
                    removeTagAtRow(r);
                    return;
                }
            }
        });
        _rows.append(row);
    }
    // By now there are as many rows as tags, so the row number is a valid index into both lists.
    for (int r = 0; r < numberOfRows(); ++r)
        _rows[r].label->setText(tags[r]);
    // Sets the block's present state again so that it also reaches rows just made; without it a
    // new row's remove button would show on a card that cannot be edited.
    setEditable(isEditable());
    setEnabled(isEnabled());
    setZoomFactor(zoomFactor());
}

// The label's text is the row's only copy of the tag, and removeTagAtRow passes it to the person,
// so the label must hold the tag unaltered.
QString LWBlockContentViewTags::tagAtRow(int row) const
{
    return row >= 0 && row < numberOfRows() && _rows[row].label ? _rows[row].label->text() : QString();
}

QLabel* LWBlockContentViewTags::tagLabelAtRow(int row) const
{
    return row >= 0 && row < numberOfRows() ? _rows[row].label.data() : nullptr;
}

QToolButton* LWBlockContentViewTags::removeButtonAtRow(int row) const
{
    return row >= 0 && row < numberOfRows() ? _rows[row].remove.data() : nullptr;
}

QStringList LWBlockContentViewTags::completionsForPartialWord(const QString& partialWord) const
{
    QKLibrary* library = keywordLibrary();
    if (!library)
        return {};
    const std::shared_ptr<QKPerson> shown = person();
    const QStringList present = shown ? shown->tags() : QStringList();
    // Matching is by prefix, ignoring case and outer blanks. With the keywords Friend, Family and
    // Golf and a person tagged "family", " f" offers Friend alone. An empty word is a prefix of
    // everything, so it offers each keyword the person lacks.
    const QString partial = partialWord.trimmed();
    QStringList offered;
    for (const QString& keyword : library->keywords()) {
        if (keyword.startsWith(partial, Qt::CaseInsensitive)
            && !present.contains(keyword, Qt::CaseInsensitive)
            && !offered.contains(keyword, Qt::CaseInsensitive))
            offered.append(keyword);
    }
    return offered;
}

QStringList LWBlockContentViewTags::addTags(const QString& text)
{
    const std::shared_ptr<QKPerson> shown = person();
    // An empty answer also stands for a block with no person or one not open to edits, not just
    // for text whose tags were all added.
    if (!shown || !isEditable() || !isEnabled())
        return {};
    QKLibrary* library = keywordLibrary();
    QStringList keywords = library ? library->keywords() : QStringList();
    QStringList refused;
    bool added = false;
    for (const QString& part : text.split(QLatin1Char(','))) {
        const QString typed = part.trimmed();
        if (typed.isEmpty())
            continue;
        // With Golf in the keyword list, the text "golf, , Chess" adds "Golf" in the list's
        // spelling, skips the blank part, and adds "Chess" as typed, which is then offered to the
        // list as a new keyword.
        const auto known = std::find_if(keywords.cbegin(), keywords.cend(),
            [&typed](const QString& keyword) { return keyword.compare(typed, Qt::CaseInsensitive) == 0; });
        const QString tag = known != keywords.cend() ? *known : typed;
        // The refused text is kept as typed, not in the keyword's spelling, so the user gets back
        // their own words.
        if (!shown->addTag(tag)) {
            refused.append(typed);
            continue;
        }
        added = true;
        // A keyword list that cannot be saved still leaves the tag on the person.
        if (library && known == keywords.cend() && !library->addKeyword(tag).isEmpty())
            keywords.append(tag);
    }
    // One report and one rebuild cover the whole text, however many tags it held; if every part
    // was refused, neither happens.
    if (added) {
        postRecordWasUpdated(QKCustomFieldProperty);
        rebuildRows();
    }
    return refused;
}

void LWBlockContentViewTags::removeTagAtRow(int row)
{
    const std::shared_ptr<QKPerson> shown = person();
    if (!shown || !isEditable() || !isEnabled() || row < 0 || row >= numberOfRows())
        return;
    // The record is reported as updated only if the person did drop the tag.
    if (!shown->removeTag(tagAtRow(row)))
        return;
    postRecordWasUpdated(QKCustomFieldProperty);
    rebuildRows();
}

void LWBlockContentViewTags::addFieldFinished()
{
    // QLineEdit also ends editing when it loses the focus, so blank text is an ordinary case and
    // just empties the field.
    if (_addField->text().trimmed().isEmpty()) {
        _addField->clear();
        return;
    }
    // Tags that were accepted leave the field even when others in the same text are refused.
    const QStringList refused = addTags(_addField->text());
    if (refused.isEmpty()) {
        _addField->clear();
        return;
    }
    showRefused(refused);
}

void LWBlockContentViewTags::showRefused(const QStringList& refused)
{
    // The refused texts stay in the field, marked, for the user to change.
    _addField->setText(refused.join(QStringLiteral(", ")));
    _addField->setStyleSheet(QStringLiteral("color: #C00000"));
    _addField->setToolTip(lwLocalizedString(QStringLiteral("The contact already has this tag."), {}));
}

bool LWBlockContentViewTags::hasContent() const
{
    // An entry not yet typed counts: it is how a command asks for the block.
    const QKRecordRef& record = representedObject();
    return record
        && record->valueForProperty(QKCustomFieldProperty)
               .value<QKMultiValue>()
               .indexOfFirstInstanceOfLabel(QKLabelKeyword)
        >= 0;
}

void LWBlockContentViewTags::pruneEmptyValues()
{
    const QKRecordRef& record = representedObject();
    if (!record)
        return;
    QKMultiValue fields = record->valueForProperty(QKCustomFieldProperty).value<QKMultiValue>();
    const int before = fields.count();
    // Runs from the last entry to the first, because a removal shifts the later entries down. With
    // blanks at 1 and 2, going upward would remove 1, move the second blank to 1 and step past it.
    // Entries with other labels stay, even if blank.
    for (int index = fields.count() - 1; index >= 0; --index) {
        if (fields.labelAtIndex(index) == QKLabelKeyword
            && fields.valueAtIndex(index).toString().trimmed().isEmpty())
            fields.removeValueAndLabelAtIndex(index);
    }
    // The record is written only if an entry went, and a list left with no entries is stored as a
    // null value instead of an empty list.
    if (fields.count() != before)
        record->setValue(fields.isEmpty() ? QVariant() : QVariant::fromValue(fields), QKCustomFieldProperty);
}

void LWBlockContentViewTags::setEditable(bool editable)
{
    LWBlockContentViewController::setEditable(editable);
    // The state can be set before loadView has run; the base class has taken it by then, and there
    // are no controls to show or hide yet.
    if (!_addField)
        return;
    _addField->setVisible(editable);
    for (const Row& row : std::as_const(_rows))
        row.remove->setVisible(editable);
}
