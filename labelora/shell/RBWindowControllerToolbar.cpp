// RBWindowController: the toolbar of each mode, made anew at every switch,
// and the toolbar delegate that fills it.
#include "labelora/shell/RBWindowController.h"

#include "labelora/inspector/RBSearchField.h"
#include "labelora/shell/RBWindowToolbarItems.h"

#include <QToolBar>

#include <utility>

namespace {

qint64 previewToolbarCounter = 0;

} // namespace

qint64 RBWindowController::previewToolbarCount()
{
    return previewToolbarCounter;
}

void RBWindowController::setupToolbars()
{
    if (_searchField)
        return;
    _searchField = new RBSearchField(QRect(0, 0, 160, 32));
    _searchField->setSearchHandler([this](const QString& text) {
        platform::NotificationCenter::defaultCenter().postNotification(
            RBProcessSearchStringNotification, _searchField.data(), { { RBSearchTextStr, text } });
    });
}

void RBWindowController::installToolbar(qint64 mode)
{
    QString identifier;
    bool customizable = false;
    if (mode == RBDocumentWindowDelegate::PreviewMode) {
        ++previewToolbarCounter;
        identifier = RBWindowToolbarItems::viewModeToolbarPrefix + QString::number(previewToolbarCounter);
    } else {
        identifier = RBWindowToolbarItems::editModeToolbarIdentifier;
        customizable = true;
    }
    auto toolbar = std::make_unique<platform::Toolbar>(identifier, _window.get());
    toolbar->setAutosavesConfiguration(customizable);
    toolbar->setAllowsUserCustomization(customizable);
    toolbar->setFirstResponderProvider([this]() -> platform::Responder* { return this; });
    toolbar->setDelegate(this);
    _window->addToolBar(Qt::TopToolBarArea, toolbar->qToolBar());
    std::unique_ptr<platform::Toolbar> old = std::exchange(_toolbar, std::move(toolbar));
    if (old) {
        // The search field and the mode buttons outlive every bar: one the new
        // bar did not take leaves the old one before the old one goes.
        QToolBar* bar = old->qToolBar();
        for (QWidget* kept :
            { static_cast<QWidget*>(_searchField.data()), _window->designPreviewButtonView() }) {
            if (kept && bar->isAncestorOf(kept)) {
                kept->hide();
                kept->setParent(nullptr);
            }
        }
        // The switch may come from a button inside the old bar: it goes once the event is over.
        _window->removeToolBar(bar);
        bar->hide();
        bar->deleteLater();
    }
    _toolbar->validateVisibleItems();
}

QStringList RBWindowController::toolbarAllowedItemIdentifiers(platform::Toolbar*)
{
    return RBWindowToolbarItems::allowedItemIdentifiers();
}

QStringList RBWindowController::toolbarUnofferedItemIdentifiers(platform::Toolbar*)
{
    return RBWindowToolbarItems::unofferedItemIdentifiers();
}

QStringList RBWindowController::toolbarDefaultItemIdentifiers(platform::Toolbar* toolbar)
{
    return RBWindowToolbarItems::defaultItemIdentifiers(toolbar->identifier());
}

std::unique_ptr<platform::ToolbarItem> RBWindowController::itemForItemIdentifier(
    platform::Toolbar* toolbar, const QString& identifier, bool willBeInserted)
{
    setupToolbars();
    RBWindowToolbarItems::Context context;
    context.textIsLocked = _textIsLocked;
    context.smallSizeMode = toolbar->sizeMode() == platform::ToolbarSizeMode::Small;
    context.modeButtons = _window->designPreviewButtonView();
    context.searchField = _searchField;
    context.firstResponder = [this]() -> platform::Responder* { return this; };
    return RBWindowToolbarItems::itemForIdentifier(identifier, context);
}
