// The zoom scroll view's three pop-ups, placed left of the horizontal scroller.
#include "labelora/inspector/RBZoomScrollView.h"

#include "frameworks/QKAppKit/QKPopUpImageButton.h"
#include "platform/foundation/StringTable.h"
#include "platform/graphics/ImageResources.h"

#include <QAction>
#include <QFontMetricsF>
#include <QIcon>
#include <QLayout>
#include <QMenu>
#include <QPixmap>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

constexpr int popupHeight = 16;
constexpr int zoomPopupWidth = 62;
constexpr int layerPopupWidth = 81;
// Index of "100%" in zoomPercentTitles; it must follow if presets are added before it.
constexpr int zoomStartItem = 4;

QKPopUpImageButton* makePopup(QWidget* parent, const QRect& frame, const QString& imageName)
{
    auto* popup = new QKPopUpImageButton(frame, false, parent);
    const QImage image = platform::imageNamed(imageName);
    popup->setPopupImage(image);
    // The pressed image is the same as the normal one until a caller sets another, as
    // setDpiPopupImages does.
    popup->setAlternatePopupImage(image);
    // Ten pixels, as the 16-pixel pop-ups are made for.
    QFont font = popup->font();
    font.setPixelSize(10);
    popup->setFont(font);
    popup->setFocusPolicy(Qt::NoFocus);
    return popup;
}

// An empty spacer as wide as the pop-up. It goes into the scroller's row in the pop-up's place, so
// a pop-up taller than the row does not stretch it.
QWidget* makeRoom(QWidget* parent, const QKPopUpImageButton* popup)
{
    auto* room = new QWidget(parent);
    room->setFixedWidth(popup->width());
    return room;
}

} // namespace

// The room takes its width from the pop-up, so the pop-up's member must stay declared before the
// room's.
RBZoomScrollView::RBZoomScrollView(QWidget* parent)
    : platform::RulerScrollView(parent)
    , _zoomPopupButton(makePopup(this, QRect(0, 0, zoomPopupWidth, popupHeight), QStringLiteral("ZoomPopup")))
    , _zoomRoom(makeRoom(this, _zoomPopupButton))
{
    // The pop-ups are placed against the horizontal scroller, so it has to stay shown even when
    // there is nothing to scroll.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    _zoomPopupButton->setTitleRectOffsets(8, 2, 1, 0);
    for (const QString& title : zoomPercentTitles())
        _zoomPopupButton->addItemWithTitle(title);
    // The 14 presets take items 0 to 13, this empty one is 14, and the custom one after it lands
    // on 15, the value of CustomZoomItem.
    _zoomPopupButton->addItemWithTitle(QString());
    _zoomPopupButton->addItemWithTitle(QStringLiteral(" 100%"));
    _zoomPopupButton->selectItemAtIndex(zoomStartItem);
    reserveRoom();
}

void RBZoomScrollView::setZoomPopupAction(PopupAction action)
{
    _zoomPopupButton->setAction(std::move(action));
}

void RBZoomScrollView::setLayerPopupAction(PopupAction action)
{
    // An action given before addLayerPopup is dropped, not kept for later. The resolution pop-up's
    // setter works the same way.
    if (_layerPopupButton)
        _layerPopupButton->setAction(std::move(action));
}

void RBZoomScrollView::setDpiPopupAction(PopupAction action)
{
    if (_dpiPopupButton)
        _dpiPopupButton->setAction(std::move(action));
}

const QStringList& RBZoomScrollView::zoomPercentTitles()
{
    static const QStringList titles { QStringLiteral("25%"), QStringLiteral("33%"), QStringLiteral("50%"),
        QStringLiteral("67%"), QStringLiteral("100%"), QStringLiteral("150%"), QStringLiteral("200%"),
        QStringLiteral("300%"), QStringLiteral("400%"), QStringLiteral("600%"), QStringLiteral("800%"),
        QStringLiteral("1200%"), QStringLiteral("1600%"), QStringLiteral("2100%") };
    return titles;
}

void RBZoomScrollView::setZoomPercent(qint64 percent)
{
    // The custom item is the last one, so removing it and appending the new title puts it back at
    // the same index. A percentage of 137 shows as " 137%"; a value that is also a preset still
    // selects this item, not the preset.
    _zoomPopupButton->removeItemAtIndex(CustomZoomItem);
    _zoomPopupButton->addItemWithTitle(QStringLiteral(" %1%").arg(percent));
    _zoomPopupButton->selectItemAtIndex(CustomZoomItem);
}

void RBZoomScrollView::addLayerPopup()
{
    if (_layerPopupButton)
        return;
    // The frame's position is provisional, as reserveRoom ends by placing the pop-ups; its size is
    // what counts.
    _layerPopupButton = makePopup(
        this, QRect(zoomPopupWidth, 0, layerPopupWidth, popupHeight), QStringLiteral("LayerPopup"));
    _layerPopupButton->setTitleRectOffsets(8, 2, 12, 0);
    // These two items stay at the end of the menu, and numberOfLayerNames subtracts them. Another
    // fixed item would mean changing that count and editLayersItemIndex too.
    _layerPopupButton->addSeparatorItem();
    _layerPopupButton->addItemWithTitle(
        platform::localizedString(QStringLiteral("Edit Layers..."), QStringLiteral("Miscellaneous")));
    _layerRoom = makeRoom(this, _layerPopupButton);
    reserveRoom();
}

qint64 RBZoomScrollView::numberOfLayerNames() const
{
    // With three names the menu has five items, so this gives 3 and "Edit Layers..." is item 4.
    return _layerPopupButton ? _layerPopupButton->numberOfItems() - 2 : 0;
}

void RBZoomScrollView::insertLayerName(const QString& name, qint64 index)
{
    if (!_layerPopupButton)
        return;
    // Clamping keeps names ahead of the separator: with two names, an index of 9 becomes 2, the
    // separator's place, and pushes it down.
    _layerPopupButton->insertItemWithTitle(name, std::clamp<qint64>(index, 0, numberOfLayerNames()));
    fitLayerPopupToNames();
}

void RBZoomScrollView::removeLayerNameAtIndex(qint64 index)
{
    // The upper bound keeps the separator and "Edit Layers..." from being removed.
    if (!_layerPopupButton || index < 0 || index >= numberOfLayerNames())
        return;
    _layerPopupButton->removeItemAtIndex(index);
    fitLayerPopupToNames();
}

void RBZoomScrollView::removeAllLayerNames()
{
    // The count is read once, before it shrinks; removing item 0 each time moves the next name up
    // into its place.
    for (qint64 i = numberOfLayerNames(); i > 0; --i)
        _layerPopupButton->removeItemAtIndex(0);
    fitLayerPopupToNames();
}

void RBZoomScrollView::fitLayerPopupToNames()
{
    if (!_layerPopupButton)
        return;
    const QFontMetricsF metrics(_layerPopupButton->font());
    const QRectF title = _layerPopupButton->titleRect();
    // The part of the width that the title cannot use. A widest name of 90.4 with insets of 20
    // gives 111 after rounding up, plus 1, so 112; short names fall back to 81.
    const double insets = _layerPopupButton->width() - title.width();
    double widest = 0;
    for (qint64 i = 0; i < numberOfLayerNames(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(_layerPopupButton->itemTitleAtIndex(i)));
    const int width = std::max(layerPopupWidth, int(std::ceil(widest + insets)) + 1);
    // Most changes of names leave the width alone, and then the row need not be laid out again.
    if (width == _layerPopupButton->width())
        return;
    _layerPopupButton->setFixedSize(width, _layerPopupButton->height());
    if (_layerRoom)
        _layerRoom->setFixedWidth(width);
    // The scroller's row makes the new room at once, so the scroller moves along.
    if (QWidget* row = horizontalScrollBar()->parentWidget(); row && row != this && row->layout())
        row->layout()->activate();
    placePopups();
}

void RBZoomScrollView::selectLayerNameAtIndex(qint64 index)
{
    if (_layerPopupButton && index >= 0 && index < numberOfLayerNames())
        _layerPopupButton->selectItemAtIndex(index);
}

void RBZoomScrollView::addDpiPopup()
{
    if (_dpiPopupButton)
        return;
    // This pop-up takes its size from its image, while the other two have fixed sizes.
    const QSize imageSize = platform::imageNamed(QStringLiteral("DpiPopup")).size();
    const int x = _layerPopupButton ? _layerPopupButton->x() + _layerPopupButton->width() : zoomPopupWidth;
    _dpiPopupButton = makePopup(this, QRect(QPoint(x, 0), imageSize), QStringLiteral("DpiPopup"));
    _dpiPopupButton->setTitleRectOffsets(19, 2, 12, 0);
    _dpiImageName = QStringLiteral("DpiPopup");
    _dpiRoom = makeRoom(this, _dpiPopupButton);
    reserveRoom();
}

void RBZoomScrollView::reserveRoom()
{
    // Each room added on the left goes before the others.
    for (QWidget* room : { _layerRoom, _dpiRoom, _zoomRoom })
        if (room)
            room->setParent(this);
    // Each addition goes to the far left, so adding layer, dpi, zoom reads zoom, dpi, layer on
    // screen. placePopups walks that second order, and the two lists must stay the reverse of each
    // other.
    for (QWidget* room : { _layerRoom, _dpiRoom, _zoomRoom })
        if (room)
            addScrollBarWidget(room, Qt::AlignLeft);
    placePopups();
}

// Each pop-up keeps its size and meets the bottom edge of the scroller's row,
// so a pop-up taller than the scroller stands above it.
void RBZoomScrollView::placePopups()
{
    const QWidget* row = horizontalScrollBar()->parentWidget();
    // When the scroller has no row of its own, its own frame stands in for the row's.
    const QRect rowFrame = row && row != this ? row->geometry() : horizontalScrollBar()->geometry();
    int x = rowFrame.x();
    for (QKPopUpImageButton* popup : { _zoomPopupButton, _dpiPopupButton, _layerPopupButton }) {
        if (!popup)
            continue;
        // A row at y 300 of height 14 ends at 314, so a 16-pixel pop-up goes to y 298.
        popup->move(x, rowFrame.y() + rowFrame.height() - popup->height());
        popup->raise();
        x += popup->width();
    }
}

void RBZoomScrollView::resizeEvent(QResizeEvent* event)
{
    // The base class goes first, so that the pop-ups are placed by the frames it leaves.
    platform::RulerScrollView::resizeEvent(event);
    placePopups();
}

void RBZoomScrollView::setDpiItems(const QList<QPair<QString, QString>>& titlesAndImages)
{
    if (!_dpiPopupButton)
        return;
    _dpiPopupButton->removeAllItems();
    for (const auto& [title, image] : titlesAndImages) {
        if (title.isEmpty()) {
            _dpiPopupButton->addSeparatorItem();
            continue;
        }
        _dpiPopupButton->addItemWithTitle(title);
        // The icon goes to the menu's last action, which is the item just added, so the title has
        // to be added first.
        if (!image.isEmpty())
            _dpiPopupButton->menu()->actions().constLast()->setIcon(
                QIcon(QPixmap::fromImage(platform::imageNamed(image))));
    }
}

void RBZoomScrollView::selectDpiItemAtIndex(qint64 index)
{
    // Separators count as items here, so the index is the position in the list given to
    // setDpiItems.
    if (_dpiPopupButton)
        _dpiPopupButton->selectItemAtIndex(index);
}

qint64 RBZoomScrollView::indexOfSelectedDpiItem() const
{
    return _dpiPopupButton ? _dpiPopupButton->indexOfSelectedItem() : -1;
}

QString RBZoomScrollView::dpiItemTitleAtIndex(qint64 index) const
{
    return _dpiPopupButton ? _dpiPopupButton->itemTitleAtIndex(index) : QString();
}

qint64 RBZoomScrollView::numberOfDpiItems() const
{
    return _dpiPopupButton ? _dpiPopupButton->numberOfItems() : 0;
}

void RBZoomScrollView::setDpiPopupImages(const QString& imageName, const QString& alternateImageName)
{
    if (!_dpiPopupButton)
        return;
    _dpiPopupButton->setPopupImage(platform::imageNamed(imageName));
    _dpiPopupButton->setAlternatePopupImage(platform::imageNamed(alternateImageName));
    // Only the normal image's name is kept for dpiPopupImageName; the alternate one is not.
    _dpiImageName = imageName;
}
