// A strip of tabs over a content area that shows the view of the selected
// tab. The delegate hears of a selection before and after it happens, of a
// removal before the item goes, and of every change in the number of tabs.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QKTabView;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;

class QKTabViewItem {
public:
    QKTabViewItem(QWidget* view, const QString& label);
    QKTabViewItem(const QKTabViewItem&) = delete;
    QKTabViewItem& operator=(const QKTabViewItem&) = delete;

    const QString& label() const { return _label; }
    void setLabel(const QString& label);
    bool isLabelDimmed() const { return _labelDimmed; }
    void setIsLabelDimmed(bool dimmed);
    QWidget* view() const { return _view; }
    // Shows the new view in the item's place; the old one is handed back to
    // whoever owns it (it loses its parent).
    void setView(QWidget* view);
    QKTabView* tabView() const { return _tabView; }

private:
    friend class QKTabView;
    QString _label;
    bool _labelDimmed = false;
    QPointer<QWidget> _view;
    QKTabView* _tabView = nullptr;
};

class QKTabViewDelegate {
public:
    virtual ~QKTabViewDelegate() = default;
    virtual void tabViewWillSelectTabViewItem(QKTabView* tabView, QKTabViewItem* item) { }
    virtual void tabViewDidSelectTabViewItem(QKTabView* tabView, QKTabViewItem* item) { }
    virtual void tabViewWillRemoveTabViewItem(QKTabView* tabView, QKTabViewItem* item) { }
    virtual void tabViewDidChangeNumberOfTabViewItems(QKTabView* tabView) { }
};

class QKTabView : public QWidget {
public:
    enum TabViewType { TabsAtTop = 1, TabsAtBottom = 2 };

    explicit QKTabView(QWidget* parent = nullptr);
    ~QKTabView() override;

    void setDelegate(QKTabViewDelegate* delegate) { _delegate = delegate; }
    // The tab view owns its items; the views stay their owners'.
    QKTabViewItem* addTabViewItem(std::unique_ptr<QKTabViewItem> item);
    void removeTabViewItem(QKTabViewItem* item);
    void selectTabViewItem(QKTabViewItem* item);
    QKTabViewItem* selectedTabViewItem() const;
    QList<QKTabViewItem*> tabViewItems() const;
    QKTabViewItem* tabViewItemAtIndex(qsizetype index) const;
    qsizetype indexOfTabViewItem(const QKTabViewItem* item) const;
    qsizetype numberOfTabViewItems() const { return qsizetype(_items.size()); }
    void selectPreviousTabViewItem();
    void selectNextTabViewItem();
    // The previous and next commands need two tabs.
    bool canSelectAnotherTabViewItem() const { return _items.size() > 1; }

    int tabViewType() const { return _type; }
    void setTabViewType(int type);
    bool alwaysShowTabBar() const { return _alwaysShowTabBar; }
    void setAlwaysShowTabBar(bool show);
    // Shown when always-show is on or there are two tabs or more.
    bool calculateIsTabBarVisible() const;
    int tabBarHeight() const;

private:
    friend class QKTabViewItem;
    void itemChanged(QKTabViewItem* item);
    void userSelectedIndex(int index);
    void layOut();
    QTabBar* _tabBar;
    QStackedWidget* _stack;
    QVBoxLayout* _layout;
    QKTabViewDelegate* _delegate = nullptr;
    std::vector<std::unique_ptr<QKTabViewItem>> _items;
    QKTabViewItem* _selected = nullptr;
    int _type = TabsAtTop;
    bool _alwaysShowTabBar = false;
    bool _changingSelection = false;
};
