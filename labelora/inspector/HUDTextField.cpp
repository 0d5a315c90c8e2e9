/*
 * Draws a line edit over an image background and makes the first click after gaining focus select
 * the whole text. focusInEvent() sets _selectAllText and mousePressEvent() uses it up.
 */
#include "labelora/inspector/HUDTextField.h"

#include "labelora/inspector/HUDImages.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>

HUDTextField::HUDTextField(QWidget* parent)
    : QLineEdit(parent)
{
    setFrame(false);
    QPalette colors = palette();
    colors.setColor(QPalette::Text, Qt::white);
    // A filled base would cover the field image, which is painted first.
    colors.setColor(QPalette::Base, Qt::transparent);
    // The selection is black on the dark field.
    colors.setColor(QPalette::Highlight, Qt::black);
    colors.setColor(QPalette::HighlightedText, Qt::white);
    setPalette(colors);
    setTextMargins(4, 0, 4, 0);
}

void HUDTextField::getFieldImage(QImage* left, QImage* right, QImage* center)
{
    *left = hudImage(QStringLiteral("HUDTextFieldLeft"));
    *right = hudImage(QStringLiteral("HUDTextFieldRight"));
    *center = hudImage(QStringLiteral("HUDTextFieldCenter"));
}

void HUDTextField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    _selectAllText = true;
    selectAll();
}

void HUDTextField::mousePressEvent(QMouseEvent* event)
{
    // This press does not reach QLineEdit, which would place the caret and drop the selection. The
    // next one does.
    if (_selectAllText) {
        _selectAllText = false;
        selectAll();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void HUDTextField::paintEvent(QPaintEvent* event)
{
    {
        // The block ends this painter before QLineEdit opens its own on the same widget.
        QPainter painter(this);
        QImage left, right, center;
        getFieldImage(&left, &right, &center);
        drawThreePieces(painter, 0, width(), left, center, right, height(), 0, height());
    }
    QLineEdit::paintEvent(event);
}
