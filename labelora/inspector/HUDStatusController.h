// The small heads-up window shown over a canvas while a gesture needs a word
// of explanation: window type 1 explains how a curve is made, any other type
// the group hint. Hidden between uses; its close button hides it.
#pragma once

#include <QWidget>

class HUDContentView;
class HUDWindow;
class RBImageButton;

class HUDStatusController {
public:
    static constexpr qint64 CurveHintWindow = 1;

    // The window of the type, hidden.
    explicit HUDStatusController(qint64 windowType);
    ~HUDStatusController();
    HUDStatusController(const HUDStatusController&) = delete;
    HUDStatusController& operator=(const HUDStatusController&) = delete;

    // Callers place it by its frame.
    QWidget* window() const;
    void showWindow();
    void close();

    qint64 windowType() const { return _windowType; }
    QWidget* hintView() const { return _windowType == CurveHintWindow ? _bezierView : _groupView; }
    RBImageButton* closeButton() const { return _closeButton; }

private:
    void windowDidLoad();

    HUDWindow* _window;
    HUDContentView* _contentView;
    QWidget* _bezierView;
    QWidget* _groupView;
    RBImageButton* _closeButton;
    qint64 _windowType;
};
