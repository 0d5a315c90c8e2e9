/*
 * Keeps a menu of actions and an index of the selected one, and paints the selected title over an
 * image. The menu is the sole store of items, so an index here is a position among its actions,
 * separators included. A press opens the menu; the chosen action comes back through the triggered
 * signal to performClickOnItem, which selects it and then calls the action callback. Inserting and
 * removing items go through selectItemAtIndex to keep the index and the check marks in step with
 * the menu.
 */
#include "frameworks/QKAppKit/QKPopUpImageButton.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

QKPopUpImageButton::QKPopUpImageButton(const QRect& frame, bool pullsDown, QWidget* parent)
    : QAbstractButton(parent)
    , _pullsDown(pullsDown)
    , _menu(new QMenu(this))
{
    setGeometry(frame);
    setFixedSize(frame.size());
    connect(_menu, &QMenu::triggered, this,
        [this](QAction* item) { performClickOnItem(_menu->actions().indexOf(item)); });
    // The press handler sets the button down itself, so closing the menu, with or without a
    // choice, has to release it.
    connect(_menu, &QMenu::aboutToHide, this, [this] { setDown(false); });
}

void QKPopUpImageButton::setPopupImage(const QImage& image)
{
    _image = image;
    update();
}

void QKPopUpImageButton::setAlternatePopupImage(const QImage& image)
{
    _alternateImage = image;
    update();
}

void QKPopUpImageButton::setTitleRectOffsets(double left, double top, double right, double bottom)
{
    _titleInsets[0] = left;
    _titleInsets[1] = top;
    _titleInsets[2] = right;
    _titleInsets[3] = bottom;
    update();
}

QRectF QKPopUpImageButton::titleRect() const
{
    // Right and bottom insets are subtracted: a 100 by 24 button with offsets 8, 2, 16, 2 gives a
    // title area at (8, 2) of 76 by 20.
    return QRectF(rect()).adjusted(_titleInsets[0], _titleInsets[1], -_titleInsets[2], -_titleInsets[3]);
}

void QKPopUpImageButton::addItemWithTitle(const QString& title)
{
    insertItemWithTitle(title, numberOfItems());
}

void QKPopUpImageButton::insertItemWithTitle(const QString& title, qint64 index)
{
    const QList<QAction*> items = _menu->actions();
    auto* item = new QAction(title, _menu);
    item->setCheckable(!_pullsDown);
    // An index outside the list passes nullptr, which makes insertAction append the item.
    _menu->insertAction(index >= 0 && index < items.size() ? items[index] : nullptr, item);
    // A pop-up with no selection takes its first item. Otherwise an item put at or before the
    // selected one pushes it along: with item 1 selected, an insertion at 0 moves the selection to
    // 2, still the same item.
    if (_selectedIndex < 0 && !_pullsDown)
        selectItemAtIndex(0);
    else if (index <= _selectedIndex)
        selectItemAtIndex(_selectedIndex + 1);
}

void QKPopUpImageButton::addSeparatorItem()
{
    _menu->addSeparator();
}

void QKPopUpImageButton::removeItemAtIndex(qint64 index)
{
    const QList<QAction*> items = _menu->actions();
    if (index < 0 || index >= items.size())
        return;
    _menu->removeAction(items[index]);
    // removeAction merely detaches the action, which would otherwise live on as a child of the
    // menu.
    delete items[index];
    // The selection moves down when an earlier item goes or when it was the last one. With item 2
    // of three selected, removing item 2 selects item 1; removing the sole item gives -1, no
    // selection.
    if (index < _selectedIndex || _selectedIndex >= numberOfItems())
        selectItemAtIndex(_selectedIndex - 1);
    else if (index == _selectedIndex)
        selectItemAtIndex(_selectedIndex);
}

void QKPopUpImageButton::removeAllItems()
{
    while (numberOfItems() > 0)
        removeItemAtIndex(0);
}

qint64 QKPopUpImageButton::numberOfItems() const
{
    return _menu->actions().size();
}

QString QKPopUpImageButton::itemTitleAtIndex(qint64 index) const
{
    const QList<QAction*> items = _menu->actions();
    return index >= 0 && index < items.size() ? items[index]->text() : QString();
}

void QKPopUpImageButton::selectItemAtIndex(qint64 index)
{
    const QList<QAction*> items = _menu->actions();
    // An index out of range clears the selection, and the loop then unchecks the checkable items.
    _selectedIndex = index >= 0 && index < items.size() ? index : -1;
    // Choosing a checkable action toggles it before triggered is sent, so picking the current item
    // again would uncheck it; this loop sets the mark back.
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i]->isCheckable())
            items[i]->setChecked(i == _selectedIndex);
    update();
}

QString QKPopUpImageButton::titleOfSelectedItem() const
{
    return itemTitleAtIndex(_pullsDown ? 0 : _selectedIndex);
}

void QKPopUpImageButton::performClickOnItem(qint64 index)
{
    if (index < 0 || index >= numberOfItems())
        return;
    // A pull-down keeps its selection, as its title comes from item 0. A pop-up selects first, so
    // the callback already sees the new index and title.
    if (!_pullsDown)
        selectItemAtIndex(index);
    if (_action)
        _action(index);
}

void QKPopUpImageButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QImage& shown = isDown() && !_alternateImage.isNull() ? _alternateImage : _image;
    if (!shown.isNull())
        painter.drawImage(QRectF(rect()), shown);
    const QRectF title = titleRect();
    if (title.width() <= 0 || title.height() <= 0)
        return;
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::ButtonText : QPalette::PlaceholderText));
    const QString text
        = QFontMetrics(font()).elidedText(titleOfSelectedItem(), Qt::ElideRight, int(title.width()));
    painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter, text);
}

// A pull-down's first item is its title and is not offered.
void QKPopUpImageButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    // Visibility is set afresh at each opening, because insertions and removals may have changed
    // which item is first.
    const QList<QAction*> items = _menu->actions();
    for (qsizetype i = 0; i < items.size(); ++i)
        items[i]->setVisible(!(_pullsDown && i == 0));
    setDown(true);
    _menu->popup(mapToGlobal(rect().bottomLeft()));
}

QSize QKPopUpImageButton::sizeHint() const
{
    return size();
}
