/*
 * Works out the tab strip as plain geometry, with no widgets and no stored state. An open
 * favourites, fields or text tab is 8 taller and the tab above it 8 shorter, so the four heights
 * add up to 305 whichever drawer is open. From 12 they end at 317, leaving 12 free in the 329 high
 * group.
 */
#include "labelora/shell/RBDrawerTabs.h"

namespace RBDrawerTabs {

namespace {

Tab tab(const QString& name, double height)
{
    // The pressed image is the normal name plus H, as in "TextTab1|TextTab1H".
    return { name + QLatin1Char('|') + name + QLatin1Char('H'), height };
}

} // namespace

Tab tabForDrawer(Drawer drawer, qint64 open)
{
    switch (drawer) {
    case FavoritesDrawer:
        return open == FavoritesDrawer ? tab(QStringLiteral("FavoritesTab1"), 87)
                                       : tab(QStringLiteral("FavoritesTab0"), 79);
    case FieldsDrawer:
        if (open == FieldsDrawer)
            return tab(QStringLiteral("ContactsTab1"), 85);
        return open == FavoritesDrawer ? tab(QStringLiteral("ContactsTab0S"), 69)
                                       : tab(QStringLiteral("ContactsTab0"), 77);
    case TextDrawer:
        if (open == TextDrawer)
            return tab(QStringLiteral("TextTab1"), 72);
        return open == FieldsDrawer ? tab(QStringLiteral("TextTab0S"), 56)
                                    : tab(QStringLiteral("TextTab0"), 64);
    case GraphicsDrawer:
        if (open == GraphicsDrawer)
            return tab(QStringLiteral("GraphicsTab1"), 85);
        return open == TextDrawer ? tab(QStringLiteral("GraphicsTab0S"), 77)
                                  : tab(QStringLiteral("GraphicsTab0"), 85);
    }
    return {};
}

std::array<QRectF, 4> tabFrames(qint64 open)
{
    std::array<QRectF, 4> frames;
    double y = firstTabY;
    // This is the stacking order, not the enum's, so frames are stored by drawer: favourites come
    // first but land in frames[2].
    for (Drawer drawer : { FavoritesDrawer, FieldsDrawer, TextDrawer, GraphicsDrawer }) {
        const double height = tabForDrawer(drawer, open).height;
        frames[size_t(drawer)] = QRectF(0, y, tabWidth, height);
        y += height;
    }
    return frames;
}

StripLayout stripLayout(double height)
{
    StripLayout layout;
    const qint64 b = qint64(height - 330) / 2;
    layout.bottomFiller = QRectF(0, 1, tabWidth, double(b));
    // At 600 high, b is 135, the group starts at 136 and the top filler covers 465 to 600. Below
    // 330 the group keeps its top at the strip's top and loses its bottom: 300 gives -29.
    layout.groupY = height < 330 + double(b) ? height - tabGroupHeight : double(b + 1);
    layout.topFiller = QRectF(
        0, tabGroupHeight + layout.groupY, tabWidth, double(qint64(height - tabGroupHeight - layout.groupY)));
    return layout;
}

} // namespace RBDrawerTabs
