// The image pop-up button.
#include "labelora/canvas/RBPopUpImageButton.h"

#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

// Opens a menu on a left press and paints itself wholly through its cell, which holds the images,
// the title and the state flags. A press sets the cell's highlight and the down state before the
// menu opens; the menu's aboutToHide clears both, so the pressed look ends with the menu. The
// title is looked up at each paint, so a changed menu item needs a repaint but no copying by the
// caller.
RBPopUpImageButton::RBPopUpImageButton(bool pullsDown, QWidget* parent)
    : QAbstractButton(parent)
    , _cell(QString(), pullsDown)
    , _menu(new QMenu(this))
{
    connect(_menu, &QMenu::aboutToHide, this, [this] {
        _cell.highlight(false);
        setDown(false);
        update();
    });
}

void RBPopUpImageButton::setPopupImage(const QPixmap& image)
{
    _cell.setImage(image);
    update();
}

void RBPopUpImageButton::setAlternatePopupImage(const QPixmap& image)
{
    _cell.setAlternateImage(image);
    update();
}

void RBPopUpImageButton::setTitleRectOffsets(const QRectF& offsets)
{
    _cell.setTitleRectOffsets(offsets);
    update();
}

void RBPopUpImageButton::selectItemAtIndex(int index)
{
    _selectedIndex = index;
    update();
}

QString RBPopUpImageButton::titleOfSelectedItem() const
{
    const QList<QAction*> items = _menu->actions();
    // A pull-down ignores _selectedIndex; an index outside the menu, or an empty menu, gives an
    // empty title.
    const int index = _cell.pullsDown() ? 0 : _selectedIndex;
    return index >= 0 && index < items.size() ? items[index]->text() : QString();
}

void RBPopUpImageButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    _cell.setTitle(titleOfSelectedItem());
    _cell.drawWithFrame(painter, QRectF(rect()), font());
}

void RBPopUpImageButton::changeEvent(QEvent* event)
{
    // The cell keeps its own enabled flag, which decides whether the image is dimmed.
    if (event->type() == QEvent::EnabledChange)
        _cell.setEnabled(isEnabled());
    QAbstractButton::changeEvent(event);
}

// The pull-down menu opens under the button; a pull-down's first item is its title only.
void RBPopUpImageButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    _cell.highlight(true);
    setDown(true);
    update();
    QList<QAction*> items = _menu->actions();
    // The hidden item stays in actions(), so titleOfSelectedItem still finds it at index 0.
    if (_cell.pullsDown() && !items.isEmpty())
        items.first()->setVisible(false);
    _menu->popup(mapToGlobal(rect().bottomLeft()));
}

QSize RBPopUpImageButton::sizeHint() const
{
    return _cell.image().isNull() ? QSize(24, 20) : _cell.image().size();
}
