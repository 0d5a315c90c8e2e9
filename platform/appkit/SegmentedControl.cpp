// Segments drawn by a cell, with one selected, momentary or select-any tracking.
#include "platform/appkit/SegmentedControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <utility>

namespace platform {

SegmentedCell::SegmentedCell() = default;
SegmentedCell::~SegmentedCell() = default;

// Segments that remain keep their data, and new ones start enabled with width 0. A selected index
// beyond the new end becomes -1; a negative count empties the row.
void SegmentedCell::setSegmentCount(int count)
{
    _segments.resize(std::max(0, count));
    if (_selectedSegment >= segmentCount())
        _selectedSegment = -1;
}

// As in the other setters here, an index out of range is ignored, and a negative width is stored
// as 0.
void SegmentedCell::setWidth(double width, int segment)
{
    if (segment >= 0 && segment < segmentCount())
        _segments[segment].width = std::max(0.0, width);
}

double SegmentedCell::widthForSegment(int segment) const
{
    return segment >= 0 && segment < segmentCount() ? _segments.at(segment).width : 0;
}

void SegmentedCell::setLabel(const QString& label, int segment)
{
    if (segment >= 0 && segment < segmentCount())
        _segments[segment].label = label;
}

QString SegmentedCell::labelForSegment(int segment) const
{
    return segment >= 0 && segment < segmentCount() ? _segments.at(segment).label : QString();
}

void SegmentedCell::setImage(const QImage& image, int segment)
{
    if (segment >= 0 && segment < segmentCount())
        _segments[segment].image = image;
}

QImage SegmentedCell::imageForSegment(int segment) const
{
    return segment >= 0 && segment < segmentCount() ? _segments.at(segment).image : QImage();
}

void SegmentedCell::setTag(int tag, int segment)
{
    if (segment >= 0 && segment < segmentCount())
        _segments[segment].tag = tag;
}

int SegmentedCell::tagForSegment(int segment) const
{
    return segment >= 0 && segment < segmentCount() ? _segments.at(segment).tag : 0;
}

// In select-any tracking this adds the segment to those already on. Passing -1 then clears only
// the index of the last selection and leaves the segments' own flags alone.
void SegmentedCell::setSelectedSegment(int segment)
{
    _selectedSegment = segment >= 0 && segment < segmentCount() ? segment : -1;
    if (_trackingMode == TrackingMode::SelectAny && _selectedSegment >= 0)
        _segments[_selectedSegment].selected = true;
}

void SegmentedCell::setSelected(bool selected, int segment)
{
    if (segment < 0 || segment >= segmentCount())
        return;
    // Turning off the segment selected last leaves no index even if others are still on: with 0
    // and then 2 switched on, switching 2 off gives selectedSegment() -1 while 0 stays on.
    if (_trackingMode == TrackingMode::SelectAny) {
        _segments[segment].selected = selected;
        if (selected)
            _selectedSegment = segment;
        else if (_selectedSegment == segment)
            _selectedSegment = -1;
    } else if (selected) {
        _selectedSegment = segment;
    } else if (_selectedSegment == segment) {
        _selectedSegment = -1;
    }
}

// Select-any reads the flag of each segment, the other modes compare with the single index.
// Changing the tracking mode converts neither into the other.
bool SegmentedCell::isSelectedForSegment(int segment) const
{
    if (segment < 0 || segment >= segmentCount())
        return false;
    return _trackingMode == TrackingMode::SelectAny ? _segments.at(segment).selected
                                                    : segment == _selectedSegment;
}

void SegmentedCell::setEnabled(bool enabled, int segment)
{
    if (segment >= 0 && segment < segmentCount())
        _segments[segment].enabled = enabled;
}

bool SegmentedCell::isEnabledForSegment(int segment) const
{
    return segment >= 0 && segment < segmentCount() && _segments.at(segment).enabled;
}

// Each segment takes its left edge but not its right: with widths 30 and 40, x = 30 hits segment 1
// and x = 70 hits none. A segment of width 0 is never hit.
int SegmentedCell::segmentAtX(double x) const
{
    double left = 0;
    for (int i = 0; i < segmentCount(); ++i) {
        const double right = left + _segments.at(i).width;
        if (x >= left && x < right)
            return i;
        left = right;
    }
    return -1;
}

// Adds up the widths as segmentAtX() does, which keeps clicks in line with the drawing while the
// frame starts at 0. A subclass that lays segments out differently would break that match, as
// segmentAtX() is not virtual.
void SegmentedCell::drawWithFrame(QPainter& painter, const QRectF& frame, const SegmentedControl& control)
{
    double x = frame.left();
    for (int i = 0; i < segmentCount(); ++i) {
        drawSegment(painter, i, QRectF(x, frame.top(), _segments.at(i).width, frame.height()), control);
        x += _segments.at(i).width;
    }
}

void SegmentedCell::drawSegment(
    QPainter& painter, int segment, const QRectF& frame, const SegmentedControl& control)
{
    const QPalette& palette = control.palette();
    const bool selected = isSelectedForSegment(segment);
    const bool enabled = control.isEnabled() && isEnabledForSegment(segment);
    painter.save();
    painter.setOpacity(enabled ? 1.0 : 0.45);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset centres the one-pixel outline on pixels, so straight edges stay sharp
    // and inside the frame.
    path.addRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    painter.fillPath(path, palette.color(selected ? QPalette::Mid : QPalette::Button));
    painter.setPen(palette.color(QPalette::Dark));
    painter.drawPath(path);
    const Segment& data = _segments.at(segment);
    if (!data.image.isNull()) {
        // The image is fitted into the frame less 2 on each side but never enlarged: in a 44 by 22
        // frame, one of 100 by 50 is drawn at 36 by 18, and one of 10 by 10 keeps its size.
        const QSizeF size
            = QSizeF(data.image.size()).scaled(frame.size() - QSizeF(4, 4), Qt::KeepAspectRatio);
        QRectF target(QPointF(), size.boundedTo(data.image.size()));
        target.moveCenter(frame.center());
        painter.drawImage(target, data.image);
    }
    if (!data.label.isEmpty()) {
        painter.setFont(_font);
        painter.setPen(palette.color(QPalette::ButtonText));
        painter.drawText(frame, Qt::AlignCenter, data.label);
    }
    painter.restore();
}

// A missing cell is replaced by a plain one, because the other methods use _cell without a check.
SegmentedControl::SegmentedControl(QWidget* parent, std::unique_ptr<SegmentedCell> cell)
    : QWidget(parent)
    , _cell(cell ? std::move(cell) : std::make_unique<SegmentedCell>())
{
    // The font is copied once; a later change of the widget's font has to be passed to the cell
    // separately.
    _cell->setFont(font());
}

SegmentedControl::~SegmentedControl() = default;

// The setters here pass the change to the cell and then repaint. A change made directly through
// cell() schedules no repaint.
void SegmentedControl::setSegmentCount(int count)
{
    _cell->setSegmentCount(count);
    update();
}

void SegmentedControl::setWidth(double width, int segment)
{
    _cell->setWidth(width, segment);
    update();
}

void SegmentedControl::setLabel(const QString& label, int segment)
{
    _cell->setLabel(label, segment);
    update();
}

void SegmentedControl::setImage(const QImage& image, int segment)
{
    _cell->setImage(image, segment);
    update();
}

void SegmentedControl::setSelectedSegment(int segment)
{
    _cell->setSelectedSegment(segment);
    update();
}

void SegmentedControl::setSelected(bool selected, int segment)
{
    _cell->setSelected(selected, segment);
    update();
}

void SegmentedControl::setEnabled(bool enabled, int segment)
{
    _cell->setEnabled(enabled, segment);
    update();
}

// Does what a completed press and release would. In momentary tracking the selection is left alone
// and only the clicked segment is recorded, before the action runs so that the action can read it.
void SegmentedControl::performClick(int segment)
{
    if (segment < 0 || segment >= segmentCount() || !isEnabled() || !isEnabledForSegment(segment))
        return;
    _clickedSegment = segment;
    if (_cell->trackingMode() == SegmentedCell::TrackingMode::SelectOne)
        setSelectedSegment(segment);
    else if (_cell->trackingMode() == SegmentedCell::TrackingMode::SelectAny)
        setSelected(!isSelectedForSegment(segment), segment);
    if (_action)
        _action(*this);
}

QSize SegmentedControl::sizeHint() const
{
    double width = 0;
    for (int i = 0; i < segmentCount(); ++i)
        width += widthForSegment(i);
    // Rounded up so that fractional widths fit: two segments of 30.4 need 61.
    return QSize(int(std::ceil(width)), 22);
}

void SegmentedControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    _cell->drawWithFrame(painter, QRectF(rect()), *this);
}

void SegmentedControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    _pressedSegment = _cell->segmentAtX(event->position().x());
    // With -1 the release is ignored too, so a disabled segment neither changes the selection nor
    // runs the action.
    if (_pressedSegment >= 0 && !isEnabledForSegment(_pressedSegment))
        _pressedSegment = -1;
    // Taken before the press moves the selection, so that a release elsewhere can put it back.
    _selectedBeforePress = selectedSegment();
    // A select-any segment changes only when the click ends on it.
    if (_pressedSegment >= 0 && _cell->trackingMode() != SegmentedCell::TrackingMode::SelectAny)
        setSelectedSegment(_pressedSegment);
}

void SegmentedControl::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || _pressedSegment < 0)
        return;
    // Cleared before the action runs, which may itself process events and must not find this press
    // still pending.
    const int pressed = std::exchange(_pressedSegment, -1);
    // segmentAtX() looks at x alone, so the rectangle test rules out a release above or below the
    // control.
    const bool inside
        = rect().contains(event->position().toPoint()) && _cell->segmentAtX(event->position().x()) == pressed;
    // Momentary tracking drops the highlight wherever the button is released. In select-one
    // tracking, pressing segment 2 while 0 is selected and releasing outside 2 selects 0 again.
    if (_cell->trackingMode() == SegmentedCell::TrackingMode::Momentary)
        setSelectedSegment(-1);
    else if (_cell->trackingMode() == SegmentedCell::TrackingMode::SelectAny && inside)
        setSelected(!isSelectedForSegment(pressed), pressed);
    else if (!inside && _cell->trackingMode() == SegmentedCell::TrackingMode::SelectOne)
        setSelectedSegment(_selectedBeforePress);
    if (!inside)
        return;
    _clickedSegment = pressed;
    if (_action)
        _action(*this);
}

} // namespace platform
