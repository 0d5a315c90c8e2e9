// A window that scrolls a newly focused view into sight on the next turn of
// the event loop: one wholly outside its scroll view's visible part, or one
// partly hidden that was reached with Tab.
#pragma once

#include <QWidget>

class LWWindow : public QWidget {
public:
    explicit LWWindow(QWidget* parent = nullptr);
    ~LWWindow() override;

protected:
    bool focusNextPrevChild(bool next) override;

private:
    void focusChanged(QWidget* old, QWidget* now);

    bool m_movingWithTab = false;
};
