/*
 * Paints a read-only, frameless line edit as an engraved label. The constructor sets the two
 * states that paintEvent tests before it draws the text itself.
 */
#include "Organizer/Source/contacts/LWBezeledTextField.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

LWBezeledTextField::LWBezeledTextField(QWidget* parent)
    : QLineEdit(parent)
{
    setReadOnly(true);
    setFrame(false);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TranslucentBackground);
}

void LWBezeledTextField::paintEvent(QPaintEvent* event)
{
    // The drawing below has no cursor or selection, so a field made editable or framed later goes
    // back to the normal painting.
    if (hasFrame() || !isReadOnly()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect textRect = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const int flags = int(QStyle::visualAlignment(layoutDirection(), alignment())) | Qt::TextSingleLine;
    QPainter painter(this);
    painter.setFont(font());
    // The engraving: the whole text in white, one point lower.
    painter.setPen(Qt::white);
    painter.drawText(textRect.translated(0, 1), flags, text());
    // Drawn second, the real text covers the white copy except for its lower edge.
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(textRect, flags, text());
}
