// The zoom scroll view's three pop-ups, placed left of the horizontal scroller.
#include "labelora/inspector/RBZoomScrollView.h"

#include "platform/foundation/StringTable.h"
#include "platform/graphics/ImageResources.h"

#include <QAction>
#include <QComboBox>
#include <QIcon>
#include <QMenu>
#include <QPixmap>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int popupHeight = 15;
constexpr int zoomPopupWidth = 64;
constexpr int layerPopupWidth = 110;
constexpr int dpiPopupWidth = 34;

QComboBox* makePopup(QWidget* parent, int width)
{
    auto* popup = new QComboBox(parent);
    QFont font = popup->font();
    font.setPointSizeF(9);
    popup->setFont(font);
    popup->setFixedSize(width, popupHeight);
    return popup;
}

QPixmap pixmapNamed(const QString& name)
{
    return QPixmap::fromImage(platform::imageNamed(name));
}

} // namespace

RBZoomScrollView::RBZoomScrollView(QWidget* parent)
    : platform::RulerScrollView(parent)
    , _zoomPopup(makePopup(this, zoomPopupWidth))
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    _zoomPopup->addItems(zoomPercentTitles());
    _zoomPopup->addItem(QString());
    _zoomPopup->addItem(QString());
    connect(_zoomPopup, &QComboBox::activated, this, [this](int index) {
        if (_zoomAction)
            _zoomAction(index);
    });
    addScrollBarWidget(_zoomPopup, Qt::AlignLeft);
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
    _zoomPopup->setItemText(CustomZoomItem, QStringLiteral("%1%").arg(percent));
    _zoomPopup->setCurrentIndex(CustomZoomItem);
}

void RBZoomScrollView::addLayerPopup()
{
    if (_layerPopup)
        return;
    _layerPopup = makePopup(this, layerPopupWidth);
    _layerPopup->insertSeparator(0);
    _layerPopup->addItem(
        platform::localizedString(QStringLiteral("Edit Layers..."), QStringLiteral("Miscellaneous")));
    connect(_layerPopup, &QComboBox::activated, this, [this](int index) {
        if (_layerAction)
            _layerAction(index);
    });
    addScrollBarWidget(_layerPopup, Qt::AlignLeft);
}

qint64 RBZoomScrollView::numberOfLayerNames() const
{
    return _layerPopup ? _layerPopup->count() - 2 : 0;
}

void RBZoomScrollView::insertLayerName(const QString& name, qint64 index)
{
    if (_layerPopup)
        _layerPopup->insertItem(int(std::clamp<qint64>(index, 0, numberOfLayerNames())), name);
}

void RBZoomScrollView::removeAllLayerNames()
{
    if (!_layerPopup)
        return;
    while (_layerPopup->count() > 2)
        _layerPopup->removeItem(0);
}

void RBZoomScrollView::selectLayerNameAtIndex(qint64 index)
{
    if (_layerPopup && index >= 0 && index < numberOfLayerNames())
        _layerPopup->setCurrentIndex(int(index));
}

void RBZoomScrollView::addDpiPopup()
{
    if (_dpiPopup)
        return;
    _dpiPopup = new QToolButton(this);
    _dpiPopup->setFixedSize(dpiPopupWidth, popupHeight);
    _dpiPopup->setPopupMode(QToolButton::InstantPopup);
    _dpiPopup->setAutoRaise(true);
    auto* menu = new QMenu(_dpiPopup);
    _dpiPopup->setMenu(menu);
    connect(menu, &QMenu::triggered, this, [this, menu](QAction* action) {
        if (_dpiAction)
            _dpiAction(menu->actions().indexOf(action));
    });
    addScrollBarWidget(_dpiPopup, Qt::AlignLeft);
}

void RBZoomScrollView::setDpiItems(const QList<QPair<QString, QString>>& titlesAndImages)
{
    if (!_dpiPopup)
        return;
    QMenu* menu = _dpiPopup->menu();
    menu->clear();
    for (const auto& [title, image] : titlesAndImages) {
        if (title.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(title);
        action->setCheckable(true);
        if (!image.isEmpty())
            action->setIcon(QIcon(pixmapNamed(image)));
    }
}

void RBZoomScrollView::selectDpiItemAtIndex(qint64 index)
{
    if (!_dpiPopup)
        return;
    const QList<QAction*> actions = _dpiPopup->menu()->actions();
    for (qsizetype i = 0; i < actions.size(); ++i)
        if (!actions[i]->isSeparator())
            actions[i]->setChecked(i == index);
}

qint64 RBZoomScrollView::indexOfSelectedDpiItem() const
{
    if (!_dpiPopup)
        return -1;
    const QList<QAction*> actions = _dpiPopup->menu()->actions();
    for (qsizetype i = 0; i < actions.size(); ++i)
        if (actions[i]->isChecked())
            return i;
    return -1;
}

QString RBZoomScrollView::dpiItemTitleAtIndex(qint64 index) const
{
    if (index < 0 || index >= numberOfDpiItems())
        return {};
    return _dpiPopup->menu()->actions().at(index)->text();
}

qint64 RBZoomScrollView::numberOfDpiItems() const
{
    return _dpiPopup ? _dpiPopup->menu()->actions().size() : 0;
}

void RBZoomScrollView::setDpiPopupImages(const QString& imageName, const QString& alternateImageName)
{
    if (!_dpiPopup)
        return;
    QIcon icon(pixmapNamed(imageName));
    icon.addPixmap(pixmapNamed(alternateImageName), QIcon::Active);
    _dpiPopup->setIcon(icon);
    _dpiImageName = imageName;
}
