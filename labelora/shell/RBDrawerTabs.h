// The strip of drawer tabs beside the design area: how each of the four
// tabs looks and how tall it is for the drawer that is open, where they
// stack, and where the tab group and its two fillers sit in a strip of a
// given height. Frames are y-up, in points.
#pragma once

#include <QRectF>
#include <QString>

#include <array>

namespace RBDrawerTabs {

enum Drawer : qint64 { GraphicsDrawer = 0, FieldsDrawer = 1, FavoritesDrawer = 2, TextDrawer = 3 };

constexpr double tabWidth = 21;
constexpr double tabGroupHeight = 329;
constexpr double firstTabY = 12;

struct Tab {
    QString componentImageString; // "normal|pressed"
    double height = 0;
};

// The tab of the drawer for the open drawer (any other index: none open).
Tab tabForDrawer(Drawer drawer, qint64 openDrawer);
// The tabs' frames in the tab group, indexed by drawer, stacked upwards from
// firstTabY: favourites, fields, text, graphics.
std::array<QRectF, 4> tabFrames(qint64 openDrawer);

struct StripLayout {
    QRectF bottomFiller;
    double groupY = 0;
    QRectF topFiller;
};
StripLayout stripLayout(double stripHeight);

} // namespace RBDrawerTabs
