// The four drawers beside the design canvas: made on first use through the
// application's factory, one at a time in the window's drawer area, each
// remembering its width; the open one is remembered for the next design mode.
#include "labelora/canvas/RBEditController.h"

#include "platform/foundation/UserDefaults.h"

#include <QWidget>

namespace {

RBEditorDrawerFactory& drawerFactory()
{
    // One factory is shared by all controllers. It starts empty, and until setDrawerFactory fills
    // it toggleDrawer can open the drawer area but makes no drawer.
    static RBEditorDrawerFactory factory;
    return factory;
}

const QString GraphicsDrawerOpenKey = QStringLiteral("Graphics Drawer Open");

} // namespace

void RBEditController::setDrawerFactory(RBEditorDrawerFactory factory)
{
    drawerFactory() = std::move(factory);
}

QString RBEditController::drawerWidthKey(qint64 index)
{
    switch (index) {
    case RBEditorDrawer::GraphicsDrawer:
        return QStringLiteral("Graphics Drawer Width");
    case RBEditorDrawer::FieldsDrawer:
        return QStringLiteral("Fields Drawer Width");
    // The stored key says Scrapbook although the case is the favorites drawer; renaming it would
    // lose the widths users already have saved.
    case RBEditorDrawer::FavoritesDrawer:
        return QStringLiteral("Scrapbook Drawer Width");
    case RBEditorDrawer::TextDrawer:
        return QStringLiteral("Text Drawer Width");
    }
    return {};
}

RBEditorDrawer* RBEditController::drawerAtIndex(qint64 index) const
{
    // Null stands both for an index out of range, such as the -1 of a closed area, and for a
    // drawer not made yet, so callers need one test only.
    return index >= 0 && index < qint64(_drawers.size()) ? _drawers[index].get() : nullptr;
}

// Leaves _openDrawerIndex as it is, because toggleDrawer still compares against it afterwards to
// tell closing from switching.
void RBEditController::putAwayOpenDrawer()
{
    RBEditorDrawer* drawer = drawerAtIndex(_openDrawerIndex);
    if (!drawer)
        return;
    QWidget* view = drawer->mainView();
    if (!view)
        return;
    // The width is read while the view still sits in the drawer area, and one is added: a view 219
    // wide is stored as 220.
    platform::UserDefaults::standardUserDefaults().setDouble(
        double(float(view->width() + 1)), drawerWidthKey(_openDrawerIndex));
    view->hide();
    // Without a parent the view is not deleted along with the drawer area and can be put back by a
    // later toggleDrawer.
    view->setParent(nullptr);
}

void RBEditController::toggleDrawer(qint64 index)
{
    auto& defaults = platform::UserDefaults::standardUserDefaults();
    putAwayOpenDrawer();
    // Asking for the drawer that is already open closes the area; -1 is stored so that no drawer
    // counts as open.
    if (index == _openDrawerIndex) {
        if (_windowController)
            _windowController->openDesignDrawer(false);
        _openDrawerIndex = -1;
        defaults.setInteger(-1, GraphicsDrawerOpenKey);
        return;
    }
    if (_windowController)
        _windowController->openDesignDrawer(true);
    _openDrawerIndex = index;
    if (index < 0 || index >= qint64(_drawers.size()))
        return;

    // A drawer is made once and then kept in its slot, so its state survives closing; the factory
    // may be missing or return null, hence the test below.
    if (!_drawers[index] && drawerFactory())
        _drawers[index] = drawerFactory()(index);
    RBEditorDrawer* drawer = _drawers[index].get();
    if (drawer) {
        if (index == RBEditorDrawer::TextDrawer)
            drawer->setZoomFactor(zoomFactor());
        drawer->setEditController(this);
        QWidget* host = _windowController ? _windowController->drawerSuperview() : nullptr;
        if (QWidget* view = drawer->mainView(); view && host) {
            view->setParent(host);
            view->setGeometry(0, 0, host->width(), host->height());
            view->show();
        }
        if (_windowController)
            _windowController->updateDrawerWidth(index);
        switch (index) {
        case RBEditorDrawer::GraphicsDrawer:
            drawer->setOutlineHeightFromPreferences();
            break;
        case RBEditorDrawer::FavoritesDrawer:
            drawer->setOutlineHeightFromPrefs(QStringLiteral("Favorites Outline Height"));
            break;
        case RBEditorDrawer::TextDrawer:
            drawer->setZoomFactor(zoomFactor());
            break;
        }
    }
    defaults.setInteger(_openDrawerIndex, GraphicsDrawerOpenKey);
}

void RBEditController::setGraphicsDrawerMode(qint64 mode)
{
    // Acts on an existing drawer only and does not make one; the mode is dropped if the drawer was
    // never opened.
    if (RBEditorDrawer* drawer = drawerAtIndex(RBEditorDrawer::GraphicsDrawer))
        drawer->setMode(mode);
}

void RBEditController::importVellumark(const QString& path, qint64 currentIndex, qint64 numFiles)
{
    if (RBEditorDrawer* drawer = drawerAtIndex(RBEditorDrawer::GraphicsDrawer)) {
        drawer->setMode(3);
        drawer->importVellumark(path, currentIndex, numFiles);
    }
}

void RBEditController::setShiftKeyDown(bool down)
{
    if (RBEditorDrawer* drawer = drawerAtIndex(RBEditorDrawer::GraphicsDrawer))
        drawer->setShiftKeyDown(down);
}
