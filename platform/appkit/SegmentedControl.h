// A row of segments, each with a width, a label or an image, a tag and a
// selected look; one is selected at a time, none in momentary tracking, or
// each on its own in select-any tracking. The cell holds the segments and
// draws them, so a subclass of the cell changes the look.
#pragma once

#include <QFont>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QPainter;

namespace platform {

class SegmentedControl;

class SegmentedCell {
public:
    enum class TrackingMode { SelectOne, Momentary, SelectAny };

    SegmentedCell();
    virtual ~SegmentedCell();

    void setSegmentCount(int count);
    int segmentCount() const { return int(_segments.size()); }
    void setWidth(double width, int segment);
    double widthForSegment(int segment) const;
    void setLabel(const QString& label, int segment);
    QString labelForSegment(int segment) const;
    void setImage(const QImage& image, int segment);
    QImage imageForSegment(int segment) const;
    void setTag(int tag, int segment);
    int tagForSegment(int segment) const;
    // -1 when none; in select-any tracking the segment selected last.
    int selectedSegment() const { return _selectedSegment; }
    void setSelectedSegment(int segment);
    // A segment's own state: in select-any tracking each segment keeps it,
    // otherwise only the selected segment is on.
    void setSelected(bool selected, int segment);
    bool isSelectedForSegment(int segment) const;
    // A disabled segment is drawn dimmed and takes no clicks.
    void setEnabled(bool enabled, int segment);
    bool isEnabledForSegment(int segment) const;
    void setTrackingMode(TrackingMode mode) { _trackingMode = mode; }
    TrackingMode trackingMode() const { return _trackingMode; }
    void setFont(const QFont& font) { _font = font; }
    const QFont& font() const { return _font; }

    // The segment under x (control coordinates, from the left), or -1.
    int segmentAtX(double x) const;

    // Draws every segment side by side; y grows downward.
    virtual void drawWithFrame(QPainter& painter, const QRectF& frame, const SegmentedControl& control);
    virtual void drawSegment(
        QPainter& painter, int segment, const QRectF& frame, const SegmentedControl& control);

private:
    struct Segment {
        double width = 0;
        QString label;
        QImage image;
        int tag = 0;
        bool selected = false;
        bool enabled = true;
    };
    QList<Segment> _segments;
    int _selectedSegment = -1;
    TrackingMode _trackingMode = TrackingMode::SelectOne;
    QFont _font;
};

class SegmentedControl : public QWidget {
public:
    // A control drawn by cell, or by a plain SegmentedCell when none is given.
    explicit SegmentedControl(QWidget* parent = nullptr, std::unique_ptr<SegmentedCell> cell = nullptr);
    ~SegmentedControl() override;

    SegmentedCell& cell() { return *_cell; }
    const SegmentedCell& cell() const { return *_cell; }

    void setSegmentCount(int count);
    int segmentCount() const { return _cell->segmentCount(); }
    void setWidth(double width, int segment);
    double widthForSegment(int segment) const { return _cell->widthForSegment(segment); }
    void setLabel(const QString& label, int segment);
    QString labelForSegment(int segment) const { return _cell->labelForSegment(segment); }
    void setImage(const QImage& image, int segment);
    int selectedSegment() const { return _cell->selectedSegment(); }
    void setSelectedSegment(int segment);
    void setSelected(bool selected, int segment);
    bool isSelectedForSegment(int segment) const { return _cell->isSelectedForSegment(segment); }
    void setEnabled(bool enabled, int segment);
    bool isEnabledForSegment(int segment) const { return _cell->isEnabledForSegment(segment); }
    using QWidget::setEnabled;
    void setTag(int tag, int segment) { _cell->setTag(tag, segment); }
    int tagForSegment(int segment) const { return _cell->tagForSegment(segment); }
    // The segment of the last click, also in momentary tracking.
    int clickedSegment() const { return _clickedSegment; }

    // Run after a click that ends on the segment it began on.
    void setAction(std::function<void(SegmentedControl&)> action) { _action = std::move(action); }
    // Clicks segment as a user would, action included.
    void performClick(int segment);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::unique_ptr<SegmentedCell> _cell;
    std::function<void(SegmentedControl&)> _action;
    int _pressedSegment = -1;
    int _selectedBeforePress = -1;
    int _clickedSegment = -1;
};

} // namespace platform
