#include "Organizer/Source/contacts/LWFindWinController.h"

#include "frameworks/QKDataModel/QKContactSearchSession.h"
#include "platform/appkit/Sheet.h"
#include "platform/foundation/StringTable.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

LWFindWinController::LWFindWinController(QObject* parent)
    : QObject(parent)
{
}

LWFindWinController::~LWFindWinController()
{
    delete _window.data();
}

QDialog* LWFindWinController::window()
{
    if (_window)
        return _window;
    _window = new QDialog;
    _window->setObjectName(QStringLiteral("FindWindow"));
    auto* buttons = new QHBoxLayout(_window);
    const auto add = [&](const QString& title, void (LWFindWinController::*action)()) {
        auto* button = new QPushButton(platform::localizedString(title, {}), _window);
        button->setObjectName(title);
        buttons->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, action] { (this->*action)(); });
        return button;
    };
    add(QStringLiteral("Clear"), &LWFindWinController::clearClicked);
    add(QStringLiteral("Cancel"), &LWFindWinController::cancelClicked);
    add(QStringLiteral("Search"), &LWFindWinController::searchClicked)->setDefault(true);
    return _window;
}

void LWFindWinController::beginSheet(QWidget* parentWindow, std::function<void(qint64)> didEnd)
{
    platform::Sheet::beginSheet(window(), parentWindow, std::move(didEnd));
}

void LWFindWinController::endSheet(qint64 returnCode)
{
    if (_window)
        platform::Sheet::endSheet(_window, returnCode);
}

void LWFindWinController::searchClicked()
{
    _searchSession = std::make_shared<QKContactSearchSession>(QKSearchLogicAll);
    endSheet(searchReturnCode);
}

void LWFindWinController::cancelClicked()
{
    endSheet(cancelReturnCode);
}

void LWFindWinController::clearClicked()
{
    _searchSession.reset();
    cancelClicked();
}
