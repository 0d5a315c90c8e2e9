#include "frameworks/QKAppKit/CalendarGrids/QKCalendarGridPainting.h"

#include "frameworks/QKDataModel/QKDMCalendar.h"
#include "frameworks/QKDataModel/QKProperties.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QLinearGradient>
#include <QPainterPath>

namespace {

// Whether some font of the system has the symbol: Qt draws it from any of
// them, and a box where none has it.
bool gridPaintingSymbolIsDrawable(char32_t symbol)
{
    static QHash<char32_t, bool> known;
    if (const auto found = known.constFind(symbol); found != known.constEnd())
        return *found;
    bool drawable = QFontMetricsF(QFont()).inFontUcs4(symbol);
    const QStringList families = drawable ? QStringList() : QFontDatabase::families();
    for (qsizetype i = 0; !drawable && i < families.size(); ++i)
        drawable = QFontMetricsF(QFont(families.at(i))).inFontUcs4(symbol);
    known.insert(symbol, drawable);
    return drawable;
}

// The first of the symbols that can be drawn; nothing when none can.
QString gridPaintingSymbol(std::initializer_list<char32_t> candidates)
{
    for (const char32_t symbol : candidates)
        if (gridPaintingSymbolIsDrawable(symbol))
            return QString::fromUcs4(&symbol, 1);
    return QString();
}

} // namespace

QKCalendarGridPainter::QKCalendarGridPainter(
    QPainter& painter, const QFont& font, int symbolsMask, bool drawsLocations, bool printing)
    : _painter(painter)
    , _font(font)
    , _symbolsMask(symbolsMask)
    , _drawsLocations(drawsLocations)
    , _printing(printing)
{
}

QColor QKCalendarGridPainter::colorOfActivity(const QKCalendarActivity& activity)
{
    if (const auto calendar = activity.calendar()) {
        const QColor color = QColor::fromString(calendar->color());
        if (color.isValid())
            return color;
    }
    return QColor(64, 112, 200);
}

QString QKCalendarGridPainter::symbolsOfActivity(const QKCalendarActivity& activity) const
{
    // An alarm clock, else a clock face; two people, else one; a circling arrow.
    QString symbols;
    if ((_symbolsMask & 1) && !activity.alarms().isEmpty())
        symbols += gridPaintingSymbol({ 0x23F0, 0x25F7 });
    if ((_symbolsMask & 2) && !activity.attendees().isEmpty())
        symbols += gridPaintingSymbol({ 0x1F465, 0x1F464, 0x263A });
    if ((_symbolsMask & 12) && (activity.recurrenceRule().isValid() || activity.isDetachedOccurrence()))
        symbols += gridPaintingSymbol({ 0x21BB });
    return symbols;
}

void QKCalendarGridPainter::drawActivity(const QKCalendarActivity& activity, bool isTask, const QRectF& frame,
    bool selected, bool continuesBefore, bool continuesAfter, const QRectF& checkBox)
{
    const QColor base = colorOfActivity(activity);
    QColor fill = base;
    fill.setAlphaF(selected ? 0.9f : 0.35f);
    if (_printing) {
        _painter.fillRect(frame, fill);
    } else {
        QLinearGradient gradient(frame.topLeft(), frame.bottomLeft());
        gradient.setColorAt(0, fill.lighter(115));
        gradient.setColorAt(1, fill);
        QPainterPath path;
        path.addRoundedRect(frame, 3, 3);
        _painter.fillPath(path, gradient);
    }
    _painter.setPen(QPen(base.darker(130), 0));
    _painter.drawRect(frame.adjusted(0, 0, -0.5, -0.5));

    QRectF text = frame.adjusted(3, 1, -3, -1);
    if (isTask && !checkBox.isEmpty()) {
        _painter.drawRect(checkBox);
        if (activity.status() == 3) {
            _painter.drawLine(checkBox.topLeft() + QPointF(2, 5), checkBox.topLeft() + QPointF(4, 8));
            _painter.drawLine(checkBox.topLeft() + QPointF(4, 8), checkBox.topLeft() + QPointF(9, 1));
        }
        text.setLeft(checkBox.right() + 3);
    }
    // Arrows where the activity goes on beyond this piece.
    if (continuesBefore) {
        _painter.drawText(text, Qt::AlignLeft | Qt::AlignTop, QStringLiteral("\u25C0"));
        text.setLeft(text.left() + 10);
    }
    if (continuesAfter) {
        _painter.drawText(text, Qt::AlignRight | Qt::AlignTop, QStringLiteral("\u25B6"));
        text.setRight(text.right() - 10);
    }
    _painter.setFont(_font);
    _painter.setPen(selected ? QColor(Qt::white) : base.darker(200));
    QString title = activity.summary();
    const QString symbols = symbolsOfActivity(activity);
    if (!_prefix.isEmpty())
        title = _prefix + u' ' + title;
    if (!symbols.isEmpty())
        title = symbols + u' ' + title;
    if (_drawsLocations) {
        const QString location = activity.valueForProperty(QKCalendarLocationProperty).toString();
        if (!location.isEmpty())
            title += QStringLiteral("\n") + location;
    }
    const QFontMetricsF metrics(_font, _painter.device());
    // A one-line piece is not wrapped: a mark drawn from another font may be
    // wider than measured, and wrapping would push the title out of sight.
    const bool oneLine = text.height() < 2 * metrics.lineSpacing();
    _painter.drawText(text, Qt::AlignLeft | Qt::AlignTop | (oneLine ? Qt::TextSingleLine : Qt::TextWordWrap),
        textForFrame(title, text, metrics));
}

QString QKCalendarGridPainter::textForFrame(
    const QString& title, const QRectF& frame, const QFontMetricsF& metrics)
{
    if (frame.height() >= 2 * metrics.lineSpacing())
        return title;
    // A one-line piece (a month day's entry) keeps the start of its title on
    // that line instead of wrapping the rest out of sight.
    return metrics.elidedText(title.section(u'\n', 0, 0), Qt::ElideRight, frame.width());
}

void QKCalendarGridPainter::drawOverflowMark(const QRectF& frame, int count)
{
    _painter.setFont(_font);
    _painter.setPen(Qt::darkGray);
    _painter.drawText(frame, Qt::AlignCenter, QStringLiteral("+%1").arg(count));
}
