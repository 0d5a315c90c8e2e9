// A drawer shown beside the design canvas (graphics, fields, favourites,
// text library), as the design editor drives it. The drawers are made by the
// application through a factory the editor is given; a drawer never made is
// simply absent.
#pragma once

#include <QString>

#include <functional>
#include <memory>

class QWidget;
class RBEditController;

class RBEditorDrawer {
public:
    enum Index : qint64 { GraphicsDrawer = 0, FieldsDrawer = 1, FavoritesDrawer = 2, TextDrawer = 3 };

    virtual ~RBEditorDrawer() = default;

    // The view placed into the window's drawer area.
    virtual QWidget* mainView() const = 0;
    // The editor the drawer inserts into; not owned, null when it goes.
    virtual void setEditController(RBEditController* editor) = 0;

    // Graphics drawer.
    virtual void setOutlineHeightFromPreferences() { }
    virtual void setMode(qint64 mode) { }
    virtual void importVellumark(const QString& path, qint64 currentIndex, qint64 numFiles) { }
    virtual void setShiftKeyDown(bool down) { }
    virtual void selectVellumarkImageType(const QString& type) { }
    // Favourites drawer.
    virtual void setOutlineHeightFromPrefs(const QString& key) { }
    // Text library drawer.
    virtual void setZoomFactor(double zoom) { }
};

// Makes the drawer of an index; null when the application has none.
using RBEditorDrawerFactory = std::function<std::unique_ptr<RBEditorDrawer>(qint64 index)>;
