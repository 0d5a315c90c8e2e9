// The drawer area of a window: of the drawers it holds one at most is open,
// shown at that drawer's own width; the host is as wide as the open drawer
// and hidden while none is.
#pragma once

#include <QWidget>

#include <functional>
#include <vector>

namespace platform {

class DrawerHost : public QWidget {
public:
    explicit DrawerHost(QWidget* parent = nullptr);

    // Takes the view into the host; answers the drawer's index.
    int addDrawer(QWidget* view, double width);
    int drawerCount() const { return int(_drawers.size()); }
    QWidget* drawer(int index) const;

    // -1 when none is open.
    int openDrawerIndex() const { return _open; }
    void openDrawer(int index);
    void closeDrawer();
    // Opens the drawer, or closes it when it is the open one.
    void toggleDrawer(int index);

    double drawerWidth(int index) const;
    void setDrawerWidth(int index, double width);

    // Told the index of the drawer now open (-1 for none) after every change.
    void setChangeHandler(std::function<void(int)> handler) { _changed = std::move(handler); }

private:
    struct Drawer {
        QWidget* view;
        double width;
    };
    void show(int index);

    std::vector<Drawer> _drawers;
    int _open = -1;
    std::function<void(int)> _changed;
};

} // namespace platform
