// The SMS receive window.
#include "Organizer/Source/telephony/LWSMSReceiveWindowController.h"

#include "Organizer/Source/telephony/LWSMSMessage.h"

#include <QLabel>
#include <QVBoxLayout>

LWSMSReceiveWindowController::LWSMSReceiveWindowController()
    : _sender(new QLabel(this))
    , _text(new QLabel(this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Incoming SMS Message"));
    // What the phone delivers is shown as it is, never as markup.
    _sender->setTextFormat(Qt::PlainText);
    _text->setTextFormat(Qt::PlainText);
    _text->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(_sender);
    layout->addWidget(_text);
}

LWSMSReceiveWindowController::~LWSMSReceiveWindowController() = default;

void LWSMSReceiveWindowController::setSMSMessage(const std::shared_ptr<LWSMSMessage>& message)
{
    if (!message)
        return;
    _message = message;
    _sender->setText(message->phoneNumber());
    _text->setText(message->message());
}

void LWSMSReceiveWindowController::showWindow()
{
    show();
    raise();
    activateWindow();
}
