/*
 * Builds and shows a small window with two pages of help text. The constructor makes all the
 * widgets, while title, page, size and position wait for the first showWindow(), which runs
 * awakeFromNib() once. showViewIndex() stores its choice for that moment, or applies it at once if
 * the window has been set up already.
 */
#include "labelora/shell/RBHelpWindowController.h"

#include "labelora/shell/RBProjectTypes.h"

#include "platform/appkit/WindowFrameAutosave.h"
#include "platform/foundation/UserDefaults.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

const QString RBHelpWindowController::DisableSmartTemplateHelpKey
    = QStringLiteral("DisableSmartTemplateHelp");

namespace {

QWidget* helpView(const QString& textKey)
{
    auto* view = new QWidget;
    auto* label = new QLabel(rbproject::layoutSheetString(textKey), view);
    label->setWordWrap(true);
    // Plain text keeps the label from reading markup into the string.
    label->setTextFormat(Qt::PlainText);
    auto* layout = new QVBoxLayout(view);
    layout->addWidget(label);
    view->resize(420, 220);
    return view;
}

} // namespace

RBHelpWindowController::RBHelpWindowController()
{
    _window = new QWidget(nullptr, Qt::Window);
    _views = new QStackedWidget(_window);
    _views->addWidget(helpView(QStringLiteral("Help Text")));
    _views->addWidget(helpView(QStringLiteral("Smart Template Help Text")));
    _dontShowAgain = new QCheckBox(rbproject::layoutSheetString(QStringLiteral("Don't show again")), _window);
    auto* done = new QPushButton(rbproject::layoutSheetString(QStringLiteral("Done")), _window);
    done->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(_dontShowAgain);
    buttons->addStretch();
    buttons->addWidget(done);
    auto* layout = new QVBoxLayout(_window);
    layout->addWidget(_views);
    layout->addLayout(buttons);
    connect(done, &QPushButton::clicked, this, [this] { doneAction(); });
    connect(_dontShowAgain, &QCheckBox::toggled, this, [this] { dontShowAgainAction(); });
}

RBHelpWindowController::~RBHelpWindowController()
{
    // The window has no parent to delete it; its child widgets go with it.
    delete _window;
}

RBHelpWindowController& RBHelpWindowController::sharedHelpWindow()
{
    // Never deleted, so its widgets are not destroyed during static cleanup, after the application
    // object may be gone.
    static RBHelpWindowController* shared = new RBHelpWindowController;
    return *shared;
}

void RBHelpWindowController::showViewIndex(qint64 index, const QString& title)
{
    _viewIndex = index;
    _viewTitle = title;
    if (_loaded) {
        _views->setCurrentIndex(index == 0 ? 0 : 1);
        _window->setWindowTitle(_viewTitle);
    }
}

void RBHelpWindowController::awakeFromNib()
{
    _loaded = true;
    _views->setCurrentIndex(_viewIndex == 0 ? 0 : 1);
    _window->setWindowTitle(_viewTitle);
    // Adds room for the margins and the button row: a page of 420 by 220 gives a window of 440 by
    // 280.
    _window->resize(_views->currentWidget()->size().grownBy(QMargins(10, 10, 10, 50)));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = _window->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        _window->move(frame.topLeft());
    }
    // A frame the user gave it before wins over the centre.
    platform::setFrameAutosaveName(_window, QStringLiteral("SmartTemplateHelp"));
}

void RBHelpWindowController::showWindow()
{
    if (!_loaded)
        awakeFromNib();
    _window->show();
    _window->raise();
}

void RBHelpWindowController::doneAction()
{
    // Closing only hides the window, as it is not set to delete itself, so the shared controller
    // can show it again.
    _window->close();
}

void RBHelpWindowController::dontShowAgainAction()
{
    // Runs on each change of the box, so clearing it stores false again. showWindow() itself does
    // not consult this setting.
    platform::UserDefaults::standardUserDefaults().setBool(
        _dontShowAgain->isChecked(), DisableSmartTemplateHelpKey);
}
