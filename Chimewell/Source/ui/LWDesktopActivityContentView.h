// The agenda window's content: a rounded rectangle in a translucent colour.
#pragma once

#include "platform/foundation/Color.h"

#include <QWidget>

class LWDesktopActivityContentView : public QWidget {
public:
    explicit LWDesktopActivityContentView(QWidget* parent = nullptr);

    const platform::ColorRef& backgroundColor() const { return _backgroundColor; }
    // A null colour is refused (logged) and the current one kept.
    void setBackgroundColor(const platform::ColorRef& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    platform::ColorRef _backgroundColor;
};

// The background colour of the content view that holds the widget (clear without one),
// which the agenda's parts paint under their own drawing in place of what lies beneath.
QColor desktopActivityBackgroundBehind(const QWidget* widget);
