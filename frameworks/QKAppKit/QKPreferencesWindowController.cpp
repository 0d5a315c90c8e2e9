/*
 * Ties each pane to a checkable toolbar button and a page of a stacked widget, and finds them
 * again by the pane's name. A toolbar click, showWindow and outside callers meet in
 * selectPaneNamed, which loads the pane, switches the page, and updates the title and window size.
 * Panes are built when first selected, so adding one costs no more than its button and an empty
 * page. The toolbar, the group and the stack are children of the window and go with it.
 */
#include "frameworks/QKAppKit/QKPreferencesWindowController.h"

#include "frameworks/QKAppKit/QKPreferencePane.h"
#include "platform/appkit/WindowPlacement.h"
#include "platform/graphics/ImageResources.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QIcon>
#include <QMainWindow>
#include <QPixmap>
#include <QStackedWidget>
#include <QToolBar>

#include <algorithm>

QKPreferencesWindowController::QKPreferencesWindowController(int width)
    : _window(std::make_unique<QMainWindow>())
    , _toolbar(new QToolBar(_window.get()))
    , _group(new QActionGroup(_window.get()))
    , _stack(new QStackedWidget(_window.get()))
    , _width(width)
{
    _window->setObjectName(QStringLiteral("PreferencesWindow"));
    _toolbar->setMovable(false);
    _toolbar->setFloatable(false);
    _toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    _toolbar->setIconSize(QSize(32, 32));
    _toolbar->toggleViewAction()->setVisible(false);
    _window->addToolBar(Qt::TopToolBarArea, _toolbar);
    _window->setCentralWidget(_stack);
    _group->setExclusive(true);
}

// Defined here because unique_ptr needs the complete QMainWindow to delete it, and the header
// merely declares that class.
QKPreferencesWindowController::~QKPreferencesWindowController() = default;

void QKPreferencesWindowController::addPane(const QString& name, std::unique_ptr<QKPreferencePane> pane,
    const QString& imageName, const QString& label, const QString& toolTip)
{
    // Ownership passes to the stack, which becomes the pane's parent in addWidget; the pointers
    // kept in _panes do not own.
    QKPreferencePane* view = pane.release();
    _stack->addWidget(view);
    const QImage image = platform::ImageResources::sharedResources().imageNamed(imageName, 2.0);
    QAction* action = _toolbar->addAction(QIcon(QPixmap::fromImage(image)), label);
    action->setToolTip(toolTip);
    action->setCheckable(true);
    _group->addAction(action);
    QObject::connect(action, &QAction::triggered, _window.get(), [this, name] { selectPaneNamed(name); });
    _panes.push_back({ name, label, view, action });
}

void QKPreferencesWindowController::setTitlePattern(const QString& pattern)
{
    _titlePattern = pattern;
    // The replacement works on a copy, so the pattern keeps its "%@" for the next pane. Pattern
    // "%@ Settings" with label " General " gives "General Settings".
    if (_selected)
        _window->setWindowTitle(
            QString(_titlePattern).replace(QLatin1String("%@"), _selected->label.trimmed()));
}

void QKPreferencesWindowController::showWindow()
{
    // Selecting comes before placing, so the window already has the pane's size when placeWindow
    // runs.
    if (!_selected && !_panes.empty())
        selectPaneNamed(_panes.front().name);
    if (!_placed) {
        // Over the window the user works in, the first time.
        platform::placeWindow(_window.get(), QApplication::activeWindow());
        _placed = true;
    }
    _window->show();
    _window->raise();
    _window->activateWindow();
}

const QKPreferencesWindowController::Pane* QKPreferencesWindowController::find(const QString& name) const
{
    for (const Pane& pane : _panes) {
        if (pane.name == name)
            return &pane;
    }
    return nullptr;
}

bool QKPreferencesWindowController::selectPaneNamed(const QString& name)
{
    const Pane* pane = find(name);
    if (!pane)
        return false;
    // Loading comes first, so willSelect can use the pane's controls and the size hints below take
    // them into account.
    pane->pane->loadMainView();
    pane->pane->willSelect();
    _selected = pane;
    // Needed when the call did not come from the toolbar. setChecked does not send triggered, so
    // this does not call selectPaneNamed again, and the exclusive group unchecks the previous
    // button.
    pane->action->setChecked(true);
    _stack->setCurrentWidget(pane->pane);
    // Passing the pattern already held refills the title with the new pane's label.
    setTitlePattern(_titlePattern);
    // As wide as made, as tall as the pane wants.
    const int height = _toolbar->sizeHint().height() + pane->pane->sizeHint().height();
    // The width given at construction is a minimum: with 500 given, a toolbar of 420 and a pane
    // needing 560, the window becomes 560 wide.
    const int width
        = std::max({ _width, _toolbar->sizeHint().width(), pane->pane->minimumSizeHint().width() });
    _window->setFixedSize(width, height);
    return true;
}

QString QKPreferencesWindowController::selectedPaneName() const
{
    return _selected ? _selected->name : QString();
}

QKPreferencePane* QKPreferencesWindowController::paneNamed(const QString& name) const
{
    const Pane* pane = find(name);
    return pane ? pane->pane : nullptr;
}

QAction* QKPreferencesWindowController::actionForPane(const QString& name) const
{
    const Pane* pane = find(name);
    return pane ? pane->action : nullptr;
}
