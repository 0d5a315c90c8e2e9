/*
 * Works out a tick step that suits the current zoom, then draws ticks and labels for the exposed
 * part of a ruler. Unit name and zoom feed calculateUnitSizeForUnitName, which sets the values
 * that labelForNumber needs to turn a tick number back into a measurement. Drawing starts from a
 * tick at or before the exposed range, and drawMarksInRect draws one level and calls itself for
 * the half steps. Positions are in document coordinates until the scroll position is subtracted
 * for painting.
 */
#include "labelora/canvas/RBRulerView.h"

#include <QFontDatabase>
#include <QPainter>

#include <cmath>
#include <cstdlib>

namespace {

constexpr double kMinimumTickSpacing = 6;
constexpr double kLongestStep = 200;
constexpr double kShortestStep = 30;

} // namespace

RBRulerView::RBRulerView(platform::RulerScrollView* scrollView, Orientation orientation)
    : platform::RulerView(scrollView, orientation)
{
}

void RBRulerView::setZoomFactor(double zoom)
{
    _zoomFactor = zoom;
    // The unit size is a divisor in the step and tick arithmetic, so the zoom must be greater than
    // zero.
    calculateUnitSizeForUnitName(measurementUnits());
    update();
}

void RBRulerView::setMeasurementUnits(const QString& unitName)
{
    calculateUnitSizeForUnitName(unitName);
    platform::RulerView::setMeasurementUnits(unitName);
}

void RBRulerView::calculateUnitSizeForUnitName(const QString& unitName)
{
    const double z = _zoomFactor;
    _labelMultiplier = 1;
    if (unitName == QLatin1String("Inches")) {
        _unitSize = 72 * z;
    } else if (unitName == QLatin1String("Centimeters")) {
        _unitSize = 28.3464567 * z;
    } else {
        _unitSize = 100 * z;
        _labelMultiplier = 100;
    }
    // Small units are grouped until a step exceeds 30: points at zoom 0.25 give 25, so the
    // multiplier is 2, the step 50, and the labels run 200, 400.
    _unitMultiplier = qint64(std::trunc(kShortestStep / _unitSize + 1));
    if (_unitMultiplier >= 2) {
        _unitSize *= double(_unitMultiplier);
        return;
    }
    _unitDivider = 1;
    // Large units are halved at most twice: inches at zoom 3 give 216, so 108 with divider 2; at
    // zoom 6, 432 becomes 108 with divider 4.
    if (_unitSize > kLongestStep) {
        _unitSize /= 2;
        _unitDivider = 2;
    }
    if (_unitSize > kLongestStep) {
        _unitSize /= 2;
        _unitDivider = 4;
    }
}

QString RBRulerView::labelForNumber(qint64 n) const
{
    const qint64 v = orientation() == HorizontalRuler ? n : -n;
    const qint64 m = _unitMultiplier;
    const qint64 l = _labelMultiplier;
    const qint64 d = _unitDivider;
    if (m >= 2)
        return QString::number(v * m * l);
    if (l >= 2)
        return QString::number(d >= 2 ? v * l / d : v * l);
    if (d < 2)
        return QString::number(v);
    QString text;
    if (n / d != 0)
        text = QString::number(v / d);
    // With divider 4 on the horizontal ruler, tick 5 reads 1¼ and tick 6 reads 1½, since two
    // quarters are a half.
    const qint64 remainder = std::llabs(n % d);
    if (remainder != 0) {
        if (d == 2 || remainder == 2)
            text += QChar(0x00BD);
        else
            text += QChar(remainder == 1 ? 0x00BC : 0x00BE);
    }
    return text;
}

void RBRulerView::drawHashMarksAndLabelsInRect(QPainter& painter, const QRectF& rect)
{
    painter.setPen(QPen(Qt::black, 1));
    const QRectF bounds(0, 0, width(), height());
    const QRectF visible = documentVisibleRect();
    const double t = ruleThickness();
    const double u = _unitSize;
    const bool horizontal = orientation() == HorizontalRuler;

    double loc;
    double len;
    if (horizontal) {
        loc = std::trunc(visible.x() + rect.x());
        len = std::trunc(rect.width());
        const double y = bounds.height() - t + 0.5;
        painter.drawLine(widgetPoint(QPointF(loc - visible.x(), y)),
            widgetPoint(QPointF(loc - visible.x() + rect.width(), y)));
    } else {
        loc = std::trunc(visible.y() + rect.y());
        len = std::trunc(rect.height());
    }
    const double o = originOffset() + t;

    double first;
    qint64 n;
    if (o > loc) {
        const double k = std::trunc((o - loc) / u + 1);
        first = o - k * u;
        n = -qint64(k);
    } else {
        // With the zero at 20, a step of 72 and the range starting at 200, k is 1 and drawing
        // starts at 92, ahead of the range, so the finer ticks of a partly exposed step are drawn
        // too.
        const double k = std::trunc((loc - o) / u - 1);
        first = o + k * u;
        n = qint64(k);
    }
    // If that range is 300 long, count is 7 and the last tick lies at 524, past the end at 500.
    const double count = std::trunc((loc + len - o) / u + 1);
    const double extent = count * u + o - first;

    const QRectF marks = horizontal ? QRectF(first, bounds.height() - t, extent, t)
                                    : QRectF(bounds.width() - t, first, t, extent);
    drawMarksInRect(painter, marks, u, loc, len, horizontal ? visible.x() : visible.y(), n);
}

void RBRulerView::drawMarksInRect(QPainter& painter, const QRectF& rect, double tickSpacing,
    double rangeLocation, double rangeLength, double scrollPosition, qint64 startLabel)
{
    const bool horizontal = orientation() == HorizontalRuler;
    const double s = tickSpacing;
    const double h = s / 2;
    // Halving stops before ticks come closer than 6: a step of 72 nests 36, 18 and 9, but not 4.5.
    const bool finer = h >= kMinimumTickSpacing;
    const double crossSize = horizontal ? rect.height() : rect.width();
    const double tickLength = crossSize > 8 ? 8 : 5;
    qint64 n = startLabel;
    if (n > noLabels) {
        QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
        font.setPointSizeF(9);
        painter.setFont(font);
    }

    const double extent = horizontal ? rect.width() : rect.height();
    const double start = horizontal ? rect.x() : rect.y();
    const qint64 count = qint64(std::trunc(extent / s + 1));
    for (qint64 i = 0; i < count; ++i) {
        const double q = std::trunc(double(i) * s + start) + 0.5;
        if (rangeLocation <= q && q <= rangeLocation + rangeLength) {
            const double at = q - scrollPosition;
            if (horizontal)
                painter.drawLine(widgetPoint(QPointF(at, rect.y())), widgetPoint(QPointF(at, rect.bottom())));
            else
                painter.drawLine(widgetPoint(QPointF(rect.x(), at)), widgetPoint(QPointF(rect.right(), at)));
        }
        // The label is outside the range test, so the text of a tick just before the range can
        // still reach into view.
        if (n > noLabels) {
            const double at = q - scrollPosition;
            drawLabel(painter, labelForNumber(n),
                horizontal ? QPointF(at + 3, rect.y() - 1) : QPointF(rect.x(), at));
            ++n;
        }
        const double finerStart = start + double(i) * s;
        if (finer && finerStart < rangeLocation + rangeLength) {
            // The finer rectangle is half a step long, so its level draws two ticks, at the start
            // and the middle of this step.
            const QRectF finerRect = horizontal
                ? QRectF(finerStart, rect.y() + rect.height() - tickLength, s - h, tickLength)
                : QRectF(rect.x() + rect.width() - tickLength, finerStart, tickLength, s - h);
            drawMarksInRect(painter, finerRect, h, rangeLocation, rangeLength, scrollPosition, noLabels);
        }
    }
}

void RBRulerView::drawLabel(QPainter& painter, const QString& text, const QPointF& at)
{
    // drawText places the baseline, so the text moves down by the ascent from a top corner, or up
    // by the descent from a bottom one.
    const QPointF corner = widgetPoint(at);
    const QFontMetricsF metrics(painter.font());
    if (orientation() == HorizontalRuler)
        painter.drawText(corner + QPointF(0, metrics.ascent()), text);
    else
        painter.drawText(corner - QPointF(0, metrics.descent()), text);
}
