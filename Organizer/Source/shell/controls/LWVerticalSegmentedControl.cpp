/*
 * Lays out, draws and tracks a vertical stack of equal segments. The geometry methods build on
 * each other: the height gives the y location, both give the frame, and painting, hit testing and
 * probing share that frame. A press selects and redraws at once, while the release sends the
 * action. Labels live in a list that grows only as far as the highest segment given one, so
 * readers must allow for a shorter list. A segment index out of range throws std::logic_error.
 */
#include "Organizer/Source/shell/controls/LWVerticalSegmentedControl.h"

#include "frameworks/RUDazizodazi/StringDrawing.h"
#include "platform/text/Font.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <stdexcept>

const QString LWVerticalSegmentedControl::sampleText
    = QStringLiteral("How razorback - jumping frogs can level six piqued gymnasts!");

namespace {

// A rectangle whose two left corners are rounded.
QPainterPath leftRoundedSegmentPath(const QRectF& rect, double radius)
{
    // The radius shrinks to half the shorter side so that the two arcs cannot cross: 10 stays 10
    // at a height of 26, but becomes 6.5 at 13.
    const double r = std::min({ radius, rect.width() / 2, rect.height() / 2 });
    QPainterPath path;
    path.moveTo(rect.right(), rect.top());
    path.lineTo(rect.left() + r, rect.top());
    // Qt counts angles counterclockwise from three o'clock, so this arc runs from the top to the
    // left side and the next from the left to the bottom.
    path.arcTo(QRectF(rect.left(), rect.top(), 2 * r, 2 * r), 90, 90);
    path.lineTo(rect.left(), rect.bottom() - r);
    path.arcTo(QRectF(rect.left(), rect.bottom() - 2 * r, 2 * r, 2 * r), 180, 90);
    path.lineTo(rect.right(), rect.bottom());
    path.closeSubpath();
    return path;
}

QLinearGradient verticalSegmentGradient(const QRectF& rect, bool selected)
{
    // Angle 180: the colours run across the segment, right to left.
    QLinearGradient gradient(rect.topRight(), rect.topLeft());
    if (selected) {
        gradient.setColorAt(0, QColor(92, 147, 213));
        gradient.setColorAt(1, QColor(22, 83, 170));
    } else {
        gradient.setColorAt(0, QColor(162, 177, 207));
        gradient.setColorAt(1, QColor(113, 133, 171));
    }
    return gradient;
}

} // namespace

LWVerticalSegmentedControl::LWVerticalSegmentedControl(QWidget* parent)
    : QWidget(parent)
{
}

void LWVerticalSegmentedControl::checkSegment(unsigned segment) const
{
    if (segment >= _numberOfSegments)
        throw std::logic_error("segment out of bounds");
}

// Labels and selection are left alone. After shrinking, the selected index may lie past the end
// until a new one is set.
void LWVerticalSegmentedControl::setSegmentCount(unsigned count)
{
    if (count < 2)
        throw std::logic_error("segmentCount must be 2 or larger");
    _numberOfSegments = count;
    update();
}

void LWVerticalSegmentedControl::setSelectedSegment(unsigned segment)
{
    checkSegment(segment);
    _selectedSegment = segment;
    update();
}

QString LWVerticalSegmentedControl::labelForSegment(unsigned segment) const
{
    checkSegment(segment);
    // A segment past the end of the list and one holding a placeholder both count as unlabelled.
    if (segment >= unsigned(_labelsForSegments.size()) || !_labelsForSegments[segment])
        return {};
    return *_labelsForSegments[segment];
}

void LWVerticalSegmentedControl::setLabel(const QString& label, unsigned segment)
{
    checkSegment(segment);
    // Placeholders fill the gap: labelling segment 5 of an empty list makes six entries, the first
    // five without a label.
    while (unsigned(_labelsForSegments.size()) <= segment)
        _labelsForSegments.append(std::nullopt);
    _labelsForSegments[segment] = label.isNull() ? std::nullopt : std::optional<QString>(label);
    update();
}

// The first match wins when labels repeat, and placeholders never match, not even an empty string.
qsizetype LWVerticalSegmentedControl::segmentWithLabel(const QString& label) const
{
    for (qsizetype i = 0; i < _labelsForSegments.size(); ++i)
        if (_labelsForSegments[i] && *_labelsForSegments[i] == label)
            return i;
    return NotFound;
}

double LWVerticalSegmentedControl::heightForSegment(unsigned segment) const
{
    checkSegment(segment);
    // One point stays free at the top and at the bottom: a height of 102 with 4 segments gives 25
    // each.
    return (height() - 2.0) / _numberOfSegments;
}

double LWVerticalSegmentedControl::yLocationOfSegment(unsigned segment) const
{
    checkSegment(segment);
    const double h = heightForSegment(segment);
    double y = 1.0;
    for (unsigned s = 0; s < segment; ++s)
        y += h;
    return y;
}

QRectF LWVerticalSegmentedControl::frameForSegment(unsigned segment) const
{
    checkSegment(segment);
    // Rounding outward can make neighbours overlap by a point. At height 337 with 28 segments each
    // is about 11.96 high, so segment 0 ends at 13 and segment 1 begins at 12.
    const QRectF frame(1.0, yLocationOfSegment(segment), width() - 2.0, heightForSegment(segment));
    // The integral rectangle: outward to whole points.
    const double left = std::floor(frame.left());
    const double top = std::floor(frame.top());
    return QRectF(left, top, std::ceil(frame.right()) - left, std::ceil(frame.bottom()) - top);
}

QFont LWVerticalSegmentedControl::labelFont() const
{
    double size = platform::Font::systemFontSize();
    // The sample wraps at the bar's width, so a narrow bar makes it many lines tall and leads to
    // the small size even when one line would fit.
    const double sampleHeight = heightForStringDrawingWithWidth(
        sampleText, platform::Font::systemFontOfSize(size).qfont(), width() - 2.0);
    if (sampleHeight + 4 > heightForSegment(0))
        size = platform::Font::smallSystemFontSize();
    QFont font = platform::Font::systemFontOfSize(size).qfont();
    // Many segments on a short bar: smaller still, so that each label stands whole in its segment.
    const double room = heightForSegment(0);
    // Goes down in half points until one line fits; at 5 points or less it stops, even if the line
    // is still too tall.
    while (font.pointSizeF() > 5.0 && QFontMetricsF(font).height() > room)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    return font;
}

QList<platform::ProbedRow> LWVerticalSegmentedControl::probedRows() const
{
    QList<platform::ProbedRow> rows;
    for (unsigned s = 0; s < _numberOfSegments; ++s)
        rows.append({ labelForSegment(s), frameForSegment(s).toRect(), s == _selectedSegment });
    return rows;
}

// Where rounded frames overlap, the upper segment wins because the search runs from the top.
qsizetype LWVerticalSegmentedControl::segmentAtPoint(const QPointF& point) const
{
    for (unsigned s = 0; s < _numberOfSegments; ++s) {
        const QRectF frame = frameForSegment(s);
        // Containment as the platform tests it: the far edges are outside.
        if (point.x() >= frame.left() && point.x() < frame.right() && point.y() >= frame.top()
            && point.y() < frame.bottom())
            return s;
    }
    return NotFound;
}

// A press that hits no segment keeps the selection but still counts as mouse down, so the selected
// segment darkens.
void LWVerticalSegmentedControl::mousePressEvent(QMouseEvent* event)
{
    if (!isEnabled())
        return;
    _mouseCurrentlyDown = true;
    if (const qsizetype hit = segmentAtPoint(event->position()); hit != NotFound)
        _selectedSegment = unsigned(hit);
    repaint();
}

void LWVerticalSegmentedControl::mouseReleaseEvent(QMouseEvent*)
{
    if (!isEnabled())
        return;
    // Cleared before the action runs, so the action sees the mouse as up.
    _mouseCurrentlyDown = false;
    // The control is used again afterwards, so the action must not delete it.
    if (_action)
        _action(*this);
    update();
}

void LWVerticalSegmentedControl::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(event->rect(), Qt::white);

    const QFont font = labelFont();

    // From the bottom up, so that each shadow falls on the segment below instead of being covered
    // by it. The selected one comes last and lies over both neighbours.
    for (unsigned s = _numberOfSegments; s-- > 0;)
        if (s != _selectedSegment)
            drawSegment(painter, s, font);
    // A selection left past the end by a smaller count draws nothing.
    if (_selectedSegment < _numberOfSegments)
        drawSegment(painter, _selectedSegment, font);

    // Half-transparent white over the finished drawing pales all of it when disabled.
    if (!isEnabled())
        painter.fillRect(event->rect(), QColor(255, 255, 255, 128));
}

void LWVerticalSegmentedControl::drawSegment(QPainter& painter, unsigned segment, const QFont& font) const
{
    // Half a point more on each side: (1, 26, 28, 25) becomes (0.5, 25.5, 29, 26).
    const QRectF grown = frameForSegment(segment).adjusted(-0.5, -0.5, 0.5, 0.5);
    const QPainterPath path = leftRoundedSegmentPath(grown, 10);
    const bool selected = segment == _selectedSegment;

    painter.save();
    // The shadow: a soft dark copy of the path, 3 points lower.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 40));
    painter.drawPath(path.translated(0, 3));
    painter.setBrush(Qt::white);
    painter.drawPath(path);
    painter.setBrush(verticalSegmentGradient(grown, selected));
    painter.drawPath(path);
    // Black at 51 of 255, one fifth, darkens the pressed segment.
    if (selected && _mouseCurrentlyDown) {
        painter.setBrush(QColor(0, 0, 0, 51));
        painter.drawPath(path);
    }
    painter.restore();

    const QString label = labelForSegment(segment);
    if (label.isNull())
        return;
    const double t = heightForStringDrawingWithWidth(label, font, width() - 2.0);
    // Centred by the measured height: a text 13 high in a segment from 25.5 to 51.5 starts at 32.
    const QRectF textRect(1.0, grown.top() + grown.height() * 0.5 - t * 0.5, grown.width(), t);
    painter.save();
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.setClipRect(textRect);
    painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, label);
    painter.restore();
}
