// A dial: a knob on or inside a circular track standing for an angle and a
// distance from the centre. It snaps to evenly spaced marks, draws them as
// ticks, keeps the knob on the rim or lets it reach the centre, reports the
// angle in radians or compass degrees, and follows the mouse at a tenth of its
// speed while Alt is held.
#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>

#include <functional>

class JQCircularSlider : public QWidget {
public:
    enum AngleUnits : qint32 { Radians = 0, Degrees = 1 };
    enum SnapBehavior : qint32 { NeverSnap = 0, AlwaysSnap = 1, SnapWithShift = 2 };
    static constexpr qint32 classVersion = 3;
    // The track lies this far inside the bounds.
    static constexpr double trackInset = 10.5;

    explicit JQCircularSlider(QWidget* parent = nullptr);

    static QImage trackImage(bool hud);
    // Tint -1 the inactive knob, 4 the heads-up knob, any other the normal one.
    static QImage knobImageWithTint(qint32 tint, bool highlighted);

    void setHUDAppearance(bool hud) { _hudAppearance = hud; }
    bool hudAppearance() const { return _hudAppearance; }
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled);
    qint32 appearance() const { return _appearance; }
    void setAppearance(qint32 appearance);
    qint32 snapBehavior() const { return _snapBehavior; }
    void setSnapBehavior(qint32 behavior);
    qint64 numberOfSnapMarks() const { return _snapMarks; }
    void setNumberOfSnapMarks(qint64 marks);
    qint32 drawTicksBehavior() const { return _drawSnapBehavior; }
    void setDrawTicksBehavior(qint32 behavior);
    bool allowsCenterPoint() const { return _allowsCenter; }
    void setAllowsCenterPoint(bool allows);
    bool allowsNonEdgePositions() const { return _allowsNonEdge; }
    void setAllowsNonEdgePositions(bool allows);
    double maximumDistance() const { return _maxDistance; }
    // Only a distance above 0 is taken: knob positions are divided by it.
    void setMaximumDistance(double distance);
    qint32 angleUnits() const { return _angleUnits; }
    void setAngleUnits(qint32 units) { _angleUnits = units; }

    // The angle in the current units.
    void setAngle(double angle, double distance);
    void getAngle(double* angle, double* distance) const;
    void getXOffset(double* x, double* y) const;
    void setXOffset(double x, double y);
    // A point of the view (widget coordinates) as the nearest knob position.
    void setBallToClosestFitForLocation(const QPointF& point);

    bool constrainAngle(double* angle, double* distance) const;
    bool snapAngle(double* angle, double* distance) const;
    bool constrainState();

    // The action, sent to its target; false without one.
    void setAction(std::function<void(JQCircularSlider*)> action) { _action = std::move(action); }
    bool sendAction();
    bool isContinuous() const { return _continuous; }
    void setContinuous(bool continuous) { _continuous = continuous; }

    bool isBallHighlighted() const { return _ballHighlighted; }
    // Times the dial asked to be drawn again; a change that changes nothing does not.
    int redrawCount() const { return _redrawCount; }
    // The knob's centre in widget coordinates.
    QPointF knobCenter() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Geometry {
        QPointF center; // y-up view coordinates
        double radius;
    };
    Geometry geometry() const;
    QPointF yUp(const QPointF& widgetPoint) const;
    void redraw();
    // Stores a changed value and redraws; false when it was the same.
    template <class T> bool store(T& field, T value)
    {
        if (field == value)
            return false;
        field = value;
        redraw();
        return true;
    }
    bool storeAngle(double angle, double distance);
    bool shiftIsDown() const;
    void trackTo(const QPointF& widgetPoint, Qt::KeyboardModifiers modifiers);
    qint32 tint() const;

    std::function<void(JQCircularSlider*)> _action;
    bool _continuous = true;
    bool _enabled = true;
    bool _allowsCenter = true;
    bool _allowsNonEdge = true;
    double _maxDistance = 1.0;
    qint64 _ballRadius = 0;
    qint32 _appearance = 0;
    bool _hudAppearance = false;
    double _angle = 0;
    double _distance = 1.0;
    qint32 _angleUnits = Radians;
    qint32 _snapBehavior = NeverSnap;
    qint64 _snapMarks = 8;
    qint32 _drawSnapBehavior = 0;
    bool _ballHighlighted = false;

    // Tracking.
    bool _tracking = false;
    bool _knobHit = false;
    QPointF _grabOffset;
    bool _fineMode = false;
    QPointF _fineAnchor;
    Qt::KeyboardModifiers _eventModifiers;
    int _redrawCount = 0;
};
