// The tab strip and its content area.
#include "frameworks/QKAppKit/QKTabView.h"

#include <QPalette>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

QKTabViewItem::QKTabViewItem(QWidget* view, const QString& label)
    : _label(label)
    , _view(view)
{
}

void QKTabViewItem::setLabel(const QString& label)
{
    _label = label;
    if (_tabView)
        _tabView->itemChanged(this);
}

void QKTabViewItem::setIsLabelDimmed(bool dimmed)
{
    _labelDimmed = dimmed;
    if (_tabView)
        _tabView->itemChanged(this);
}

void QKTabViewItem::setView(QWidget* view)
{
    if (view == _view)
        return;
    // A view that was deleted meanwhile reads as null here and counts as having no place in the
    // stack.
    QPointer<QWidget> old = _view;
    _view = view;
    if (!_tabView)
        return;
    QStackedWidget* stack = _tabView->_stack;
    const int index = old ? stack->indexOf(old) : -1;
    // The new view takes the old one's index, or goes to the end if there was none. Stack order
    // need not match tab order, since pages are chosen by widget and not by index.
    if (view)
        stack->insertWidget(index < 0 ? stack->count() : index, view);
    if (old && index >= 0) {
        stack->removeWidget(old);
        // removeWidget() leaves the view a child of the stack, which would delete it along with
        // itself.
        old->setParent(nullptr);
    }
    if (_tabView->_selected == this && view)
        stack->setCurrentWidget(view);
}

QKTabView::QKTabView(QWidget* parent)
    : QWidget(parent)
    , _tabBar(new QTabBar(this))
    , _stack(new QStackedWidget(this))
    , _layout(new QVBoxLayout(this))
{
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(0);
    _tabBar->setDocumentMode(true);
    _tabBar->setExpanding(false);
    // The bar emits this for changes made in code as well as for clicks; _changingSelection tells
    // them apart.
    connect(_tabBar, &QTabBar::currentChanged, this, [this](int index) { userSelectedIndex(index); });
    layOut();
}

QKTabView::~QKTabView()
{
    // The views belong to their controllers, not to the tab view.
    for (const auto& item : _items) {
        if (item->_view) {
            // The stack is a child widget destroyed after this body, and it would take any view
            // still parented to it along.
            _stack->removeWidget(item->_view);
            item->_view->setParent(nullptr);
        }
    }
}

QKTabViewItem* QKTabView::addTabViewItem(std::unique_ptr<QKTabViewItem> owned)
{
    QKTabViewItem* item = owned.get();
    item->_tabView = this;
    _items.push_back(std::move(owned));
    if (item->_view)
        _stack->addWidget(item->_view);
    // The first tab added to an empty bar becomes current and emits currentChanged. The flag keeps
    // that signal from selecting the item before it is set up; the selection is made explicitly
    // below.
    _changingSelection = true;
    _tabBar->addTab(item->_label);
    _changingSelection = false;
    itemChanged(item);
    // Only an item added while nothing is selected gets selected, and the delegate hears of that
    // before it hears of the new count.
    if (!_selected)
        selectTabViewItem(item);
    layOut();
    if (_delegate)
        _delegate->tabViewDidChangeNumberOfTabViewItems(this);
    return item;
}

void QKTabView::removeTabViewItem(QKTabViewItem* item)
{
    const qsizetype index = indexOfTabViewItem(item);
    if (index < 0)
        return;
    if (_delegate)
        _delegate->tabViewWillRemoveTabViewItem(this, item);
    // The delegate may have removed it (closing the window tears the view down).
    const qsizetype now = indexOfTabViewItem(item);
    // The index is looked up afresh because the delegate may also have added or removed other
    // items, which shifts positions.
    if (now < 0)
        return;
    // The local pointer keeps the item alive until this method returns, so the comparison with
    // _selected below is valid. Afterwards the caller's pointer dangles.
    std::unique_ptr<QKTabViewItem> owned = std::move(_items[size_t(now)]);
    _items.erase(_items.begin() + now);
    if (owned->_view) {
        _stack->removeWidget(owned->_view);
        owned->_view->setParent(nullptr);
    }
    owned->_tabView = nullptr;
    // Removing the current tab makes the bar pick another one by itself. That signal is ignored,
    // so that the replacement is chosen below and the delegate is told.
    _changingSelection = true;
    _tabBar->removeTab(int(now));
    _changingSelection = false;
    if (_selected == owned.get()) {
        _selected = nullptr;
        // The item that moved into the gap is selected, or the last one if the gap was at the end:
        // of three tabs, removing index 0 selects the new index 0, removing index 2 selects index
        // 1.
        if (!_items.empty())
            selectTabViewItem(_items[size_t(std::min<qsizetype>(now, qsizetype(_items.size()) - 1))].get());
    }
    layOut();
    if (_delegate)
        _delegate->tabViewDidChangeNumberOfTabViewItems(this);
}

// Null, foreign and already selected items are ignored without a call to the delegate. During the
// will-select call selectedTabViewItem() still returns the old item; by the did-select call the
// field, the bar and the stack have all changed.
void QKTabView::selectTabViewItem(QKTabViewItem* item)
{
    const qsizetype index = indexOfTabViewItem(item);
    if (index < 0 || item == _selected)
        return;
    if (_delegate)
        _delegate->tabViewWillSelectTabViewItem(this, item);
    _selected = item;
    _changingSelection = true;
    _tabBar->setCurrentIndex(int(index));
    _changingSelection = false;
    if (item->_view)
        _stack->setCurrentWidget(item->_view);
    if (_delegate)
        _delegate->tabViewDidSelectTabViewItem(this, item);
}

void QKTabView::userSelectedIndex(int index)
{
    // The bar reports -1 when it has no current tab.
    if (_changingSelection || index < 0)
        return;
    selectTabViewItem(tabViewItemAtIndex(index));
}

QKTabViewItem* QKTabView::selectedTabViewItem() const
{
    return _selected;
}

QList<QKTabViewItem*> QKTabView::tabViewItems() const
{
    QList<QKTabViewItem*> items;
    for (const auto& item : _items)
        items.append(item.get());
    return items;
}

QKTabViewItem* QKTabView::tabViewItemAtIndex(qsizetype index) const
{
    if (index < 0 || index >= qsizetype(_items.size()))
        return nullptr;
    return _items[size_t(index)].get();
}

qsizetype QKTabView::indexOfTabViewItem(const QKTabViewItem* item) const
{
    // Compares addresses only and never dereferences the argument, so null or an item of another
    // tab view gives -1.
    for (size_t i = 0; i < _items.size(); ++i) {
        if (_items[i].get() == item)
            return qsizetype(i);
    }
    return -1;
}

void QKTabView::selectPreviousTabViewItem()
{
    const qsizetype count = numberOfTabViewItems();
    if (count < 2)
        return;
    const qsizetype index = indexOfTabViewItem(_selected);
    // Adding count keeps the left side from going negative: with three tabs, index 0 gives (0 + 3
    // - 1) % 3 = 2, the last tab.
    selectTabViewItem(tabViewItemAtIndex((index + count - 1) % count));
}

void QKTabView::selectNextTabViewItem()
{
    const qsizetype count = numberOfTabViewItems();
    if (count < 2)
        return;
    const qsizetype index = indexOfTabViewItem(_selected);
    selectTabViewItem(tabViewItemAtIndex((index + 1) % count));
}

void QKTabView::setTabViewType(int type)
{
    // Any value other than TabsAtBottom falls back to TabsAtTop.
    _type = type == TabsAtBottom ? TabsAtBottom : TabsAtTop;
    _tabBar->setShape(_type == TabsAtBottom ? QTabBar::RoundedSouth : QTabBar::RoundedNorth);
    layOut();
}

void QKTabView::setAlwaysShowTabBar(bool show)
{
    _alwaysShowTabBar = show;
    layOut();
}

bool QKTabView::calculateIsTabBarVisible() const
{
    return _alwaysShowTabBar || _items.size() >= 2;
}

int QKTabView::tabBarHeight() const
{
    return _tabBar->sizeHint().height();
}

void QKTabView::itemChanged(QKTabViewItem* item)
{
    const int index = int(indexOfTabViewItem(item));
    if (index < 0)
        return;
    // Tabs and _items are added and removed at the same positions, so an index into one is valid
    // for the other.
    _tabBar->setTabText(index, item->_label);
    _tabBar->setTabTextColor(index,
        palette().color(item->_labelDimmed ? QPalette::Disabled : QPalette::Active, QPalette::WindowText));
}

void QKTabView::layOut()
{
    // The order of insertion decides which widget is on top, so both are taken out and put back.
    // Removing a widget that is not in the layout does nothing, which lets the constructor call
    // this too. The stretch of 1 gives the stack the height the bar leaves.
    _layout->removeWidget(_tabBar);
    _layout->removeWidget(_stack);
    if (_type == TabsAtBottom) {
        _layout->addWidget(_stack, 1);
        _layout->addWidget(_tabBar);
    } else {
        _layout->addWidget(_tabBar);
        _layout->addWidget(_stack, 1);
    }
    _tabBar->setVisible(calculateIsTabBarVisible());
}
