/*
 * Sets up a window whose whole content is a centred message and two buttons made from one table.
 * The buttons, like the main menu installed on the window, hand their commands to the controller
 * given to the constructor, so nothing is decided here. Their callbacks hold that controller as a
 * plain pointer, and it must outlive the window.
 */
#include "labelora/shell/RBNoDesignWindow.h"

#include "labelora/shell/RBMainMenu.h"
#include "labelora/shell/RBStringTables.h"
#include "platform/appkit/Responder.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

RBNoDesignWindow::RBNoDesignWindow(platform::Responder* controller)
{
    setObjectName(QStringLiteral("NoDesignWindow"));
    setWindowTitle(QStringLiteral("Labelora"));
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(40, 30, 40, 30);
    layout->setSpacing(12);
    auto* text = new QLabel(RBDialogString(QStringLiteral("No design is open.")), content);
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    const struct {
        const char* name;
        const char* title;
        const char* action;
    } buttons[] = { { "NewDesignButton", "New Design\u2026", "newDocument:" },
        { "OpenDesignButton", "Open\u2026", "openDocument:" } };
    for (const auto& button : buttons) {
        auto* push = new QPushButton(RBDialogString(QString::fromUtf8(button.title)), content);
        push->setObjectName(QString::fromLatin1(button.name));
        const QString action = QString::fromLatin1(button.action);
        // The lambda keeps its own copy of action, as the loop's variable is gone when a click
        // arrives.
        connect(push, &QPushButton::clicked, this,
            [controller, action] { platform::sendAction(controller, action); });
        layout->addWidget(push);
    }
    setCentralWidget(content);
    RBMainMenu::install(*this, [controller] { return controller; });
    resize(520, 200);
}
