#include "frameworks/QKDataModelGUI/LWCalendarInspectorWindowController.h"

#include "frameworks/QKDataModel/QKLibrary.h"
#include "frameworks/QKDataModel/QKLibraryManager.h"
#include "platform/appkit/ModalWindow.h"
#include "platform/foundation/StringTable.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

LWCalendarInspectorWindowController::LWCalendarInspectorWindowController()
    : _window(std::make_unique<QDialog>())
{
    _window->setObjectName(QStringLiteral("CalendarInspectorWindow"));
    _window->setWindowTitle(platform::localizedString(QStringLiteral("Calendar Settings"), QString()));
    _titleTxt = new QLineEdit(_window.get());
    _titleTxt->setObjectName(QStringLiteral("_titleTxt"));
    _libraryPopUp = new QComboBox(_window.get());
    _okButton = new QPushButton(platform::localizedString(QStringLiteral("OK"), QString()), _window.get());
    _okButton->setObjectName(QStringLiteral("_okButton"));
    _okButton->setDefault(true);
    _cancelButton
        = new QPushButton(platform::localizedString(QStringLiteral("Cancel"), QString()), _window.get());
    _cancelButton->setObjectName(QStringLiteral("_cancelButton"));
    QObject::connect(_okButton, &QPushButton::clicked, _window.get(), [this] { okClicked(); });
    QObject::connect(_cancelButton, &QPushButton::clicked, _window.get(), [this] { cancelClicked(); });
    auto* form = new QFormLayout(_window.get());
    form->addRow(platform::localizedString(QStringLiteral("Title:"), QString()), _titleTxt);
    form->addRow(platform::localizedString(QStringLiteral("Library:"), QString()), _libraryPopUp);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(_cancelButton);
    buttons->addWidget(_okButton);
    form->addRow(buttons);
    for (QKLibrary* library : QKLibraryManager::sharedManager().librariesSupportingModelMask(2))
        setLibrary(library);
}

LWCalendarInspectorWindowController::~LWCalendarInspectorWindowController() = default;

void LWCalendarInspectorWindowController::setLibrary(QKLibrary* library)
{
    if (!library)
        return;
    qsizetype index = _libraries.indexOf(library);
    if (index < 0) {
        _libraries.append(library);
        _libraryPopUp->addItem(library->name());
        index = _libraries.size() - 1;
    }
    _libraryPopUp->setCurrentIndex(int(index));
}

QKLibrary* LWCalendarInspectorWindowController::library() const
{
    return _libraries.value(_libraryPopUp->currentIndex());
}

void LWCalendarInspectorWindowController::setCalendar(const QKDMCalendarRef& calendar)
{
    _calendar = calendar;
    _titleTxt->setText(calendar ? calendar->title() : QString());
}

void LWCalendarInspectorWindowController::okClicked()
{
    if (_calendar && !_titleTxt->text().trimmed().isEmpty())
        _calendar->setTitle(_titleTxt->text().trimmed());
    if (platform::ModalWindow::modalWindow() == _window.get())
        platform::ModalWindow::stopModal();
}

void LWCalendarInspectorWindowController::cancelClicked()
{
    if (platform::ModalWindow::modalWindow() == _window.get())
        platform::ModalWindow::abortModal();
}

qint64 LWCalendarInspectorWindowController::runModal()
{
    const qint64 response = platform::ModalWindow::runModalForWindow(_window.get());
    _window->hide();
    return response;
}
