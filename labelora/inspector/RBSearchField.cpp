/*
 * A search line edit that draws its own box and reports its text through a handler. Typing
 * restarts a one-shot timer, and the handler runs when it expires; the clear button skips the
 * wait. Focus and text together choose the image names, which updateImages passes to the button
 * and paintEvent draws.
 */
#include "labelora/inspector/RBSearchField.h"

#include "labelora/inspector/HUDImages.h"
#include "labelora/inspector/RBImageButton.h"
#include "platform/foundation/StringTable.h"

#include <QPainter>

#include <algorithm>

RBSearchField::RBSearchField(const QRect& frame, QWidget* parent)
    : QLineEdit(parent)
    , _clearButton(new RBImageButton(this))
{
    setGeometry(QRect(frame.topLeft(), QSize(frame.width(), fieldHeight)));
    setFixedHeight(fieldHeight);
    setPlaceholderText(platform::localizedString(QStringLiteral("Search"), QStringLiteral("ClipArt")));
    // The pieces are the box; the text sits between them.
    setFrame(false);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("QLineEdit { border: none; background: transparent; padding: 0; }"));
    setTextMargins(leftWidth, 0, rightWidth, 0);
    _clearButton->setFocusPolicy(Qt::NoFocus);
    _clearButton->setCursor(Qt::ArrowCursor);
    connect(_clearButton, &QAbstractButton::clicked, this, [this] { deleteSearchTextAction(); });
    // textChanged fires for every change and keeps the images right; textEdited, below, fires only
    // for the user's edits, so setting the text from code starts no search.
    connect(this, &QLineEdit::textChanged, this, [this] { updateImages(); });
    _timer.setSingleShot(true);
    _timer.setInterval(searchDelayMilliseconds);
    connect(&_timer, &QTimer::timeout, this, [this] { processSearchStr(); });
    connect(this, &QLineEdit::textEdited, this, [this] { _timer.start(); });
    // Needed here because a hidden widget gets its resize event only when it is shown.
    _clearButton->setGeometry(width() - rightWidth, 0, rightWidth, height());
    updateImages();
}

QStringList RBSearchField::imageNames() const
{
    const QString set = hasFocus() ? QStringLiteral("H") : QStringLiteral("N");
    // The cross only while there is text; its pressed form is the "H" after "RightX".
    const QString right = text().isEmpty()
        ? QStringLiteral("SearchFieldRight%1|SearchFieldRight%1").arg(set)
        : QStringLiteral("SearchFieldRightXN%1|SearchFieldRightXH%1").arg(set);
    return { QStringLiteral("SearchFieldLeft") + set, QStringLiteral("SearchFieldTop") + set,
        QStringLiteral("SearchFieldBottom") + set, right };
}

void RBSearchField::updateImages()
{
    const QStringList names = imageNames();
    // Setting the string copies the images again, so it is done only on a change.
    if (_clearButton->componentImageString() != names.last())
        _clearButton->setComponentImageString(names.last());
    // The left piece's name changes only with the focus, so typing alone requests no repaint here.
    if (_shownSet != names.first()) {
        _shownSet = names.first();
        update();
    }
}

void RBSearchField::paintEvent(QPaintEvent* event)
{
    {
        // The inner block ends this painter before QLineEdit opens its own on the same widget; Qt
        // allows one at a time. The right piece is the button's to draw.
        const QStringList names = imageNames();
        QPainter painter(this);
        const double middle = std::max(0, width() - leftWidth - rightWidth);
        stretchHUDImage(painter, hudImage(names.at(0)), QRectF(0, 0, leftWidth, height()));
        stretchHUDImage(painter, hudImage(names.at(1)), QRectF(leftWidth, 0, middle, edgeHeight));
        stretchHUDImage(painter, hudImage(names.at(2)), QRectF(leftWidth, height() - edgeHeight, middle, edgeHeight));
        // The white body between the edges, as the edges' own inner rows are.
        if (height() > 2 * edgeHeight)
            painter.fillRect(QRectF(leftWidth, edgeHeight, middle, height() - 2 * edgeHeight), Qt::white);
    }
    QLineEdit::paintEvent(event);
}

void RBSearchField::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    _clearButton->setGeometry(width() - rightWidth, 0, rightWidth, height());
}

void RBSearchField::focusInEvent(QFocusEvent* event)
{
    // The base class goes first, then the images follow the new focus state.
    QLineEdit::focusInEvent(event);
    updateImages();
}

void RBSearchField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    updateImages();
}

void RBSearchField::processSearchStr()
{
    // Drops a pending run, so a direct call is not followed by a second search for the same text.
    _timer.stop();
    if (_handler)
        _handler(text());
}

void RBSearchField::deleteSearchTextAction()
{
    if (text().isEmpty())
        return;
    // clear() emits textChanged but not textEdited, so no timer starts and the search for the
    // empty text is run directly.
    clear();
    processSearchStr();
}

void RBSearchField::cleanup()
{
    // Afterwards edits may still start the timer, but processSearchStr finds no handler to call.
    _timer.stop();
    _handler = nullptr;
}

void RBSearchField::makeFirstResponder()
{
    setFocus(Qt::OtherFocusReason);
}
