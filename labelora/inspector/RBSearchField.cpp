#include "labelora/inspector/RBSearchField.h"

#include "platform/graphics/ImageResources.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>

RBSearchField::RBSearchField(const QRect& frame, QWidget* parent)
    : QLineEdit(parent)
{
    setGeometry(frame);
    setClearButtonEnabled(true);
    const QImage magnifier = platform::imageNamed(QStringLiteral("SearchMagnifier"));
    if (!magnifier.isNull())
        addAction(QIcon(QPixmap::fromImage(magnifier)), QLineEdit::LeadingPosition);
    setStyleSheet(
        QStringLiteral("QLineEdit { border: 1px solid #9a9a9a; border-radius: 10px; padding: 1px 4px; "
                       "background: white; }"));
    _timer.setSingleShot(true);
    _timer.setInterval(searchDelayMilliseconds);
    connect(&_timer, &QTimer::timeout, this, [this] {
        if (_handler)
            _handler(text());
    });
    connect(this, &QLineEdit::textEdited, this, [this] { _timer.start(); });
}

void RBSearchField::cleanup()
{
    _timer.stop();
    _handler = nullptr;
}

void RBSearchField::makeFirstResponder()
{
    setFocus(Qt::OtherFocusReason);
}
