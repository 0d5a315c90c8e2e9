#include "labelora/inspector/RBSearchField.h"

#include "platform/foundation/StringTable.h"
#include "platform/graphics/ImageResources.h"

#include <QAction>
#include <QIcon>
#include <QPixmap>
#include <QStyle>

RBSearchField::RBSearchField(const QRect& frame, QWidget* parent)
    : QLineEdit(parent)
{
    setGeometry(frame);
    setPlaceholderText(platform::localizedString(QStringLiteral("Search"), QStringLiteral("ClipArt")));
    const QImage magnifier = platform::imageNamed(QStringLiteral("SearchMagnifier"));
    if (!magnifier.isNull())
        addAction(QIcon(QPixmap::fromImage(magnifier)), QLineEdit::LeadingPosition);
    setStyleSheet(
        QStringLiteral("QLineEdit { border: 1px solid #9a9a9a; border-radius: 10px; padding: 1px 4px; "
                       "background: white; }"));
    // The cross shows only while there is text.
    _clearButton = addAction(style()->standardIcon(QStyle::SP_LineEditClearButton), QLineEdit::TrailingPosition);
    _clearButton->setVisible(false);
    connect(_clearButton, &QAction::triggered, this, [this] { deleteSearchTextAction(); });
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) { _clearButton->setVisible(!text.isEmpty()); });
    _timer.setSingleShot(true);
    _timer.setInterval(searchDelayMilliseconds);
    connect(&_timer, &QTimer::timeout, this, [this] { processSearchStr(); });
    connect(this, &QLineEdit::textEdited, this, [this] { _timer.start(); });
}

void RBSearchField::processSearchStr()
{
    _timer.stop();
    if (_handler)
        _handler(text());
}

void RBSearchField::deleteSearchTextAction()
{
    if (text().isEmpty())
        return;
    clear();
    processSearchStr();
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
