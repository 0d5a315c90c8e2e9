/*
 * Builds a borderless-looking hint around one of two texts and shows or hides it on request. The
 * constructor makes both hint views, but windowDidLoad() puts only the one chosen by the window
 * type into the window, which takes its size. The other view stays without a parent until the
 * destructor.
 */
#include "labelora/inspector/HUDStatusController.h"

#include "labelora/inspector/HUDContentView.h"
#include "labelora/inspector/HUDWindow.h"
#include "labelora/inspector/RBImageButton.h"

#include "platform/foundation/StringTable.h"

#include <QAbstractButton>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The view has no parent yet, so the caller owns it. The left margin of 24 clears the close
// button, which ends at x 19; adjustSize() gives the view its size now, 24 + 300 + 14 = 338 wide,
// because windowDidLoad() reads it before anything is shown.
QWidget* makeHintView(const QString& text)
{
    auto* view = new QWidget;
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(24, 10, 14, 10);
    auto* label = new QLabel(platform::localizedString(text, QStringLiteral("HUD Status Strings")), view);
    label->setWordWrap(true);
    label->setFixedWidth(300);
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(colors);
    layout->addWidget(label);
    view->adjustSize();
    return view;
}

} // namespace

HUDStatusController::HUDStatusController(qint64 windowType)
    : _window(new HUDWindow)
    , _contentView(_window->contentView())
    , _bezierView(makeHintView(QStringLiteral("Click to add points, drag to pull out curves. Click the first point to "
                                          "close the shape; double-click or press Escape to finish.")))
    , _groupView(makeHintView(QStringLiteral("Double-click a member of the group to select it alone.")))
    , _closeButton(new RBImageButton(_contentView))
    , _windowType(windowType)
{
    _window->setObjectName(QStringLiteral("HUDStatusWindow"));
    // The canvas keeps the keyboard.
    _window->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    _closeButton->setComponentImageString(QStringLiteral("HUDCloseButton|HUDCloseButton1"));
    _closeButton->setGeometry(5, 3, 14, 14);
    QObject::connect(_closeButton, &QAbstractButton::clicked, [this] { close(); });
    // Comes last: it needs the window type, both hint views and the close button.
    windowDidLoad();
}

HUDStatusController::~HUDStatusController()
{
    // The hint in use is a child of the content view; the other has no parent to delete it. For
    // type 1 that is the group hint.
    QWidget* unused = hintView() == _bezierView ? _groupView : _bezierView;
    delete unused;
    delete _window;
}

void HUDStatusController::windowDidLoad()
{
    // The window takes the hint's size, keeping its origin; the hint lies under the close button.
    QWidget* view = hintView();
    _window->setFrame(QRectF(_window->frame().topLeft(), QSizeF(view->size())));
    view->setParent(_contentView);
    view->move(0, 0);
    // A newly parented child lies on top of its siblings, where it would cover the close button
    // and take its clicks.
    view->stackUnder(_closeButton);
    _contentView->setCollapsed(false);
}

QWidget* HUDStatusController::window() const
{
    return _window;
}

void HUDStatusController::showWindow()
{
    _window->orderFront();
}

void HUDStatusController::close()
{
    _window->hide();
}
