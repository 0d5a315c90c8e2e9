// The small hint window shown over a canvas while a gesture needs a word of
// explanation; window type 1 explains how a curve is made.
#pragma once

#include <QWidget>

#include <memory>

class HUDStatusController {
public:
    static constexpr qint64 CurveHintWindow = 1;

    // The window of the type, hidden.
    explicit HUDStatusController(qint64 windowType);
    ~HUDStatusController();
    HUDStatusController(const HUDStatusController&) = delete;
    HUDStatusController& operator=(const HUDStatusController&) = delete;

    // Callers place it by its frame.
    QWidget* window() const { return _window.get(); }
    void showWindow();
    void close();

private:
    std::unique_ptr<QWidget> _window;
};
