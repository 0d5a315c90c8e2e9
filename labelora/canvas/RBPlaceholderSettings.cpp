/*
 * Runs the settings sheet of a placeholder: its kind, prompt, colours, pattern and outline. The
 * form is built on the first call of window(); until then the setters keep their values in fields,
 * and awakeFromNib copies those into the new widgets. From then on the widgets hold the values,
 * and getters and setters go straight to them. A background placeholder gets a form without the
 * kind and outline controls, so its kind stays in the field throughout. OK, Cancel and Escape all
 * end in cancelOrOKAction, which closes the sheet and tells the delegate whether to save.
 */
#include "labelora/canvas/RBPlaceholderSettings.h"

#include "platform/appkit/Sheet.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/StringTable.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Prefix that a kind's title may carry in the pop-up. typeString strips it and setTypeString tries
// it, so callers deal in bare names.
const QString Indent = QStringLiteral("   ");

QString misc(const char* key)
{
    return platform::localizedString(QString::fromLatin1(key), QStringLiteral("Miscellaneous"));
}

} // namespace

RBPlaceholderSettings::RBPlaceholderSettings(bool forBackgroundPlaceholder, QObject* parent)
    : QObject(parent)
    , _isBackgroundPlaceholder(forBackgroundPlaceholder)
{
}

RBPlaceholderSettings::~RBPlaceholderSettings()
{
    // makeForm gives the dialog no parent, so it is deleted here. The pointer is null if window()
    // never ran, which delete accepts.
    delete _window.data();
}

// Keeps the order of the property list and appends whichever of the three fixed kinds it lacks. A
// list holding only Paper gives Paper, Photo, Alphabet; a missing file gives Photo, Paper,
// Alphabet.
QStringList RBPlaceholderSettings::placeholderKinds()
{
    const QString path = platform::Bundle::mainBundle().pathForResource(
        QStringLiteral("PlaceholderKinds"), QStringLiteral("plist"));
    QStringList kinds;
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        for (const QVariant& kind : platform::propertyListFromFile(path).toList())
            kinds.append(kind.toString());
    }
    // The three kinds the canvas treats on their own are always there.
    for (const QString& kind : { QStringLiteral("Photo"), QStringLiteral("Paper"), QStringLiteral("Alphabet") }) {
        if (!kinds.contains(kind))
            kinds.append(kind);
    }
    return kinds;
}

QDialog* RBPlaceholderSettings::window()
{
    if (!_window) {
        // The form must exist before awakeFromNib runs, because the setters called there write to
        // a widget only once it has been made, and otherwise just store the value again.
        _window = makeForm(_isBackgroundPlaceholder);
        awakeFromNib();
    }
    return _window.data();
}

void RBPlaceholderSettings::beginSheet(QWidget* parentWindow)
{
    platform::Sheet::beginSheet(window(), parentWindow, {});
}

QDialog* RBPlaceholderSettings::makeForm(bool background)
{
    auto* dialog = new QDialog;
    dialog->setObjectName(background ? QStringLiteral("BackgroundPlaceholderWindow")
                                     : QStringLiteral("PlaceholderSettings"));
    auto* form = new QFormLayout;
    if (!background) {
        _typePopup = new QComboBox(dialog);
        _typePopup->addItems(placeholderKinds());
        // The activated signal comes from the user's choice and not from setCurrentIndex, so
        // setTypeString can select a kind without typePopupAction overwriting the prompt and
        // colour.
        QObject::connect(_typePopup, &QComboBox::activated, this, [this] { typePopupAction(); });
        form->addRow(misc("Placeholder Type:"), _typePopup);
    }
    _promptTextView = new QPlainTextEdit(dialog);
    _promptTextView->setFixedHeight(60);
    form->addRow(misc("Prompt:"), _promptTextView);
    _promptPopup = new QComboBox(dialog);
    const char* places[] = { "Center", "Top", "Bottom", "Left", "Right", "Top Left", "Top Right", "Bottom Left",
        "Bottom Right" };
    // The item data is the position in places, and promptLocation returns it: Top Left is 5.
    // Reordering the array would change the meaning of stored locations.
    for (qint64 tag = 0; tag <= 8; ++tag)
        _promptPopup->addItem(misc(places[tag]), tag);
    form->addRow(misc("Prompt Position:"), _promptPopup);
    _promptVerticalPopup = new QComboBox(dialog);
    _promptVerticalPopup->addItems({ misc("Horizontal"), misc("Vertical") });
    form->addRow(misc("Prompt Direction:"), _promptVerticalPopup);
    _colorWell = new QToolButton(dialog);
    _labelColorWell = new QToolButton(dialog);
    for (QToolButton* well : { _colorWell, _labelColorWell }) {
        well->setFixedSize(44, 22);
        QObject::connect(well, &QToolButton::clicked, dialog, [well] {
            // The colour dialog returns an invalid colour when cancelled, and the well then keeps
            // the one it has.
            const QColor chosen = QColorDialog::getColor(wellColor(well)->toQColor(), well);
            if (chosen.isValid())
                setWellColor(well, platform::Color::fromQColor(chosen));
        });
    }
    // These defaults remain when no colour is handed over, since setWellColor ignores null.
    setWellColor(_colorWell, platform::Color::whiteColor());
    setWellColor(_labelColorWell, platform::Color::blackColor());
    form->addRow(misc("Color:"), _colorWell);
    _patternPopup = new QComboBox(dialog);
    _patternPopup->addItem(misc("None"), 0);
    // The number goes in after the lookup, so one translated string serves all patterns and can
    // place the number where it likes. The item data is the pattern index, with 0 for None.
    for (qint64 tag = 1; tag <= numberOfPatterns; ++tag)
        _patternPopup->addItem(misc("Pattern %d").replace(QLatin1String("%d"), QString::number(tag)), tag);
    form->addRow(misc("Pattern:"), _patternPopup);
    form->addRow(misc("Prompt Color:"), _labelColorWell);
    if (!background) {
        _hideOutlineCheckbox = new QCheckBox(misc("Hide Outline"), dialog);
        form->addRow(QString(), _hideOutlineCheckbox);
    }
    _cancelButton = new QPushButton(misc("Cancel"), dialog);
    _OKButton = new QPushButton(misc("OK"), dialog);
    _OKButton->setDefault(true);
    for (QPushButton* button : { _cancelButton, _OKButton })
        QObject::connect(button, &QPushButton::clicked, this, [this, button] { cancelOrOKAction(button); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(_cancelButton);
    buttons->addWidget(_OKButton);
    // Escape is Cancel.
    QObject::connect(dialog, &QDialog::rejected, this, [this] { cancelOrOKAction(_cancelButton); });
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(form);
    layout->addLayout(buttons);
    return dialog;
}

void RBPlaceholderSettings::awakeFromNib()
{
    // Values handed over before the form existed are recognised by their prompt colour.
    if (!_labelColor)
        return;
    if (!_isBackgroundPlaceholder) {
        setTypeString(_typeStr);
        setHideOutline(_hideOutline);
    }
    setPromptString(_promptStr);
    setPromptLocation(_promptLocation);
    setPromptIsVertical(_promptIsVertical);
    setColor(_color);
    setPatternIndex(_patternIndex);
    setLabelColor(_labelColor);
}

platform::ColorRef RBPlaceholderSettings::wellColor(const QToolButton* well)
{
    // The colour lives in a dynamic property of the button; the style sheet only displays it. A
    // well that was never given a colour reads as black.
    const QColor color = well->property("wellColor").value<QColor>();
    return platform::Color::fromQColor(color.isValid() ? color : QColor(Qt::black));
}

void RBPlaceholderSettings::setWellColor(QToolButton* well, const platform::ColorRef& color)
{
    if (!color)
        return;
    const QColor shown = color->toQColor();
    well->setProperty("wellColor", shown);
    // HexArgb keeps the alpha in the style: opaque white becomes #ffffffff.
    well->setStyleSheet(QStringLiteral("background-color: %1;").arg(shown.name(QColor::HexArgb)));
}

// Values.

QString RBPlaceholderSettings::typeString() const
{
    if (!_typePopup)
        return _typeStr;
    QString title = _typePopup->currentText();
    return title.startsWith(Indent) ? title.mid(Indent.size()) : title;
}

void RBPlaceholderSettings::setTypeString(const QString& type)
{
    if (!_typePopup) {
        _typeStr = type;
        return;
    }
    // The bare title is tried first, then the indented one. A kind found under neither leaves the
    // selection as it was.
    qint64 index = _typePopup->findText(type);
    if (index < 0)
        index = _typePopup->findText(Indent + type);
    if (index >= 0)
        _typePopup->setCurrentIndex(int(index));
}

QString RBPlaceholderSettings::promptString() const
{
    return _promptTextView ? _promptTextView->toPlainText() : _promptStr;
}

void RBPlaceholderSettings::setPromptString(const QString& prompt)
{
    if (!_promptTextView) {
        _promptStr = prompt;
        return;
    }
    // Selecting everything first makes the insertion replace the old prompt. Unlike setPlainText,
    // this doesn't clear the editor's undo history.
    _promptTextView->selectAll();
    _promptTextView->insertPlainText(prompt);
}

qint64 RBPlaceholderSettings::promptLocation() const
{
    return _promptPopup ? _promptPopup->currentData().toLongLong() : _promptLocation;
}

void RBPlaceholderSettings::setPromptLocation(qint64 location)
{
    if (!_promptPopup) {
        _promptLocation = location;
        return;
    }
    // Looks the location up by item data, not by title or row. One outside 0 to 8, such as 9, is
    // not found and changes nothing.
    const int index = _promptPopup->findData(location);
    if (index >= 0)
        _promptPopup->setCurrentIndex(index);
}

bool RBPlaceholderSettings::promptIsVertical() const
{
    return _promptVerticalPopup ? _promptVerticalPopup->currentIndex() == 1 : _promptIsVertical;
}

void RBPlaceholderSettings::setPromptIsVertical(bool vertical)
{
    if (_promptVerticalPopup)
        _promptVerticalPopup->setCurrentIndex(vertical ? 1 : 0);
    else
        _promptIsVertical = vertical;
}

platform::ColorRef RBPlaceholderSettings::color() const
{
    return _colorWell ? wellColor(_colorWell) : _color;
}

void RBPlaceholderSettings::setColor(const platform::ColorRef& color)
{
    if (_colorWell)
        setWellColor(_colorWell, color);
    else
        _color = color;
}

qint64 RBPlaceholderSettings::patternIndex() const
{
    return _patternPopup ? _patternPopup->currentData().toLongLong() : _patternIndex;
}

void RBPlaceholderSettings::setPatternIndex(qint64 index)
{
    if (!_patternPopup) {
        _patternIndex = index;
        return;
    }
    // An index without an item, below 0 or above numberOfPatterns, leaves the current pattern
    // selected.
    const int item = _patternPopup->findData(index);
    if (item >= 0)
        _patternPopup->setCurrentIndex(item);
}

platform::ColorRef RBPlaceholderSettings::labelColor() const
{
    return _labelColorWell ? wellColor(_labelColorWell) : _labelColor;
}

void RBPlaceholderSettings::setLabelColor(const platform::ColorRef& color)
{
    if (_labelColorWell)
        setWellColor(_labelColorWell, color);
    else
        _labelColor = color;
}

bool RBPlaceholderSettings::hideOutline() const
{
    // A background placeholder reports false even if setHideOutline stored true, as its form has
    // no checkbox for it.
    if (_isBackgroundPlaceholder)
        return false;
    return _hideOutlineCheckbox ? _hideOutlineCheckbox->isChecked() : _hideOutline;
}

void RBPlaceholderSettings::setHideOutline(bool hide)
{
    if (_hideOutlineCheckbox)
        _hideOutlineCheckbox->setChecked(hide);
    else
        _hideOutline = hide;
}

// Actions.

void RBPlaceholderSettings::typePopupAction()
{
    // Choosing a kind replaces the prompt, including one the user typed, and the fill colour;
    // pattern and prompt colour stay. Photo gives "Drag Photo Here" on white when untranslated,
    // while Alphabet puts the word for Letter in the prompt and gets grey, like any kind other
    // than Photo and Paper.
    const QString kind = typeString();
    const QString word = kind == QLatin1String("Alphabet") ? misc("Letter") : kind;
    setPromptString(misc("Drag %@ Here").replace(QLatin1String("%@"), word));
    if (kind == QLatin1String("Photo"))
        setColor(platform::Color::whiteColor());
    else if (kind == QLatin1String("Paper"))
        setColor(platform::Color::blackColor());
    else
        setColor(platform::Color::grayColor());
}

void RBPlaceholderSettings::cancelOrOKAction(QPushButton* sender)
{
    // Nothing happens before the form exists, or for a sender other than its two buttons.
    if (!_window || (sender != _OKButton && sender != _cancelButton))
        return;
    const bool save = sender == _OKButton;
    _window->hide();
    platform::Sheet::endSheet(_window.data(), save ? platform::ModalResponseOK : platform::ModalResponseCancel);
    // Told last, once the sheet has ended. The form is hidden rather than destroyed, so the
    // getters still return what it shows. That holds for Cancel too, where the edits aren't rolled
    // back here and save is what tells the two apart.
    if (_delegate)
        _delegate->placeholderSheet(this, save);
}
