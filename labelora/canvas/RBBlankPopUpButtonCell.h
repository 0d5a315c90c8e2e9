// The invisible pop-up cell through which a merge field's format menu or an
// address box's layout menu opens right at the click, and the borderless
// button that carries it. Once the menu has closed, chosen or not, the cell
// has its owner remove the button after the current event.
#pragma once

#include <QList>
#include <QMenu>
#include <QPointer>
#include <QString>
#include <QToolButton>

#include <functional>
#include <memory>

class RBGraphicView;

class RBBlankPopUpButtonCell {
public:
    // What else can own the temporary button (the preview's address menu).
    class PopupOwner {
    public:
        virtual ~PopupOwner() = default;
        virtual void removeTextPopupButton() = 0;
        // Expires when the owner goes, so a deferred removal finds it gone.
        std::weak_ptr<const int> popupOwnerLifetime() const { return _popupOwnerLifetime; }

    private:
        std::shared_ptr<const int> _popupOwnerLifetime = std::make_shared<const int>(0);
    };

    RBBlankPopUpButtonCell(const QString& title, bool pullsDown);

    void setGraphicView(RBGraphicView* view);
    void setCreateController(PopupOwner* controller);

    // Items; separators count in the indexes.
    void addItemWithTitle(const QString& title);
    void addItemsWithTitles(const QStringList& titles);
    void insertSeparatorAtIndex(qint64 index);
    qint64 numberOfItems() const { return _items.size(); }
    QString itemTitleAtIndex(qint64 index) const;
    bool itemIsSeparator(qint64 index) const;
    // -1 selects nothing.
    void selectItemAtIndex(qint64 index);
    qint64 indexOfSelectedItem() const { return _selectedIndex; }
    void setItemStateAtIndex(qint64 index, bool on);
    bool itemStateAtIndex(qint64 index) const;

    // The menu of the items; each action's data is its index.
    std::unique_ptr<QMenu> makeMenu() const;
    // The menu has closed: the owner's removeTextPopupButton runs on the next turn.
    void dismissPopUp();

private:
    struct Item {
        QString title;
        bool separator = false;
        bool on = false;
    };
    QList<Item> _items;
    qint64 _selectedIndex = -1;
    bool _pullsDown;
    QPointer<RBGraphicView> _graphicView;
    PopupOwner* _createController = nullptr;
    std::weak_ptr<const int> _createControllerLifetime;
};

// The borderless button of a pop-up cell; clicking it opens the cell's menu at
// the button and, when an item is chosen, selects it and runs the action.
class RBPopUpButton : public QToolButton {
public:
    RBPopUpButton(const QRectF& frame, std::unique_ptr<RBBlankPopUpButtonCell> cell, QWidget* parent);
    RBBlankPopUpButtonCell& cell() { return *_cell; }
    const RBBlankPopUpButtonCell& cell() const { return *_cell; }
    void setAction(std::function<void(RBPopUpButton*)> action) { _action = std::move(action); }
    void performClick();

private:
    std::unique_ptr<RBBlankPopUpButtonCell> _cell;
    std::function<void(RBPopUpButton*)> _action;
};
