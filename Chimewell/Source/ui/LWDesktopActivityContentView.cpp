// The agenda's rounded, translucent background.
#include "Chimewell/Source/ui/LWDesktopActivityContentView.h"

#include "platform/foundation/Log.h"

#include <QPainter>
#include <QPainterPath>

// Paints the agenda's rounded backdrop, black at 0.4 opacity until another colour is set, and lets
// the widgets lying on it look that colour up by climbing their parents. The colour is never null,
// which the painting and the lookup both rely on.
LWDesktopActivityContentView::LWDesktopActivityContentView(QWidget* parent)
    : QWidget(parent)
    , _backgroundColor(platform::Color::colorWithDeviceWhite(0.0, 0.4))
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void LWDesktopActivityContentView::setBackgroundColor(const platform::ColorRef& color)
{
    if (!color) {
        platform::logError(QStringLiteral("Invalid parameter not satisfying: color"));
        return;
    }
    _backgroundColor = color;
    update();
}

void LWDesktopActivityContentView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // Clears old pixels first, so the corners outside the rounded shape stay see-through.
    painter.fillRect(rect(), Qt::transparent);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(path, _backgroundColor->toQColor());
}

// The search starts at the widget itself and the nearest content view wins.
QColor desktopActivityBackgroundBehind(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* content = dynamic_cast<const LWDesktopActivityContentView*>(w))
            return content->backgroundColor()->toQColor();
    }
    return Qt::transparent;
}
