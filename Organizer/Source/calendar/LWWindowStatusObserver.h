// Tells a view when its window becomes or stops being the active (key and
// main) window and when the application becomes or stops being active, so
// that controls with an active and an inactive look redraw.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class LWWindowStatusObserver : public QObject {
    Q_OBJECT
public:
    explicit LWWindowStatusObserver(QWidget* view);

    // Whether the view's window is the active window of the active application.
    static bool isActiveLook(const QWidget* view);

signals:
    void windowStatusChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchWindow();

    QPointer<QWidget> _view;
    QPointer<QWidget> _window;
};
