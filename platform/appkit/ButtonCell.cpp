/*
 * Turns a left-button release inside an enabled cell into a call of the action, while the model
 * stays untouched.
 */
#include "platform/appkit/ButtonCell.h"

#include <QEvent>

namespace platform {

ButtonCell::ButtonCell(QObject* parent)
    : ImageCell(parent)
{
}

bool ButtonCell::editorEvent(
    QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (!index.isValid() || !(index.flags() & Qt::ItemIsEnabled))
        return false;
    // The press is the button's; the release inside it acts.
    if (isLeftClickInside(event, option, QEvent::MouseButtonPress)
        || isLeftClickInside(event, option, QEvent::MouseButtonDblClick))
        return true;
    if (!isLeftClickInside(event, option, QEvent::MouseButtonRelease))
        return false;
    // The release counts as handled even when no action is set.
    if (_action)
        _action(index.row());
    return true;
}

} // namespace platform
