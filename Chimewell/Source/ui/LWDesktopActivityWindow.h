// The agenda's window: no title bar, clear and see-through for the mouse,
// without shadow, below ordinary windows on every desktop and in no task bar.
#pragma once

#include <QWidget>

class LWDesktopActivityContentView;

class LWDesktopActivityWindow : public QWidget {
public:
    explicit LWDesktopActivityWindow(QWidget* parent = nullptr);

    LWDesktopActivityContentView* contentView() const { return _contentView; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    LWDesktopActivityContentView* _contentView;
};
