// A borderless button that lights up while the pointer is over it and never
// takes the keyboard focus. Its one tracking rectangle covers its bounds and
// follows it when it moves, is resized or its scroll view scrolls.
#pragma once

#include <QPointer>
#include <QPushButton>

#include <memory>

namespace platform {
class TrackingAreas;
}

class LWAutohighlightingButton : public QPushButton {
public:
    explicit LWAutohighlightingButton(QWidget* parent = nullptr);
    ~LWAutohighlightingButton() override;

    bool isHighlighted() const { return isDown(); }
    // -1 while there is no tracking rectangle.
    qint64 trackingRectTag() const { return _trackingRectTag; }
    // Remakes the tracking rectangle for the current bounds.
    void frameDidChange();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void removeTrackingRect();
    void adjustTrackingRect();
    void createTrackingRect();

    std::unique_ptr<platform::TrackingAreas> _tracking;
    qint64 _trackingRectTag = -1;
};
