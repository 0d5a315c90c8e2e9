// Settings sheets of calendar records.
#include "frameworks/QKDataModelGUI/LWRecordInspectorWindowController.h"

#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKProperties.h"
#include "platform/appkit/ModalWindow.h"
#include "platform/foundation/StringTable.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the parts shared by the sheets: the form with its title row, the hidden error text and
// the buttons. Subclasses add their rows through form().
LWRecordInspectorWindowController::LWRecordInspectorWindowController(
    const QString& windowTitle, QWidget* parent)
    : QDialog(parent)
    , _form(new QFormLayout)
    , _title(new QLineEdit(this))
    , _error(new QLabel(this))
{
    setWindowTitle(windowTitle);
    _title->setObjectName(QStringLiteral("_titleTxt"));
    _form->addRow(platform::localizedString(QStringLiteral("Title:"), {}), _title);
    _error->setWordWrap(true);
    _error->hide();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("_okButton"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("_cancelButton"));
    // A false from okClicked() leaves the sheet open for correction. Otherwise the sheet ends the
    // way it was started: runModal() waits for stopModal(), while a sheet shown as an ordinary
    // dialog needs accept().
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (!okClicked())
            return;
        if (platform::ModalWindow::modalWindow() == this)
            platform::ModalWindow::stopModal();
        else
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, [this] {
        if (platform::ModalWindow::modalWindow() == this)
            platform::ModalWindow::abortModal();
        else
            reject();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(_form);
    layout->addWidget(_error);
    layout->addWidget(buttons);
}

void LWRecordInspectorWindowController::setRecord(const QKRecordRef& record)
{
    _record = record;
    _title->setText(record ? record->valueForProperty(QKDMCalendarTitleProperty).toString() : QString());
    // A library already set wins over the record's own.
    if (record && !_library)
        _library = record->library();
}

QKLibrary* LWRecordInspectorWindowController::library() const
{
    // Once the pop-up exists its selection decides. value() gives null for an index outside the
    // list, such as -1 when there are no choices.
    if (_libraryPopUp)
        return _libraryChoices.value(_libraryPopUp->currentIndex());
    return _library;
}

void LWRecordInspectorWindowController::setLibrary(QKLibrary* library)
{
    _library = library;
    // A library that is not among the choices leaves the pop-up's selection alone.
    if (_libraryPopUp && _libraryChoices.contains(library))
        _libraryPopUp->setCurrentIndex(int(_libraryChoices.indexOf(library)));
}

void LWRecordInspectorWindowController::setLibraryChoices(const QList<QKLibrary*>& libraries)
{
    _libraryChoices = libraries;
    // Made on the first call and only refilled later. Row 1 is directly below the title.
    if (!_libraryPopUp) {
        _libraryPopUp = new QComboBox(this);
        _libraryPopUp->setObjectName(QStringLiteral("_libraryPopUp"));
        _form->insertRow(1, platform::localizedString(QStringLiteral("Library:"), {}), _libraryPopUp);
    }
    _libraryPopUp->clear();
    for (QKLibrary* choice : libraries)
        _libraryPopUp->addItem(choice->name());
    // Refilling loses the earlier selection, so the remembered library is selected again if it is
    // offered.
    setLibrary(_library);
}

qint64 LWRecordInspectorWindowController::runModal()
{
    const qint64 response = platform::ModalWindow::runModalForWindow(this);
    // stopModal() and abortModal() end the modal run without accept() or reject(), so the sheet is
    // hidden here.
    hide();
    return response;
}

// Stores the title, then the subclass's fields, then saves if _addsAndSaves is set. True means the
// sheet may close.
bool LWRecordInspectorWindowController::okClicked()
{
    QKLibrary* const library = this->library();
    // A library is needed only when the sheet saves by itself.
    if (!_record || (!library && _addsAndSaves))
        return false;
    const QString title = _title->text().trimmed();
    // A blank title is ignored and the record keeps the one it had.
    if (!title.isEmpty())
        _record->setValue(title, QKDMCalendarTitleProperty);
    storeFields();
    if (!_addsAndSaves)
        return true;
    _library = library;
    // A record that already belongs to a library is updated; one without is new and is added.
    if (_record->library())
        _library->updateRecord(_record);
    else
        _library->addRecord(_record);
    platform::Error error;
    // On failure the message is shown and the sheet stays open, but the fields are already written
    // to the record.
    if (!_library->save(&error)) {
        _error->setText(error.localizedDescription());
        _error->show();
        return false;
    }
    _error->hide();
    return true;
}

QString LWRecordInspectorWindowController::errorText() const
{
    // isVisible() is also false while the sheet itself is hidden, so read the error while the
    // sheet is on screen.
    return _error->isVisible() ? _error->text() : QString();
}
