/*
 * Paints the combo box from images and takes over its first click. Gaining focus in the line edit
 * selects the text and sets a flag; the next press, whether it reaches the line edit through the
 * event filter or the box itself, uses up the flag and selects the text again.
 */
#include "labelora/inspector/HUDComboBox.h"

#include "labelora/inspector/HUDImages.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

HUDComboBox::HUDComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(true);
    setFrame(false);
    lineEdit()->setFrame(false);
    QPalette colors = lineEdit()->palette();
    colors.setColor(QPalette::Text, Qt::white);
    // The base is transparent so that the painted pieces show through behind the text.
    colors.setColor(QPalette::Base, Qt::transparent);
    colors.setColor(QPalette::Highlight, Qt::black);
    lineEdit()->setPalette(colors);
    lineEdit()->installEventFilter(this);
}

// Only the right piece, with the arrow, has a pressed form. All three pointers are written
// unconditionally and must not be null.
void HUDComboBox::getLeftImage(QImage* left, QImage* right, QImage* center, bool hilited)
{
    *left = hudImage(QStringLiteral("HUDComboBoxLeft"));
    *center = hudImage(QStringLiteral("HUDComboBoxCenter"));
    *right = hudImage(hilited ? QStringLiteral("HUDComboBoxRight1") : QStringLiteral("HUDComboBoxRight0"));
}

bool HUDComboBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lineEdit()) {
        if (event->type() == QEvent::FocusIn) {
            _selectAllText = true;
            lineEdit()->selectAll();
        } else if (event->type() == QEvent::MouseButtonPress && _selectAllText) {
            // The focusing click leaves the text selected for overtyping.
            _selectAllText = false;
            lineEdit()->selectAll();
            // Swallowing the press keeps the line edit from placing a caret, which would drop the
            // selection.
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void HUDComboBox::mousePressEvent(QMouseEvent* event)
{
    if (_selectAllText) {
        _selectAllText = false;
        lineEdit()->selectAll();
    }
    // Only the arrow piece opens the list.
    if (width() - event->position().x() > arrowZoneWidth)
        return;
    // The flag holds only while the base class handles the press, so the pressed arrow appears in
    // paints that happen during that call. In a box 100 wide, presses from x = 80 onwards get
    // here.
    _pressed = true;
    QComboBox::mousePressEvent(event);
    _pressed = false;
}

void HUDComboBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QImage left, right, center;
    getLeftImage(&left, &right, &center, _pressed);
    const double h = height();
    drawThreePieces(painter, 0, width(), left, center, right, h - 2, 2, h - 1);
}
