#include "labelora/inspector/HUDStatusController.h"

#include "platform/foundation/StringTable.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

QString hintText(qint64 windowType)
{
    if (windowType == HUDStatusController::CurveHintWindow)
        return platform::localizedString(
            QStringLiteral("Click to add points, drag to pull out curves. Click the first point to close the "
                           "shape; double-click or press Escape to finish."),
            QStringLiteral("HUD Status Strings"));
    return {};
}

} // namespace

HUDStatusController::HUDStatusController(qint64 windowType)
{
    // A floating window that never takes the keyboard from the canvas.
    _window = std::make_unique<QWidget>(
        nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    _window->setAttribute(Qt::WA_ShowWithoutActivating);
    _window->setObjectName(QStringLiteral("HUDStatusWindow"));
    _window->setStyleSheet(
        QStringLiteral("#HUDStatusWindow { background: rgba(30, 30, 30, 220); } QLabel { color: white; }"));
    auto* layout = new QVBoxLayout(_window.get());
    layout->setContentsMargins(12, 8, 12, 8);
    auto* label = new QLabel(hintText(windowType), _window.get());
    label->setWordWrap(true);
    label->setMaximumWidth(320);
    layout->addWidget(label);
    _window->adjustSize();
}

HUDStatusController::~HUDStatusController() = default;

void HUDStatusController::showWindow()
{
    _window->show();
    _window->raise();
}

void HUDStatusController::close()
{
    _window->hide();
}
