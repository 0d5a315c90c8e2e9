// The short vanish ("poof") animation at a point of the screen: a puff that
// grows and fades in a borderless window over everything, which goes away by
// itself when the puff is gone.
#pragma once

#include <QPointF>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace platform {

class VanishAnimation : public QWidget {
public:
    static constexpr int side = 64;
    static constexpr int durationMilliseconds = 300;

    // Starts the animation centred on the point (Qt's global coordinates); the
    // window deletes itself at its end.
    static QPointer<VanishAnimation> showAt(const QPointF& globalPoint);

    // 0 the first frame, 1 the last (nothing left).
    double progress() const { return _progress; }
    void setProgress(double progress);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    VanishAnimation();
    void step();

    double _progress = 0;
    qint64 _startedMs = 0;
    QTimer _timer;
};

} // namespace platform
