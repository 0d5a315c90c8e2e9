/*
 * Asks the user for a text encoding in a modal dialog and decodes bytes with the answer.
 * decodeChoosingEncoding drives it: it builds one chooser, runs the dialog, reads the encoding
 * number from the selected menu item and tries to decode, with an alert before the next round when
 * that fails. The constructor creates the widgets and then fills the pop-up menu, whose items
 * carry the encoding numbers as tags. The OK button ends the modal run, and the decoding happens
 * in the loop once that run has returned.
 */
#include "frameworks/RUDazizodazi/LWTextEncodingWindowController.h"

#include "frameworks/RUDazizodazi/StringEncoding.h"
#include "platform/appkit/Alert.h"
#include "platform/appkit/ModalWindow.h"
#include "platform/appkit/PopUpButton.h"
#include "platform/appkit/Sheet.h"
#include "platform/appkit/WindowPlacement.h"
#include "platform/foundation/StringTable.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace {

struct ChooserEncodingItem {
    const char* title;
    quint32 encoding;
};

// The menu shows the entries in this order, and the first one is selected at the start. The titles
// are shown as written here, without a lookup in the string table.
constexpr std::array chooserEncodingItems {
    ChooserEncodingItem { "UTF-8", UTF8StringEncoding },
    ChooserEncodingItem { "UTF-16", UnicodeStringEncoding },
    ChooserEncodingItem { "ISO Latin 1", ISOLatin1StringEncoding },
    ChooserEncodingItem { "ISO Latin 2", ISOLatin2StringEncoding },
    ChooserEncodingItem { "ISO 2022 JP", ISO2022JPStringEncoding },
    ChooserEncodingItem { "EUC", JapaneseEUCStringEncoding },
    ChooserEncodingItem { "Shift-JIS", ShiftJISStringEncoding },
    ChooserEncodingItem { "Windows CP 1251 (Cyrillic)", WindowsCP1251StringEncoding },
    ChooserEncodingItem { "Windows CP 1252 (Latin 1)", WindowsCP1252StringEncoding },
    ChooserEncodingItem { "Windows CP 1253 (Greek)", WindowsCP1253StringEncoding },
    ChooserEncodingItem { "Windows CP 1254 (Turkish)", WindowsCP1254StringEncoding },
    ChooserEncodingItem { "Windows CP 1250 (Latin 2)", WindowsCP1250StringEncoding },
    ChooserEncodingItem { "Mac OS Roman", MacOSRomanStringEncoding },
};

QString chooserText(const char* key)
{
    return platform::localizedString(QString::fromUtf8(key), QString());
}

} // namespace

LWTextEncodingWindowController::LWTextEncodingWindowController()
    : _window(std::make_unique<QDialog>())
{
    _window->setObjectName("LWTextEncodingWindowController");
    _window->setWindowTitle(chooserText("Text Encoding"));
    // The labels, the pop-up button and the OK button are children of the dialog, which deletes
    // them; the raw pointers in the members are valid as long as _window lives.
    _calExplanationTxt
        = new QLabel(chooserText("The text encoding of the calendar data could not be determined. "
                                 "Choose the encoding the calendar was written in."),
            _window.get());
    _cardExplanationTxt
        = new QLabel(chooserText("The text encoding of the contact data could not be determined. "
                                 "Choose the encoding the contacts were written in."),
            _window.get());
    for (QLabel* label : { _calExplanationTxt, _cardExplanationTxt }) {
        label->setWordWrap(true);
        // Plain text keeps characters such as < in a translation from being read as markup.
        label->setTextFormat(Qt::PlainText);
    }
    _calExplanationTxt->setObjectName("_calExplanationTxt");
    _cardExplanationTxt->setObjectName("_cardExplanationTxt");
    // The calendar explanation is the one shown at first; setShowsCardExplanation switches both
    // labels, so that one of them is shown at a time.
    _cardExplanationTxt->setVisible(false);
    _encodingsPopUp = new platform::PopUpButton(false, _window.get());
    _encodingsPopUp->setObjectName("_encodingsPopUp");
    _okButton = new QPushButton(chooserText("OK"), _window.get());
    _okButton->setObjectName("_okButton");
    _okButton->setDefault(true);
    // The lambda holds this, so the controller must stay at its address while the dialog lives;
    // with the dialog as context, the connection ends when the dialog is destroyed.
    QObject::connect(_okButton, &QPushButton::clicked, _window.get(), [this] { okClicked(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(_okButton);
    auto* layout = new QVBoxLayout(_window.get());
    layout->addWidget(_calExplanationTxt);
    layout->addWidget(_cardExplanationTxt);
    layout->addWidget(_encodingsPopUp);
    layout->addLayout(buttons);
    _window->setMinimumWidth(360);
    // Comes last because it uses _encodingsPopUp, which must exist by then.
    awakeFromNib();
}

LWTextEncodingWindowController::~LWTextEncodingWindowController() = default;

void LWTextEncodingWindowController::awakeFromNib()
{
    // Emptying the menu first keeps a repeated call from adding the encodings twice.
    _encodingsPopUp->removeAllItems();
    for (const ChooserEncodingItem& item : chooserEncodingItems)
        _encodingsPopUp->addItemWithTitle(QString::fromLatin1(item.title), item.encoding);
    _encodingsPopUp->selectItem(_encodingsPopUp->items().value(0));
}

bool LWTextEncodingWindowController::showsCardExplanation() const
{
    // isHidden tells the label's own state, so the answer is right even before the window is
    // shown, when isVisible would be false for both labels.
    return !_cardExplanationTxt->isHidden();
}

void LWTextEncodingWindowController::setShowsCardExplanation(bool shows)
{
    _cardExplanationTxt->setHidden(!shows);
    _calExplanationTxt->setHidden(shows);
}

void LWTextEncodingWindowController::okClicked()
{
    // The modal run is tested first, then the sheet, which needs a parent window; a window that is
    // neither is just closed.
    if (platform::ModalWindow::modalWindow() == _window.get())
        platform::ModalWindow::stopModal();
    else if (const QWidget* parent = _window->parentWidget();
             parent && platform::Sheet::attachedSheet(parent) == _window.get())
        platform::Sheet::endSheet(_window.get(), platform::ModalResponseOK);
    else
        _window->close();
}

quint32 LWTextEncodingWindowController::chosenEncoding() const
{
    const QAction* item = _encodingsPopUp->selectedItem();
    // 0 stands for no selected item.
    return item ? quint32(platform::menuItemTag(item)) : 0;
}

QString LWTextEncodingWindowController::decodeChoosingEncoding(
    const QByteArray& data, DataKind kind, quint32* chosen)
{
    LWTextEncodingWindowController chooser;
    // The explanation is chosen before adjustSize, because a hidden label takes no room in the
    // layout and the window is sized for the visible one.
    chooser.setShowsCardExplanation(kind == DataKind::Card);
    chooser.window()->adjustSize();
    platform::placeWindow(chooser.window(), nullptr);
    // The chooser lives outside the loop, so after a failure the user finds the window with the
    // encoding selected last.
    for (;;) {
        platform::ModalWindow::runModalForWindow(chooser.window());
        const quint32 encoding = chooser.chosenEncoding();
        // The test is whether there is a text, not whether it has characters: an empty string that
        // was decoded also ends the loop.
        if (std::optional<QString> text = stringWithData(data, encoding)) {
            chooser.window()->close();
            if (chosen)
                *chosen = encoding;
            return *text;
        }
        platform::Alert alert;
        alert.setMessageText(chooserText("Couldn\u2019t interpret the string."));
        // Each kind of data has its own whole sentence, so that each can be translated as one; the
        // application's name is filled in for %@ after the translation has been looked up.
        alert.setInformativeText(platform::fillPlaceholders(kind == DataKind::Card
                ? chooserText("%@ could not interpret the vCard data using the chosen encoding. Please try a "
                              "different encoding.")
                : chooserText("%@ could not interpret the vCal data using the chosen encoding. Please try a "
                              "different encoding."),
            { QCoreApplication::applicationName() }));
        alert.addButtonWithTitle(chooserText("OK"));
        alert.runModal();
    }
}
